// SPDX-License-Identifier: MIT
// polity_bench: the micro-benchmarks and the whole-program figures as one table.
//
//   polity_bench [--quick] [--screens] [--strict] [--dump DIR] [--program PATH]
//                [--program-argument ARG]...
//
// --quick: a short run (few repetitions, no wrong-answer game under callgrind) that
// keeps everything working; --screens: every screen's bytes as well; --strict: exit
// status 1 when a target is not met (otherwise only a failed measurement fails);
// --dump: each program's output kept in DIR, screen by screen, to see where bytes go;
// --program: measure another build of polity (other build options) instead of this one;
// --program-argument: give the program an argument in every run (repeatable).

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "game/program_figures.h"
#include "game/recorded_game.h"
#include "game/start_figures.h"
#include "micro/micro_results.h"
#include "report/figures_table.h"

int main(int argc, char** argv) {
  using namespace polity::bench;
  bool quick = false, screens = false, strict = false;
  std::string dumpDir;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--quick") {
      quick = true;
    } else if (a == "--screens") {
      screens = true;
    } else if (a == "--strict") {
      strict = true;
    } else if (a == "--dump" && i + 1 < argc) {
      dumpDir = argv[++i];
    } else if (a == "--program" && i + 1 < argc) {
      measureProgramAt(argv[++i]);
    } else if (a == "--program-argument" && i + 1 < argc) {
      giveProgramArgument(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: polity_bench [--quick] [--screens] [--strict] [--dump DIR] [--program PATH]\n"
                   "                    [--program-argument ARG]...\n");
      return 2;
    }
  }
  try {
    AllFigures figures;
    figures.quick = quick;
    figures.gameRuns = quick ? 2 : 5;
    figures.startRuns = quick ? 5 : 21;
    std::fprintf(stderr, "micro-benchmarks...\n");
    figures.micro = runMicroBenchmarks(quick);
    const RecordedGame perfect = recordGame("perfect", perfectGameToTheEnd());
    const RecordedGame wrong = recordGame("wrong-answer", wrongGameToTheEnd());
    std::fprintf(stderr, "start-up...\n");
    figures.start = measureStart(perfect.screens[0].back(), figures.startRuns, true);
    std::fprintf(stderr, "perfect game...\n");
    figures.games.push_back(measureGame(perfect, figures.gameRuns, true, dumpDir));
    std::fprintf(stderr, "wrong-answer game...\n");
    figures.games.push_back(measureGame(wrong, quick ? 1 : figures.gameRuns, !quick, dumpDir));
    const int unmet = printTable(std::cout, figures);
    if (screens) {
      for (const auto& g : figures.games) printScreens(std::cout, g);
    }
    bool failed = !figures.start.problem.empty();
    for (const auto& g : figures.games) failed = failed || !g.problem.empty();
    if (failed) return 1;
    return strict && unmet > 0 ? 1 : 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "polity_bench: %s\n", e.what());
    return 1;
  }
}
