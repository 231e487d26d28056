// SPDX-License-Identifier: MIT
#pragma once
// What a terminal too small for the game shows instead: the size needed and the size it
// has, in the fullest wording that fits it.

#include <string>
#include <vector>

namespace polity::terminal {

struct TerminalSize {
  int rows = 0, columns = 0;
  bool operator==(const TerminalSize&) const = default;
};

// The notice's lines, from row 1: no more lines than `has` has rows (when it has any),
// none wider than its columns. The size it has is never cut off from 20 columns up.
std::vector<std::string> sizeNotice(TerminalSize needed, TerminalSize has);

}  // namespace polity::terminal
