// SPDX-License-Identifier: MIT
#pragma once
// A program run in a new pseudo-terminal of 80 x 25, through run_measured: the tests'
// session (a terminal in memory over libvterm that answers as a terminal would), set up
// as the figures need it. The driver holds only the terminal's master side, so the
// program's end is seen as a hang-up at the moment it happens.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/pty_session.h"

namespace polity::bench {

using testing::Nanos;
using testing::monotonicNanos;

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

  testing::TerminalModel& terminal() { return session_->terminal(); }
  // Reads output until `done` holds (tested after every read), the terminal hangs up,
  // or `timeout` passes. The result of the last test of `done`.
  bool readUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    return session_->waitUntil(done, timeout);
  }
  // Reads until nothing has come for `quiet`.
  void readUntilQuiet(std::chrono::milliseconds quiet) { session_->readUntilQuiet(quiet); }
  void send(std::string_view bytes) { session_->send(bytes); }
  // The bytes read since the last take.
  std::string takeOutput();
  Nanos lastReadAt() const { return session_->lastReadAt(); }
  std::optional<Nanos> hungUpAt() const { return session_->hungUpAt(); }
  // Reads to the hang-up and reaps; empty when the program did not end within `timeout`.
  std::optional<ProcessCost> finish(std::chrono::milliseconds timeout);
  std::string errors() const { return session_->errors(); }  // what the program wrote on standard error
  // The program's proportional set size now (it is run_measured's child); empty once it
  // has ended or where /proc does not tell.
  std::optional<long> programPssKilobytes() const;

 private:
  int report_ = -1;  // the read end of run_measured's report
  std::unique_ptr<testing::PtySession> session_;
  std::size_t taken_ = 0;
};

}  // namespace polity::bench
