// SPDX-License-Identifier: MIT
#pragma once
// One level played alone, beside the game rather than as a stage of it: the same chart,
// blanks, marks, beeps, score line and review as in a game, then its score and the pass
// mark's verdict.

#include <optional>
#include <string>
#include <string_view>

#include "console/host.h"

namespace polity::game {
class ContentObserver;
}

namespace polity::study {

struct PracticeResult {
  std::string_view key;
  int score = 0;
  int outOf = 0;  // every box right
  std::optional<int> passMark;
  std::string_view next;  // the level after it in the game, empty after the last

  bool passed() const { return !passMark || score >= *passMark; }
};

struct PracticeEnd {
  int status = 0;  // the program's exit status, as the game's ends give it
  std::optional<PracticeResult> result;  // none when the round ended before its review was read
};

// Whether `key` names a level, which is what can be practised.
bool isLevel(std::string_view key);
// The levels' keys, quoted, for a message.
std::string knownLevelNames();
// The level after the one under `key` in the game: empty after the last, or for a key
// that names no level.
std::string_view levelAfter(std::string_view key);

// Plays the level under `key` (one isLevel accepts) on `host`, and ends as the game ends:
// presenting its last screen. Ctrl+Break or the end of input ends it early. `observer`,
// if any, is told what is drawn as a game tells it (the page's English beside the chart).
PracticeEnd practiseLevel(console::Host& host, std::string_view key, game::ContentObserver* observer = nullptr);

// "united-kingdom: 50/60 points; pass mark 25: passed", then a line naming how to
// practise the next level.
std::string practiceSummary(const PracticeResult& result);

}  // namespace polity::study
