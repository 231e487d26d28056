#include "wide_terminal.h"

#include <stdexcept>

#include "display/display.h"

namespace polity::testing {

namespace {

bool ambiguous(char32_t c) {
  return display::terminalColumns(c, display::AmbiguousWidth::wide) == 2 &&
         display::terminalColumns(c, display::AmbiguousWidth::narrow) == 1;
}

// CJK Extension A, which libvterm draws two columns wide and Big5 never maps to; the
// ambiguous characters in use all lie in U+2000-2BFF.
char32_t standIn(char32_t c) {
  if (!ambiguous(c)) return c;
  if (c < 0x2000 || c > 0x2BFF) throw std::logic_error("no stand-in for an ambiguous character");
  return 0x3400 + (c - 0x2000);
}

}  // namespace

std::string forWideTerminal(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (length == 1 || i + length > bytes.size()) {
      out += bytes[i++];
      continue;
    }
    char32_t c = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    out += utf8(standIn(c));
    i += length;
  }
  return out;
}

std::string wideScreenMismatch(const TerminalModel& terminal, const terminal::Cells& cells) {
  using console::screenColumns;
  for (int row = 1; row <= console::screenRows; ++row) {
    const console::Row bytes(cells.data() + (row - 1) * screenColumns, screenColumns);
    const std::string expected = forWideTerminal(display::rowText(bytes, display::AmbiguousWidth::wide));
    const std::string shown = terminal.rowText(row, screenColumns);
    std::string problem;
    if (shown != expected) problem = "text differs";
    for (const display::Unit& unit : display::layoutRow(bytes, display::AmbiguousWidth::wide)) {
      if (!problem.empty()) break;
      const CellView first = terminal.cell(row, unit.column);
      if (first.glyph != standIn(unit.glyph)) {
        problem = "glyph at column " + std::to_string(unit.column);
      } else if (unit.cells == 2 && unit.filler != 0 && terminal.cell(row, unit.column + 1).glyph != unit.filler) {
        problem = "filler at column " + std::to_string(unit.column + 1);
      } else if (first.width != (unit.cells == 2 && unit.filler == 0 ? 2 : 1)) {
        problem = "width at column " + std::to_string(unit.column);
      }
    }
    if (!problem.empty()) {
      return "row " + std::to_string(row) + ": " + problem + "\n  expected [" + expected + "]\n  shown    [" + shown +
             "]";
    }
  }
  return {};
}

}  // namespace polity::testing
