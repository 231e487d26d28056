// SPDX-License-Identifier: MIT
#pragma once
// The terminal written without blocking, so that a terminal that has stopped reading
// (a stalled link, a paused emulator) never holds the program in write().

namespace polity::terminal {

class TerminalOutput {
 public:
  TerminalOutput() = default;
  TerminalOutput(const TerminalOutput&) = delete;
  TerminalOutput& operator=(const TerminalOutput&) = delete;
  ~TerminalOutput() { close(); }

  // Through a descriptor of its own on the same terminal where it can be opened again,
  // so nobody else sharing `terminal` (the shell, standard input) sees a change; else
  // `terminal` itself is made non-blocking until close() or lend().
  void open(int terminal);
  int fd() const { return fd_; }
  // The descriptor whose flags were changed, and the flags to put back; -1 if none.
  int sharedFd() const { return shared_ ? fd_ : -1; }
  int sharedFlags() const { return sharedFlags_; }
  // Around a stop: the shell gets its terminal with the flags it left, then we take it back.
  void lend();
  void takeBack();
  void close();

 private:
  int fd_ = -1;
  bool own_ = false;     // fd_ was opened here
  bool shared_ = false;  // fd_ is the caller's, made non-blocking here
  int sharedFlags_ = -1;
};

}  // namespace polity::terminal
