#pragma once
// Whether a terminal shows a byte grid as the display lays it out.

#include <string>

#include "display/display.h"
#include "host/terminal/frame.h"
#include "terminal_model.h"

namespace polity::testing {

// How the terminal model shows a glyph, when not as itself (a stand-in, say).
using ShownAs = char32_t (*)(char32_t);

// Empty when rows 1-25 show `cells` in the form for `width` cell by cell (glyph, filler,
// width of every unit); otherwise the first row that differs, expected and shown.
std::string screenMismatch(const TerminalModel& terminal, const terminal::Cells& cells,
                           display::AmbiguousWidth width = display::AmbiguousWidth::narrow,
                           ShownAs shownAs = nullptr);

// The terminal shows `frame`: every cell, and the cursor as the frame has it.
bool showsFrame(const TerminalModel& terminal, const terminal::Frame& frame);

}  // namespace polity::testing
