// SPDX-License-Identifier: MIT
#pragma once
// What the console shows after the game has been given some keys: the game run on
// the in-memory host, its last frame kept. The pty tests compare the real program's
// terminal against it.

#include <string>
#include <vector>

#include "console/host.h"
#include "host/terminal/output/frame.h"

namespace polity::testing {

struct GameRun {
  terminal::Frame lastFrame;  // as presented when the keys ran out
  std::vector<console::ToneEntry> tones;
};

// `keys` in scenario.h's notation: '\r' Enter, '\b' Backspace, "\x1b[D" Left, '\x1b' Esc.
GameRun runGameOn(const std::string& keys);

// A digit that is wrong at the first blank: the game beeps twice for it. 0 if none is.
char wrongFirstAnswer();

}  // namespace polity::testing
