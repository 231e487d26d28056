// SPDX-License-Identifier: MIT
#pragma once
// One quiz level, from its question chart to its answer chart.

#include "console/console.h"
#include "content/levels.h"
#include "game/content_shown.h"
#include "game/game_state.h"

namespace polity::game {

// Plays one quiz level: draw, quiz, review. Game over when the level has a pass mark
// and the level score stays below it.
StageEnd playLevel(console::Console& console, GameState& state, const content::LevelSpec& level,
                   ContentObserver& observer);

// The answer as the game stores it (a single-precision real); nothing when the typed
// number lies beyond that range, which the quiz refuses like any other out-of-range answer.
std::optional<float> storedAnswer(double typed);

}  // namespace polity::game
