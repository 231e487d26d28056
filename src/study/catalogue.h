// SPDX-License-Identifier: MIT
#pragma once
// Every screen of the game reachable by its key, beside the game rather than inside it: a
// level as its question chart, its answer chart and its key, a narrative or the mainstream
// table as the game shows it, each with its English. The screens are drawn by the game's
// own drawing on a console of their own, so nothing is drawn a second time.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "console/screen_model.h"

namespace polity::study {

enum class Kind { narrative, level, table };

// One box of a level, in the order the game asks them.
struct KeyEntry {
  int row;
  int column;
  int number;                // the candidate that is right here
  std::string_view chinese;  // UTF-8, spaced as the chart shows it
  std::string_view english;
};

// A label of a level's numbered candidate list.
struct Candidate {
  int number;
  std::string_view chinese;  // UTF-8
  std::string_view english;
};

// A text of a narrative or the table, with its English.
struct Translation {
  std::string_view chinese;  // UTF-8; a text broken over places has its pieces joined by '\n'
  std::string_view english;
};

struct StudyScreen {
  std::string_view key;  // the content's screen key
  Kind kind = Kind::narrative;
  std::string_view chineseTitle;  // UTF-8
  std::string_view englishTitle;
  // A level's answer chart, every box filled as its review shows it; otherwise the screen
  // as the game shows it.
  console::Screen shown;
  // A level's question chart with its numbered candidates, before any box is answered.
  console::Screen questions;
  std::vector<Candidate> candidates;  // a level's, as its question chart numbers them
  std::vector<KeyEntry> answers;     // a level's
  int pointsPerRight = 0;            // a level's
  std::optional<int> passMark;       // a level's, where it has one
  std::vector<Translation> english;  // a narrative's or the table's, in reading order
};

// Every screen in the order a game shows them first.
std::span<const StudyScreen> catalogue();

// The screen under `key`, or nullptr.
const StudyScreen* findStudyScreen(std::string_view key);

}  // namespace polity::study
