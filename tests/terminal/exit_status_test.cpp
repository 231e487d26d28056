// SPDX-License-Identifier: MIT
// The status the program ends with after a game, from the game's own and whether the
// tone asked for could be played.

#include <gtest/gtest.h>

#include "host/terminal/exit_status.h"

namespace polity::terminal {
namespace {

TEST(ExitStatus, AfterAGameAMissingToneFailsOnlyAGameThatEndedWell) {
  struct Case {
    int game;
    bool soundUnavailable;
    int expected;
  } const cases[] = {
      {console::exitOk, false, console::exitOk},        // the end, or Ctrl+C
      {console::exitOk, true, exitNoSound},             // likewise, and no tone
      {console::exitFault, false, console::exitFault},  // a fault stop
      {console::exitFault, true, console::exitFault},   // a fault stop says more than the tone
  };
  for (const Case& c : cases) {
    EXPECT_EQ(statusAfterGame(c.game, c.soundUnavailable), c.expected)
        << "game " << c.game << (c.soundUnavailable ? ", tone unavailable" : ", tone fine");
  }
  EXPECT_NE(exitNoSound, console::exitOk);
}

}  // namespace
}  // namespace polity::terminal
