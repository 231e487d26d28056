// SPDX-License-Identifier: MIT
#pragma once
// Signals turned into bytes on a pipe, so the host's one poll loop sees them beside
// the terminal's input. The handlers only write one byte: async-signal-safe.

#include <csignal>
#include <vector>

namespace polity::terminal {

class SignalPipe {
 public:
  // The signals the host acts on: SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT.
  SignalPipe();
  SignalPipe(const SignalPipe&) = delete;
  SignalPipe& operator=(const SignalPipe&) = delete;
  ~SignalPipe();

  bool installed() const { return readEnd_ >= 0; }
  int fd() const { return readEnd_; }
  // Signals caught since the last call, in order.
  std::vector<int> take();
  // Puts the dispositions found at start back.
  void uninstall();
  // Stops the whole process group the way job control expects (SIGTSTP with its default
  // action, so a parent such as make or a script stops too) and returns once continued.
  // Where the group is orphaned (no shell with job control above it) the system
  // discards the stop and this returns at once.
  void stopJob();

 private:
  int readEnd_ = -1;
  int writeEnd_ = -1;
  std::vector<std::pair<int, struct sigaction>> previous_;
};

// Ends the process by `signal` with its default action, so the parent sees how it ended.
[[noreturn]] void dieBySignal(int signal);

}  // namespace polity::terminal
