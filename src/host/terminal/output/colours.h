// SPDX-License-Identifier: MIT
#pragma once
// Whose colours the game's cells are drawn in.

namespace polity::terminal {

// `game`: light grey on black, as the console has it. `terminal`: the terminal's own.
enum class Colours { game, terminal };

}  // namespace polity::terminal
