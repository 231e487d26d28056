#pragma once
// One scripted game played by the real program and, on the same frames, by our
// renderer and by ncurses, each in its own pseudo-terminal, runs interleaved so that
// the load of the machine falls on all three alike.

#include <optional>
#include <string>
#include <vector>

#include "play_through.h"
#include "recorded_game.h"

namespace polity::bench {

struct GameFigures {
  std::string name;
  std::size_t keys = 0;
  std::vector<std::string> keyBytes;  // each key as the terminal sends it
  PlayedGame program, rendererReplay, ncursesReplay;  // the first run of each
  // Per run, seconds: the whole process, and the replays' drawing alone.
  std::vector<double> programCpu, rendererCpu, ncursesCpu;
  std::vector<double> rendererDrawCpu, ncursesDrawCpu;
  std::vector<double> programPeakKilobytes;
  // callgrind: the whole program, and the replays' drawing alone.
  std::optional<long long> programInstructions, rendererDrawInstructions, ncursesDrawInstructions;
  std::string problem;
};

Command programCommand();

GameFigures measureGame(const RecordedGame& game, int runs, bool countInstructions);

}  // namespace polity::bench
