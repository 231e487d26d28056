// SPDX-License-Identifier: MIT
#include "host/web/row_words.h"

#include "display/display.h"
#include "host/web/page_codes.h"

namespace polity::web {

int rowWords(const console::Screen& screen, int row, RowWords& words) {
  std::array<display::Unit, console::screenColumns> units;
  // The narrow form's units: pairs cover two cells and single bytes their PC glyph, which
  // is what the page draws; its fillers are kept for reading the grid back as text.
  const int count = display::layoutRow(screen.rowBytes(row), display::AmbiguousWidth::narrow, units);
  for (int i = 0; i < count; ++i) {
    const display::Unit& u = units[static_cast<std::size_t>(i)];
    words[static_cast<std::size_t>(2 * i)] =
        static_cast<std::uint32_t>(u.glyph) | static_cast<std::uint32_t>(u.cells) << cellsShift;
    words[static_cast<std::size_t>(2 * i + 1)] = static_cast<std::uint32_t>(u.filler);
  }
  return count;
}

void appendRowsJson(std::string& out, const console::Screen& screen) {
  out += '[';
  for (int row = 1; row <= console::screenRows; ++row) {
    RowWords words;
    const int count = rowWords(screen, row, words);
    out += row > 1 ? ",[" : "[";
    for (int i = 0; i < 2 * count; ++i) {
      if (i > 0) out += ',';
      out += std::to_string(words[static_cast<std::size_t>(i)]);
    }
    out += ']';
  }
  out += ']';
}

}  // namespace polity::web
