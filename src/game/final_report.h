// SPDX-License-Identifier: MIT
#pragma once
// The final report: the time a game took, how far it got, its score, and another game.

#include <string_view>

#include "console/console.h"
#include "game/content_shown.h"
#include "game/game_state.h"

namespace polity::game {

struct ElapsedTime {
  double hours = 0, minutes = 0, seconds = 0;
};

// Field by field, borrowing from minutes and hours; a game past midnight gets 24 hours back.
ElapsedTime elapsedTime(std::string_view startClock, std::string_view endClock);

// Shows time, outcome and total, and asks for another game: "N" ends the program,
// anything else rewinds the answer keys and returns.
void finalReport(console::Console& console, GameState& state, ContentObserver& observer);

}  // namespace polity::game
