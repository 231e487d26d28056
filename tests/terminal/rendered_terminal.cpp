// SPDX-License-Identifier: MIT
#include "terminal/rendered_terminal.h"

#include "support/screen_match.h"

namespace polity::testing {

using display::AmbiguousWidth;
using terminal::Colours;

std::string describe(const Setting& setting) {
  return std::string(setting.width == AmbiguousWidth::narrow ? "narrow" : "wide") +
         (setting.colours == Colours::game ? ", game colours" : ", terminal colours");
}

// The model gets the very bytes the caller gets back, so a test can judge both what was sent and
// what it shows.
std::string Drawn::draw(const terminal::Frame& frame) {
  std::string out;
  renderer_.render(frame, out);
  terminal_.feed(out);
  return out;
}

std::string Drawn::mismatch(const terminal::Frame& frame) const {
  const std::string grid = screenMismatch(terminal_, frame.cells, setting_.width);
  if (!grid.empty()) return grid;
  // Walks the terminal's full 30 x 100 cells, not just the grid's 25 x 80.
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      const CellView cell = terminal_.cell(row, column);
      const std::string at = " at row " + std::to_string(row) + ", column " + std::to_string(column);
      // The right half of a wide character has glyph 0, not a space, so one that spills from
      // column 80 into column 81 is reported too.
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
  // A hidden cursor may stand anywhere; its place matters when the frame shows it.
  if (frame.cursorVisible &&
      (terminal_.cursorRow() != frame.cursor.row || terminal_.cursorColumn() != frame.cursor.column)) {
    // Names where the terminal's cursor is, not where the frame wants it.
    return "cursor at " + std::to_string(terminal_.cursorRow()) + "," + std::to_string(terminal_.cursorColumn());
  }
  return {};
}

}  // namespace polity::testing
