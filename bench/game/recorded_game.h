// SPDX-License-Identifier: MIT
#pragma once
// A scripted game played on the in-memory host, every present kept and grouped by the
// key wait it led up to: the frames a renderer is asked to draw, and what the terminal
// must show when the program next waits for a key.

#include <set>
#include <string>
#include <vector>

#include "support/scenario.h"
#include "host/terminal/output/frame.h"

namespace polity::bench {

struct RecordedGame {
  std::string name;
  // The bytes a terminal sends for each key, in the order typed.
  std::vector<std::string> keys;
  // screens[0]: the presents from the start to the first key wait; screens[i]: those
  // after key i up to the next wait (the last: up to the end of the program).
  std::vector<std::vector<terminal::Frame>> screens;
  // Per screen, the rows whose text depends on the clock (the final report's times):
  // the real program shows other digits there.
  std::vector<std::set<int>> clockRows;
  int status = -1;
};

// The perfect game and the game with every blank answered wrongly, each ended by "N".
std::vector<testing::Reply> perfectGameToTheEnd();
std::vector<testing::Reply> wrongGameToTheEnd();

RecordedGame recordGame(std::string name, const std::vector<testing::Reply>& replies);

}  // namespace polity::bench
