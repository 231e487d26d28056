// SPDX-License-Identifier: MIT
#pragma once
// Drawing the fixed screens, and the wait for Enter that follows each.

#include "console/console.h"
#include "content/screen_texts.h"
#include "game/content_shown.h"
#include "game/game_state.h"

namespace polity::game {

void waitEnter(console::Console& console);
void showNarrative(console::Console& console, const content::NarrativeScreen& screen,
                   ContentObserver& observer);
void drawQuestionChart(console::Console& console, const content::ChartScreen& chart,
                       const CandidateList& candidates);
void drawAnswerChart(console::Console& console, const content::ChartScreen& chart);
StageEnd showMainstreamTable(console::Console& console, GameState& state, ContentObserver& observer);

}  // namespace polity::game
