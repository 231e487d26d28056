// SPDX-License-Identifier: MIT
#include "terminal/expected_screen.h"

#include "game/game.h"
#include "support/scenario.h"

namespace polity::testing {

GameRun runGameOn(const std::string& keys) {
  ScriptedHost host;
  pressKeys(host, keys);
  game::startProgram(host);  // ends when the keys run out, as at a hang-up
  GameRun run{terminal::Frame::of(host.shown(), host.cursorShown()), {}};
  for (const auto& tone : host.tones()) run.tones.push_back(tone.entry);
  return run;
}

char wrongFirstAnswer() {
  for (char d = '1'; d <= '9'; ++d) {
    if (runGameOn(std::string("\r") + d + "\r").tones.size() == 2) return d;
  }
  return 0;
}

}  // namespace polity::testing
