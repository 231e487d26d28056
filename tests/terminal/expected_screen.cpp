#include "terminal/expected_screen.h"

#include "game/game.h"
#include "support/scripted_host.h"

namespace polity::testing {

GameRun runGameOn(std::string_view typed) {
  ScriptedHost host;
  host.type(typed);
  game::startProgram(host);  // ends when the keys run out, as at a hang-up
  GameRun run{terminal::Frame::of(host.shown(), host.cursorShown()), {}};
  for (const auto& tone : host.tones()) run.tones.push_back(tone.entry);
  return run;
}

}  // namespace polity::testing
