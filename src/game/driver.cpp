// SPDX-License-Identifier: MIT
#include <variant>

#include "content/levels.h"
#include "game/final_report.h"
#include "game/game.h"
#include "game/level_play.h"
#include "game/screen_drawing.h"
#include "game/stage_table.h"

namespace polity::game {

namespace {

// Visitor for std::visit in playGames: the stage's type picks the overload, and the StageEnd
// returned says whether the game carries on. Only a Level can end it early.
struct StageRunner {
  console::Console& console;
  GameState& state;
  ContentObserver& observer;

  StageEnd operator()(const Narrative& stage) const {
    showNarrative(console, *stage.screen, observer);
    return StageEnd::goOn;
  }
  StageEnd operator()(const Level& stage) const {
    // A stage naming no level is a fault of the build, which the catalogue's tests catch.
    const content::LevelSpec* level = content::findLevel(stage.key);
    // The dereference on the next line relies on stopOnFault not returning.
    if (!level) console.stopOnFault(console::faultBadData);
    return playLevel(console, state, *level, observer);
  }
  StageEnd operator()(const MainstreamTable&) const {
    return showMainstreamTable(console, state, observer);
  }
};

// For a host with nothing beside the grid.
class NoObserver final : public ContentObserver {
 public:
  void contentShown(const ContentShown&) override {}
};

}  // namespace

void playGames(console::Console& console, ContentObserver& observer) {
  GameState state;
  // The loop has no exit of its own: the program ends by a ProgramEnd exception, which
  // startProgram turns into the exit status. `state` lives outside the loop, so labels and the key
  // reader's position carry over between games.
  for (;;) {
    console.clearScreen();
    state.startTime = console.clockText();
    // Game over leaves only this inner loop, so the final report follows a lost game as well as a
    // finished one.
    for (const Stage& stage : stageTable()) {
      if (std::visit(StageRunner{console, state, observer}, stage) == StageEnd::gameOver) break;
    }
    finalReport(console, state, observer);
  }
}

int startProgram(console::Host& host, ContentObserver& observer) {
  console::Console console(host);
  try {
    playGames(console, observer);
  } catch (const console::ProgramEnd& end) {
    return end.status;
  }
}

int startProgram(console::Host& host) {
  NoObserver nobody;
  return startProgram(host, nobody);
}

}  // namespace polity::game
