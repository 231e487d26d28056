#include "rendered_terminal.h"

#include "screen_match.h"
#include "wide_terminal.h"

namespace polity::testing {

using display::AmbiguousWidth;
using terminal::Colours;

std::string describe(const Setting& setting) {
  return std::string(setting.width == AmbiguousWidth::narrow ? "narrow" : "wide") +
         (setting.colours == Colours::game ? ", game colours" : ", terminal colours");
}

std::string Drawn::draw(const terminal::Frame& frame) {
  std::string out;
  renderer_.render(frame, out);
  terminal_.feed(setting_.width == AmbiguousWidth::wide ? forWideTerminal(out) : out);
  return out;
}

std::string Drawn::mismatch(const terminal::Frame& frame) const {
  const std::string grid = setting_.width == AmbiguousWidth::wide ? wideScreenMismatch(terminal_, frame.cells)
                                                                  : screenMismatch(terminal_, frame.cells);
  if (!grid.empty()) return grid;
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      const CellView cell = terminal_.cell(row, column);
      const std::string at = " at row " + std::to_string(row) + ", column " + std::to_string(column);
      if ((row > console::screenRows || column > console::screenColumns) && cell.glyph != U' ') {
        return "not blank outside the grid" + at;
      }
      // The right half of a two-column character has no colours of its own.
      if (cell.glyph != 0 && !(setting_.colours == Colours::game ? cell.gameColours : cell.terminalColours)) {
        return "colours" + at;
      }
    }
  }
  if (terminal_.cursorVisible() != frame.cursorVisible) return "cursor visibility";
  if (frame.cursorVisible &&
      (terminal_.cursorRow() != frame.cursor.row || terminal_.cursorColumn() != frame.cursor.column)) {
    return "cursor at " + std::to_string(terminal_.cursorRow()) + "," + std::to_string(terminal_.cursorColumn());
  }
  return {};
}

}  // namespace polity::testing
