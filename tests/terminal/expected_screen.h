#pragma once
// What the console shows after the game has been given some keys: the game run on
// the in-memory host, its last frame kept. The pty tests compare the real program's
// terminal against it.

#include <string>
#include <vector>

#include "console/host.h"
#include "host/terminal/frame.h"

namespace polity::testing {

struct GameRun {
  terminal::Frame lastFrame;  // as presented when the keys ran out
  std::vector<console::ToneEntry> tones;
};

// `typed`: printable characters, '\r' for Enter.
GameRun runGameOn(std::string_view typed);

}  // namespace polity::testing
