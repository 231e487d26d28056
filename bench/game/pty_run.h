// SPDX-License-Identifier: MIT
#pragma once
// A program run in a new pseudo-terminal of 80 x 25, through run_measured, its output
// read into a terminal in memory (libvterm) that answers as a terminal would. The
// driver holds only the terminal's master side, so the program's end is seen as a
// hang-up at the moment it happens.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/terminal_model.h"

namespace polity::bench {

using Nanos = long long;
Nanos monotonicNanos();

// What run_measured reports once the program has ended.
struct ProcessCost {
  Nanos startedAt = 0;  // just before the fork, CLOCK_MONOTONIC
  int status = -1;      // wait status
  double cpuSeconds = 0;  // user and system
  long peakKilobytes = 0;
};

struct Command {
  std::vector<std::string> argv;  // argv[0] is the program's path
  std::vector<std::pair<std::string, std::string>> environment = {};
};

class PtyRun {
 public:
  explicit PtyRun(const Command& command);
  ~PtyRun();
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  testing::TerminalModel& terminal() { return terminal_; }
  // Reads output until `done` holds (tested after every read), the terminal hangs up,
  // or `timeout` passes. The result of the last test of `done`.
  bool readUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
  // Reads until nothing has come for `quiet`.
  void readUntilQuiet(std::chrono::milliseconds quiet);
  void send(std::string_view bytes);
  // The bytes read since the last take.
  std::string takeOutput() { return std::exchange(output_, {}); }
  Nanos lastReadAt() const { return lastReadAt_; }
  std::optional<Nanos> hungUpAt() const { return hungUpAt_; }
  // Reads to the hang-up and reaps; empty when the program did not end within `timeout`.
  std::optional<ProcessCost> finish(std::chrono::milliseconds timeout);
  std::string errors() const;  // what the program wrote on standard error

 private:
  bool readOnce(int waitMilliseconds);

  testing::TerminalModel terminal_;
  int master_ = -1;
  int report_ = -1;
  pid_t pid_ = -1;
  std::string errorPath_;
  std::string output_;
  Nanos lastReadAt_ = 0;
  std::optional<Nanos> hungUpAt_;
};

}  // namespace polity::bench
