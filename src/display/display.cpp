// SPDX-License-Identifier: MIT
// Pairing of a row, the units it shows, and the terminal text of rows and screens.

#include "display/display.h"

#include <array>

#include "big5/big5_bytes.h"

namespace polity::display {

// Only matters for glyphs that a terminal draws one column wide. In the narrow setting ┌ is sent
// as ┌─ and joins the next stroke, while ┐ or │ is followed by a space.
char32_t fillerFor(char32_t glyph) {
  switch (glyph) {
    // Strokes that leave the cell on the right: the line goes on through the filler.
    case U'─': case U'┌': case U'└': case U'├': case U'┬': case U'┴': case U'┼': case U'←':
      return U'─';
    default:
      return U' ';
  }
}

// Pairs bytes greedily from the left. A lead byte in column 80, or one without a valid trail byte,
// becomes a single cell, and the next byte is examined afresh. At most 80 units result, so `out`
// can't overflow; entries past the returned count are left untouched.
int layoutRow(console::Row bytes, AmbiguousWidth width, std::span<Unit, console::screenColumns> out) {
  int count = 0;
  int i = 0;
  while (i < console::screenColumns) {
    const std::uint8_t b = bytes[static_cast<std::size_t>(i)];
    if (big5::isLeadByte(b) && i + 1 < console::screenColumns &&
        big5::isTrailByte(bytes[static_cast<std::size_t>(i + 1)])) {
      const char32_t glyph = pairGlyph(b, bytes[static_cast<std::size_t>(i + 1)]);
      const char32_t filler = terminalColumns(glyph, width) == 2 ? 0 : fillerFor(glyph);
      out[static_cast<std::size_t>(count++)] = Unit{i + 1, 2, glyph, filler};
      // Skips the trail byte as well, since many trail bytes are also valid lead bytes and would
      // start a false pair.
      i += 2;
    } else {
      out[static_cast<std::size_t>(count++)] = Unit{i + 1, 1, singleCellGlyph(b, width), 0};
      i += 1;
    }
  }
  return count;
}

std::vector<Unit> layoutRow(console::Row bytes, AmbiguousWidth width) {
  std::array<Unit, console::screenColumns> units;
  const int count = layoutRow(bytes, width, units);
  // Only the first `count` units have been filled in; the rest are uninitialised.
  return std::vector<Unit>(units.begin(), units.begin() + count);
}

void appendUnitText(std::string& out, const Unit& unit) {
  appendUtf8(out, unit.glyph);
  if (unit.filler != 0) appendUtf8(out, unit.filler);
}

void appendRowText(std::string& out, console::Row bytes, AmbiguousWidth width) {
  std::array<Unit, console::screenColumns> units;
  const int count = layoutRow(bytes, width, units);
  for (int k = 0; k < count; ++k) appendUnitText(out, units[static_cast<std::size_t>(k)]);
}

std::string rowText(console::Row bytes, AmbiguousWidth width) {
  std::string out;
  // Three bytes a cell are enough, since a glyph and its filler together take at most six bytes
  // for two cells.
  out.reserve(3 * console::screenColumns);
  appendRowText(out, bytes, width);
  return out;
}

std::string screenText(const console::Screen& screen, AmbiguousWidth width) {
  std::string out;
  out.reserve(console::screenRows * (3 * console::screenColumns + 1));
  for (int row = 1; row <= console::screenRows; ++row) {
    appendRowText(out, screen.rowBytes(row), width);
    out += '\n';
  }
  return out;
}

}  // namespace polity::display
