// SPDX-License-Identifier: MIT
#include "program_figures.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "callgrind.h"
#include "frames_file.h"

namespace polity::bench {

namespace {

using namespace std::chrono_literals;

// Measures one recorded game three ways: the real program, our renderer and ncurses, the two
// replays drawing from a frames file written first. Each round plays all three in turn through
// playThrough and appends their costs, and a problem stops further rounds. Counting under
// callgrind comes last and only after clean rounds. The program's path and extra arguments are
// kept in function-local statics, so they must be set before programCommand builds a command from
// them.
std::string temporaryPath(const std::string& what) {
  return "/tmp/polity-bench-" + std::to_string(getpid()) + "-" + what;
}

// The report starts with a count of nanoseconds, so 2500000 gives 0.0025 seconds. A missing file
// or one without a leading number gives nothing.
std::optional<double> drawSeconds(const std::string& reportPath) {
  std::ifstream in(reportPath);
  long long nanos = 0;
  if (!(in >> nanos)) return std::nullopt;
  return static_cast<double>(nanos) / 1e9;
}

// Keeps the first problem, so a later one that may only follow from it can't hide it. An empty
// text changes nothing.
void note(std::string& problem, const std::string& what) {
  if (problem.empty()) problem = what;
}

}  // namespace

namespace {
std::string& programPath() {
  static std::string path = POLITY_BINARY;
  return path;
}
}  // namespace

std::vector<std::string>& givenArguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

Command programCommand() {
  Command command{{programPath()}};
  command.argv.insert(command.argv.end(), givenArguments().begin(), givenArguments().end());
  return command;
}
void measureProgramAt(const std::string& path) { programPath() = path; }
void giveProgramArgument(const std::string& argument) { givenArguments().push_back(argument); }
std::string programArguments() {
  std::string text;
  for (const auto& a : givenArguments()) {
    if (!text.empty()) text += ' ';
    text += a;
  }
  return text.empty() ? "no arguments" : text;
}

GameFigures measureGame(const RecordedGame& game, int runs, bool countInstructions, const std::string& dumpDir) {
  GameFigures figures;
  figures.name = game.name;
  figures.keys = game.keys.size();
  figures.keyBytes = game.keys;
  const std::string frames = temporaryPath(game.name + "-frames");
  const std::string report = temporaryPath(game.name + "-draw");
  writeFrames(frames, game.screens);
  const Command renderer{{POLITY_BENCH_RENDERER_REPLAY, frames, report}};
  const Command ncurses{{POLITY_BENCH_NCURSES_REPLAY, frames, report}};
  for (int run = 0; run < runs && figures.problem.empty(); ++run) {
    auto options = [&](bool clockDiffers, const std::string& program) {
      PlayOptions o{clockDiffers};
      if (run == 0 && !dumpDir.empty()) o.dumpPrefix = dumpDir + "/" + game.name + "-" + program;
      return o;
    };
    PlayedGame p = playThrough(programCommand(), game, options(true, "polity"));
    note(figures.problem, p.problem);
    figures.programCpu.push_back(p.cost.cpuSeconds);
    figures.programPeakKilobytes.push_back(static_cast<double>(p.cost.peakKilobytes));
    // Added only when it could be read, so this list can be shorter than the one of CPU times.
    if (p.pssKilobytes) figures.programPssKilobytes.push_back(static_cast<double>(*p.pssKilobytes));

    PlayedGame r = playThrough(renderer, game, options(false, "replay"));
    note(figures.problem, r.problem);
    figures.rendererCpu.push_back(r.cost.cpuSeconds);
    // Both replays are given the same report path, so the renderer's time has to be read before
    // the ncurses replay starts.
    if (const auto s = drawSeconds(report)) figures.rendererDrawCpu.push_back(*s);

    PlayedGame n = playThrough(ncurses, game, options(false, "ncurses"));
    note(figures.problem, n.problem);
    figures.ncursesCpu.push_back(n.cost.cpuSeconds);
    if (const auto s = drawSeconds(report)) figures.ncursesDrawCpu.push_back(*s);

    // The moves come after the last use of p, r and n in the round, as their screens are gone from
    // them afterwards.
    if (run == 0) {
      figures.program = std::move(p);
      figures.rendererReplay = std::move(r);
      figures.ncursesReplay = std::move(n);
    }
  }

  if (countInstructions && figures.problem.empty()) {
    if (const auto valgrind = valgrindPath()) {
      const std::string out = temporaryPath(game.name + "-callgrind");
      const PlayOptions slow{true, 120s};
      auto counted = [&](const Command& command, const PlayOptions& options, const std::string& onlyIn) {
        const PlayedGame g = playThrough(underCallgrind(*valgrind, command, out, onlyIn), game, options);
        note(figures.problem, g.problem);
        const auto instructions = instructionsIn(out);
        std::remove(out.c_str());
        // A count from a game that was not played as recorded would cover other work, so it is
        // dropped. The output file is removed either way, before the next count uses the same
        // path.
        return g.problem.empty() ? instructions : std::nullopt;
      };
      figures.programInstructions = counted(programCommand(), slow, "");
      const PlayOptions slowReplay{false, 120s};
      figures.rendererDrawInstructions = counted(renderer, slowReplay, "polity_bench_*");
      figures.ncursesDrawInstructions = counted(ncurses, slowReplay, "polity_bench_*");
    }
  }
  // The frames file has to last until here, because the replays under callgrind read it too.
  std::remove(frames.c_str());
  std::remove(report.c_str());
  return figures;
}

}  // namespace polity::bench
