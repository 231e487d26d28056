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

struct Narrative {
  const content::NarrativeScreen* screen;
  std::string_view key;  // its screen in the English table
};
struct Level {
  int playPosition;
};
struct MainstreamTable {};

// One step of the fixed sequence; only level stages can end the game early.
using Stage = std::variant<Narrative, Level, MainstreamTable>;

const std::array<Stage, 13> stageTable{
    Narrative{&content::preface, "preface"},
    Level{1},  // Hong Kong 1989
    Level{2},  // Hong Kong 1991
    Narrative{&content::foreignInterlude, "foreign-interlude"},
    Level{3},  // United States
    Level{4},  // United Kingdom
    Level{5},  // China
    Level{6},  // France
    Narrative{&content::interlude1997, "interlude-1997"},
    Level{7},  // 89-person proposal
    Level{8},  // 190 proposal
    MainstreamTable{},
    Narrative{&content::conclusion, "conclusion"},
};

struct StageRunner {
  console::Console& console;
  GameState& state;

  StageEnd operator()(const Narrative& stage) const {
    showNarrative(console, *stage.screen, stage.key);
    return StageEnd::goOn;
  }
  StageEnd operator()(const Level& stage) const {
    return playLevel(console, state,
                     content::LevelCatalogue[static_cast<std::size_t>(stage.playPosition - 1)]);
  }
  StageEnd operator()(const MainstreamTable&) const { return showMainstreamTable(console, state); }
};

}  // namespace

void playGames(console::Console& console) {
  GameState state;
  for (;;) {
    console.clearScreen();
    state.startTime = console.clockText();
    for (const Stage& stage : stageTable) {
      if (std::visit(StageRunner{console, state}, stage) == StageEnd::gameOver) break;
    }
    finalReport(console, state);
  }
}

int startProgram(console::Host& host) {
  console::Console console(host);
  try {
    playGames(console);
  } catch (const console::ProgramEnd& end) {
    return end.status;
  }
}

}  // namespace polity::game
