// SPDX-License-Identifier: MIT
#include <array>
#include <variant>

#include "content/levels.h"
#include "content/screen_texts.h"
#include "game/final_report.h"
#include "game/game.h"
#include "game/level_play.h"
#include "game/screen_drawing.h"

namespace polity::game {

namespace {

// Plays the game as a walk over a constant table of stages, where an entry's type picks the
// StageRunner overload that handles it. One GameState outlives the single games: levels and the
// table change it, and the final report reads what they left there. The game loop has no exit of
// its own; a ProgramEnd exception unwinds out of it to startProgram, which turns it into the exit
// status.
struct Narrative {
  const content::NarrativeScreen* screen;
};
struct Level {
  // Counts from 1, so StageRunner subtracts 1 to index LevelCatalogue: position 1 reads entry 0,
  // position 8 entry 7.
  int playPosition;
};
struct MainstreamTable {};

// One step of the fixed sequence; only level stages can end the game early.
using Stage = std::variant<Narrative, Level, MainstreamTable>;

const std::array<Stage, 13> stageTable{
    Narrative{&content::preface},
    Level{1},  // Hong Kong 1989
    Level{2},  // Hong Kong 1991
    Narrative{&content::foreignInterlude},
    Level{3},  // United States
    Level{4},  // United Kingdom
    Level{5},  // China
    Level{6},  // France
    Narrative{&content::interlude1997},
    Level{7},  // 89-person proposal
    Level{8},  // 190 proposal
    MainstreamTable{},
    Narrative{&content::conclusion},
};

struct StageRunner {
  console::Console& console;
  GameState& state;
  ContentObserver& observer;

  StageEnd operator()(const Narrative& stage) const {
    showNarrative(console, *stage.screen, observer);
    return StageEnd::goOn;
  }
  StageEnd operator()(const Level& stage) const {
    return playLevel(console, state,
                     content::LevelCatalogue[static_cast<std::size_t>(stage.playPosition - 1)], observer);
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
  for (;;) {
    console.clearScreen();
    // Taken before the first stage, so the time reported at the end includes reading the preface.
    state.startTime = console.clockText();
    for (const Stage& stage : stageTable) {
      // The break leaves only the stage loop, so a game cut short still gets its final report.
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
