// SPDX-License-Identifier: MIT
#pragma once
// Whether a terminal shows a byte grid as the display lays it out.

#include <string>
#include <vector>

#include "display/display.h"
#include "host/terminal/output/frame.h"
#include "support/terminal_model.h"

namespace polity::testing {

// Empty when rows 1-25 show `cells` in the form for `width` cell by cell (glyph, filler,
// width of every unit); otherwise the first row that differs, expected and shown.
std::string screenMismatch(const TerminalModel& terminal, const terminal::Cells& cells,
                           display::AmbiguousWidth width = display::AmbiguousWidth::narrow);
// The same for one row (1-25) alone.
std::string rowMismatch(const TerminalModel& terminal, const terminal::Cells& cells, int row,
                        display::AmbiguousWidth width = display::AmbiguousWidth::narrow);

// The terminal shows `frame`: every cell, and the cursor as the frame has it.
bool showsFrame(const TerminalModel& terminal, const terminal::Frame& frame);

// Rows 1-25 as text, 80 cells each: what a test keeps to compare the screen later.
std::vector<std::string> rowsOf(const TerminalModel& terminal);

}  // namespace polity::testing
