// SPDX-License-Identifier: MIT
#pragma once
// The one table `make bench` prints: micro-benchmarks, whole-program figures beside the
// lower bound, ncurses and the empty program, and every target as met or not.

#include <iosfwd>
#include <vector>

#include "game/program_figures.h"
#include "game/start_figures.h"
#include "micro/micro_results.h"

namespace polity::bench {

struct AllFigures {
  bool quick = false;
  int gameRuns = 0, startRuns = 0;
  std::vector<MicroResult> micro;
  std::vector<GameFigures> games;
  StartFigures start;
};

// Returns the number of targets not met.
int printTable(std::ostream& out, const AllFigures& figures);
// Screen by screen: bytes of the program and of ncurses beside the lower bound.
void printScreens(std::ostream& out, const GameFigures& game);

}  // namespace polity::bench
