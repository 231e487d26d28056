// SPDX-License-Identifier: MIT
#pragma once
// What a terminal shows, cell by cell, and the fewest bytes that could turn one such
// picture into another: the UTF-8 of every changed cell's glyph, plus one cursor
// position (ESC [ row ; column H) per run of changed cells in a row.

#include <set>
#include <vector>

#include "host/terminal/output/frame.h"
#include "support/terminal_model.h"

namespace polity::bench {

struct ShownCell {
  char32_t glyph = U' ';  // 0 for the right half of a two-column character
  int width = 1;
  bool gameColours = false;
  bool operator==(const ShownCell& other) const { return glyph == other.glyph && width == other.width; }
};

using ShownScreen = std::vector<ShownCell>;  // 25 x 80, row by row

// A terminal just cleared: blank cells.
ShownScreen blankScreen();
ShownScreen snapshot(const testing::TerminalModel& terminal);

std::size_t lowerBoundBytes(const ShownScreen& before, const ShownScreen& after);
// Cells of rows 1-25 not in the game's colours (light grey on black).
int cellsOutOfColour(const ShownScreen& screen);

// Whether the terminal shows `frame` (the narrow form, and the cursor where it is seen),
// leaving out `ignoredRows`.
bool shows(const testing::TerminalModel& terminal, const terminal::Frame& frame, const std::set<int>& ignoredRows = {});

}  // namespace polity::bench
