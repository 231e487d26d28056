// SPDX-License-Identifier: MIT
#include "support/screen_match.h"

namespace polity::testing {

// Compares a modelled terminal with a byte grid by laying each row out with the display's own
// layout, and describes the first difference as text, where an empty string means agreement. A row
// is compared as text first and then unit by unit, because the text drops right halves and so
// cannot tell which column a glyph stands in. The whole-screen check runs the row check from row 1
// down and stops at the first mismatch, and the frame check adds the cursor to it.
std::string rowMismatch(const TerminalModel& terminal, const terminal::Cells& cells, int row,
                        display::AmbiguousWidth width) {
  using console::screenColumns;
  const console::Row bytes = console::rowOf(cells, row);
  const std::vector<display::Unit> units = display::layoutRow(bytes, width);
  std::string expected;
  for (const display::Unit& unit : units) display::appendUnitText(expected, unit);
  const std::string shown = terminal.rowText(row, screenColumns);
  std::string problem;
  if (shown != expected) problem = "text differs";
  for (const display::Unit& unit : units) {
    if (!problem.empty()) break;
    // A two-cell unit with a filler is two one-column glyphs, the second in the next column.
    // Without a filler it is one glyph two columns wide.
    const CellView first = terminal.cell(row, unit.column);
    if (first.glyph != unit.glyph) {
      problem = "glyph at column " + std::to_string(unit.column);
    } else if (unit.cells == 2 && unit.filler != 0 && terminal.cell(row, unit.column + 1).glyph != unit.filler) {
      problem = "filler at column " + std::to_string(unit.column + 1);
    } else if (first.width != (unit.cells == 2 && unit.filler == 0 ? 2 : 1)) {
      problem = "width at column " + std::to_string(unit.column);
    }
  }
  if (problem.empty()) return {};
  return "row " + std::to_string(row) + ": " + problem + "\n  expected [" + expected + "]\n  shown    [" + shown + "]";
}

std::string screenMismatch(const TerminalModel& terminal, const terminal::Cells& cells,
                           display::AmbiguousWidth width) {
  for (int row = 1; row <= console::screenRows; ++row) {
    if (std::string mismatch = rowMismatch(terminal, cells, row, width); !mismatch.empty()) return mismatch;
  }
  return {};
}

bool showsFrame(const TerminalModel& terminal, const terminal::Frame& frame) {
  // The cursor's place counts only when the frame shows it. No width is passed, so the cells are
  // checked in the default narrow form.
  return screenMismatch(terminal, frame.cells).empty() && terminal.cursorVisible() == frame.cursorVisible &&
         (!frame.cursorVisible ||
          (terminal.cursorRow() == frame.cursor.row && terminal.cursorColumn() == frame.cursor.column));
}

std::vector<std::string> rowsOf(const TerminalModel& terminal) {
  std::vector<std::string> rows;
  for (int row = 1; row <= console::screenRows; ++row) rows.push_back(terminal.rowText(row, console::screenColumns));
  return rows;
}

}  // namespace polity::testing
