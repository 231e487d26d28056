// SPDX-License-Identifier: MIT
#pragma once
// What every way out of the program must leave: the terminal's settings byte for byte
// as found, the cursor shown, the terminal's own colours, the last screen as it stood,
// nothing written after the release, the right status, and no process behind.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/pty_session.h"

namespace polity::testing {

struct EndExpectation {
  std::optional<int> signal;    // ended by this signal; otherwise exit status 0
  bool terminalGone = false;    // the terminal was closed: nothing more can be seen or set
  std::vector<std::string> rows;  // rows 1-25 as they must stand after the end
  int cursorRow = 0, cursorColumn = 0;  // 0: wherever the game's cursor was
};

::testing::AssertionResult endsInOrder(PtySession& session, const EndExpectation& expected);

}  // namespace polity::testing
