// SPDX-License-Identifier: MIT
#include "start_figures.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "callgrind.h"
#include "programs/proportional_set_size.h"
#include "program_figures.h"
#include "shown_screen.h"

namespace polity::bench {

namespace {

using namespace std::chrono_literals;

// Times a program from its start to the preface on the terminal, beside small programs that serve
// as a floor. startToPreface runs one start and ends it with Ctrl+C, and measureStart repeats it
// for each variant, with the floor programs in the same round so that the machine's load falls on
// all of them. A problem stops further rounds and skips the callgrind count.
struct Started {
  double ms;
  long peakKilobytes;
  std::optional<long> pssKilobytes;
};

// Exec to the preface drawn; the program then ended with Ctrl+C.
std::optional<Started> startToPreface(const Command& command, const terminal::Frame& preface,
                                      std::chrono::milliseconds patience, std::string& problem) {
  PtyRun run(command);
  if (!run.readUntil([&] { return shows(run.terminal(), preface); }, patience)) {
    problem = "the preface was not shown: " + run.errors().substr(0, 300);
    return std::nullopt;
  }
  // Taken before Ctrl+C is sent, because finish reads on to the hang-up and would move the time of
  // the last read.
  const Nanos drawnAt = run.lastReadAt();
  const auto pss = run.programPssKilobytes();
  run.send("\x03");
  const auto cost = run.finish(patience);
  if (!cost) {
    problem = "the program did not end after Ctrl+C";
    return std::nullopt;
  }
  // The start time arrives only with the report at the program's end, so the subtraction waits
  // until here. Nanoseconds become milliseconds: a difference of 12500000 gives 12.5.
  return Started{static_cast<double>(drawnAt - cost->startedAt) / 1e6, cost->peakKilobytes, pss};
}

}  // namespace

StartFigures measureStart(const terminal::Frame& preface, int runs, bool countInstructions) {
  StartFigures figures;
  figures.variants = {{"as played (" + programArguments() + ")", {}, {}, {}, {}},
                      {"--ambiguous-width=narrow (no probe)", {"--ambiguous-width=narrow"}, {}, {}, {}},
                      {"--ambiguous-width=narrow --sound=off", {"--ambiguous-width=narrow", "--sound=off"}, {}, {}, {}}};
  const Command empty{{POLITY_BENCH_EMPTY_PROGRAM}};
  for (int i = 0; i < runs && figures.problem.empty(); ++i) {
    for (auto& variant : figures.variants) {
      Command command = programCommand();
      // The variant's arguments follow those given for every run, so the first variant, which has
      // none, runs the program just as given.
      command.argv.insert(command.argv.end(), variant.arguments.begin(), variant.arguments.end());
      if (const auto started = startToPreface(command, preface, 15s, figures.problem)) {
        variant.ms.push_back(started->ms);
        variant.peakKilobytes.push_back(static_cast<double>(started->peakKilobytes));
        if (started->pssKilobytes) variant.pssKilobytes.push_back(static_cast<double>(*started->pssKilobytes));
      }
    }
    PtyRun run(empty);
    const auto cost = run.finish(15s);
    if (!cost || !run.hungUpAt()) {
      figures.problem = "the empty program did not end";
      break;
    }
    figures.emptyMs.push_back(static_cast<double>(*run.hungUpAt() - cost->startedAt) / 1e6);
    figures.emptyPeakKilobytes.push_back(static_cast<double>(cost->peakKilobytes));
    // A second run asks for the memory figure, so that the work of finding and printing it stays
    // out of the timed run above.
    PtyRun told(Command{{POLITY_BENCH_EMPTY_PROGRAM, "--pss"}});
    const auto toldCost = told.finish(15s);
    // Taken after finish, which reads to the hang-up, so the whole output is there to parse.
    const auto emptyPss = reportedPssKilobytes(told.takeOutput());
    if (!toldCost || !emptyPss) {
      figures.problem = "the empty program did not tell its proportional set size";
      break;
    }
    figures.emptyPssKilobytes.push_back(static_cast<double>(*emptyPss));
#ifdef POLITY_BENCH_ALSA_FLOOR
    PtyRun floor(Command{{POLITY_BENCH_ALSA_FLOOR}});
    const auto floorCost = floor.finish(15s);
    if (!floorCost) {
      figures.problem = "the ALSA floor program did not end";
      break;
    }
    // The exit status means something only after a normal exit, so a program killed by a signal
    // counts as not opened.
    const bool opened = WIFEXITED(floorCost->status) && WEXITSTATUS(floorCost->status) == 0;
    // True only while every run so far has opened the device. An empty peak list marks the first
    // run, so the push must stay below this line. Runs that go yes, no, yes give true, false,
    // false.
    figures.alsaFloorOpened = (figures.alsaFloorPeakKilobytes.empty() || figures.alsaFloorOpened) && opened;
    figures.alsaFloorPeakKilobytes.push_back(static_cast<double>(floorCost->peakKilobytes));
    if (const auto pss = reportedPssKilobytes(floor.takeOutput())) {
      figures.alsaFloorPssKilobytes.push_back(static_cast<double>(*pss));
    }
#endif
  }
  if (countInstructions && figures.problem.empty()) {
    if (const auto valgrind = valgrindPath()) {
      const std::string out = "/tmp/polity-bench-" + std::to_string(getpid()) + "-callgrind-start";
      if (startToPreface(underCallgrind(*valgrind, programCommand(), out), preface, 120s, figures.problem)) {
        // Reached only when the program has ended after showing the preface, so the count covers
        // the whole run, Ctrl+C included.
        figures.prefaceInstructions = instructionsIn(out);
      }
      std::remove(out.c_str());
    }
  }
  return figures;
}

}  // namespace polity::bench
