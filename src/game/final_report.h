// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "console/console.h"
#include "game/game_state.h"

namespace polity::game {

struct ElapsedTime {
  double hours = 0, minutes = 0, seconds = 0;
};

// Field by field, borrowing from minutes and hours; a game past midnight gets 24 hours back.
ElapsedTime elapsedTime(std::string_view startClock, std::string_view endClock);

// Shows time, outcome and total, and asks for another game: "N" ends the program,
// anything else rewinds the answer keys and returns.
void finalReport(console::Console& console, GameState& state);

}  // namespace polity::game
