// SPDX-License-Identifier: MIT
#pragma once
// The shortest control sequence that takes the terminal cursor from one place to another.

#include <optional>
#include <string>

#include "host/terminal/output/frame.h"

namespace polity::terminal {

// Appends the move to `out`; `from` is empty when the terminal's cursor is not known
// (at start, or after a write into the last column left it waiting to wrap).
void appendCursorMove(std::string& out, std::optional<Position> from, Position to);
std::size_t cursorMoveLength(std::optional<Position> from, Position to);

}  // namespace polity::terminal
