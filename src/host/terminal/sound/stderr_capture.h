// SPDX-License-Identifier: MIT
#pragma once
// Points file descriptor 2 away from the terminal while it lives. ALSA's library and its
// plug-ins print their probing and errors there, from any thread, and the game's screen
// must not be scribbled on; what they print is kept for after the terminal is restored.

#include <string>

namespace polity::sound {

class StderrCapture {
 public:
  StderrCapture();
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Puts fd 2 back and returns what was written meanwhile (at most a pipe's worth;
  // writes beyond that were dropped, never blocked). Later calls return "".
  std::string restore();

 private:
  int saved_ = -1;    // the original fd 2
  int reader_ = -1;   // read end of the pipe fd 2 points at
};

}  // namespace polity::sound
