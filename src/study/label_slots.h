// SPDX-License-Identifier: MIT
#pragma once
// The label slots as a game that has reached a level has them filled: the level's own
// labels over whatever earlier levels left in the slots it does not use.

#include "content/levels.h"
#include "game/game_state.h"

namespace polity::study {

game::CandidateList labelSlotsAt(const content::LevelSpec& level);

}  // namespace polity::study
