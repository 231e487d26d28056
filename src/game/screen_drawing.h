// SPDX-License-Identifier: MIT
#pragma once
// Drawing the fixed screens, and the wait for Enter that follows each. The draw... forms
// draw alone, without the wait, for a reader of the content beside the game.

#include "console/console.h"
#include "content/screen_texts.h"
#include "game/content_shown.h"
#include "game/game_state.h"

namespace polity::game {

void waitEnter(console::Console& console);
void drawNarrative(console::Console& console, const content::NarrativeScreen& screen);
void showNarrative(console::Console& console, const content::NarrativeScreen& screen,
                   ContentObserver& observer);
void drawQuestionChart(console::Console& console, const content::ChartScreen& chart,
                       const CandidateList& candidates);
void drawAnswerChart(console::Console& console, const content::ChartScreen& chart);
void drawMainstreamTable(console::Console& console);
StageEnd showMainstreamTable(console::Console& console, GameState& state, ContentObserver& observer);

}  // namespace polity::game
