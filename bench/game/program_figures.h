// SPDX-License-Identifier: MIT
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
  std::vector<double> programPssKilobytes;  // at the last key wait
  // callgrind: the whole program, and the replays' drawing alone.
  std::optional<long long> programInstructions, rendererDrawInstructions, ncursesDrawInstructions;
  std::string problem;
};

// The program measured: the build's own polity unless another is named (another build of
// it, to see what a change of build options does to the figures).
Command programCommand();
void measureProgramAt(const std::string& path);
// An argument given to the program in every run (as a player might give it).
void giveProgramArgument(const std::string& argument);
std::string programArguments();  // as given, for the table

// `dumpDir`: when set, the first run's output of each program is kept there, screen by screen.
GameFigures measureGame(const RecordedGame& game, int runs, bool countInstructions, const std::string& dumpDir = "");

}  // namespace polity::bench
