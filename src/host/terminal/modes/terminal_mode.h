// SPDX-License-Identifier: MIT
#pragma once
// The terminal's line discipline: raw input while the game runs, and the settings
// found at start put back exactly, however the program leaves.

#include <termios.h>

#include <optional>

namespace polity::terminal {

class TerminalMode {
 public:
  explicit TerminalMode(int fd) : fd_(fd) {}
  TerminalMode(const TerminalMode&) = delete;
  TerminalMode& operator=(const TerminalMode&) = delete;
  ~TerminalMode() { restore(); }

  // Remembers the settings to go back to; false when `fd` is not a terminal.
  bool save();
  // Bytes as they are typed: no echo, no line editing, no signals from keys
  // (Ctrl+C, Ctrl+Z arrive as bytes), no CR-to-LF mapping, no output processing.
  bool enterRaw();
  // Puts back the saved settings (again after every enterRaw). `discardInput`: keys
  // typed for the game do not reach the shell. `afterOutput`: once what was written has
  // gone out; false for a terminal that has stopped reading, which would never let it.
  void restore(bool discardInput = false, bool afterOutput = true);
  const std::optional<termios>& saved() const { return saved_; }

 private:
  int fd_;
  std::optional<termios> saved_;
  bool raw_ = false;
};

}  // namespace polity::terminal
