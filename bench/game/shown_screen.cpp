// SPDX-License-Identifier: MIT
#include "shown_screen.h"

#include <string>

#include "support/screen_match.h"

namespace polity::bench {

using console::screenColumns;
using console::screenRows;

namespace {

// Takes pictures of a terminal, prices the change from one to the next in bytes, and tells whether
// the terminal shows a recorded frame. A picture is a full grid, row by row, and lowerBoundBytes
// indexes both of its grids by cell, so neither may be shorter. Cells compare by glyph and width,
// so a change of colour alone costs nothing; colours are counted separately.
std::size_t utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// The length depends on the digits: row 5, column 12 takes 7 bytes, row 1, column 1 takes 6.
std::size_t cursorPositionLength(int row, int column) {
  return ("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H").size();
}

}  // namespace

ShownScreen blankScreen() { return ShownScreen(static_cast<std::size_t>(screenRows * screenColumns)); }

ShownScreen snapshot(const testing::TerminalModel& terminal) {
  ShownScreen screen;
  screen.reserve(static_cast<std::size_t>(screenRows * screenColumns));
  for (int r = 1; r <= screenRows; ++r) {
    for (int c = 1; c <= screenColumns; ++c) {
      const testing::CellView cell = terminal.cell(r, c);
      screen.push_back(ShownCell{cell.glyph, cell.width, cell.gameColours});
    }
  }
  return screen;
}

std::size_t lowerBoundBytes(const ShownScreen& before, const ShownScreen& after) {
  std::size_t bytes = 0;
  for (int r = 1; r <= screenRows; ++r) {
    // A run of changed cells ends with its row, so a change that goes on in the next row pays for
    // a new position.
    bool inRun = false;
    for (int c = 1; c <= screenColumns; ++c) {
      const auto i = console::cellIndex(r, c);
      if (before[i] == after[i]) {
        inRun = false;
        continue;
      }
      // Two changed cells holding "ab" at the top left cost 6 bytes for the position and 2 for the
      // letters, 8 in all.
      if (!inRun) bytes += cursorPositionLength(r, c);
      inRun = true;
      // The right half of a wide character comes with its left half and adds no bytes.
      if (after[i].glyph != 0) bytes += utf8Length(after[i].glyph);
    }
  }
  return bytes;
}

int cellsOutOfColour(const ShownScreen& screen) {
  int count = 0;
  for (const auto& cell : screen) count += !cell.gameColours;
  return count;
}

bool shows(const testing::TerminalModel& terminal, const terminal::Frame& frame, const std::set<int>& ignoredRows) {
  if (terminal.cursorVisible() != frame.cursorVisible) return false;
  // The position matters only while the cursor is visible; a hidden one may be anywhere.
  if (frame.cursorVisible &&
      (terminal.cursorRow() != frame.cursor.row || terminal.cursorColumn() != frame.cursor.column)) {
    return false;
  }
  for (int r = 1; r <= screenRows; ++r) {
    if (!ignoredRows.contains(r) && !testing::rowMismatch(terminal, frame.cells, r).empty()) return false;
  }
  return true;
}

}  // namespace polity::bench
