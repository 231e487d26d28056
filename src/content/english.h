// SPDX-License-Identifier: MIT
#pragma once
// The English companion: every Chinese text the game can show, with its English, screen
// by screen. The screen stays Chinese; this is what a reader who does not read Chinese
// is given beside it.

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace polity::english {

// One text as the game shows it (UTF-8, spaced as on the screen) and its English. A text
// the screen breaks over several places (a name over two lines of a box, a word written
// downwards one character per row, a sentence over lines) is one entry: its pieces in
// reading order, separated by '\n'.
struct Rendering {
  std::string_view chinese;
  std::string_view english;
};

// A label of a level's candidate list, under its number (the CandidateList slot).
struct Candidate {
  int slot;
  Rendering label;
};

enum class ScreenKind {
  narrative,  // lines of text read in order
  level,      // a QuestionChart and its AnswerChart: title, fixed labels, candidates
  labels,     // separate texts: a table's, the marks written while a chart is answered, the report's
};

// What one screen (or, for a level, its pair of charts) shows, under the screen's key
// (content/screen_keys.h), which the game reports when it draws it.
// A level's key stands for both its charts: its QuestionChart shows the candidates as a
// numbered list, its AnswerChart shows them in their boxes; "marks" holds what is written
// onto a QuestionChart as it is answered, "report" the final report's Chinese.
struct ScreenEnglish {
  std::string_view key;
  ScreenKind kind;
  // The screen's name in English: a narrative's is its title, its first text.
  std::string_view heading;
  // In reading order; a narrative's title or a level's chart title first, then the labels
  // its charts show, the score line's last.
  std::span<const Rendering> texts;
  std::span<const Candidate> candidates;  // a level's numbered candidate list
  // How many of the first texts are drawn on rows that scroll off the top before the
  // screen's wait: the screen no longer shows them when the player reads it.
  std::size_t scrolledAway = 0;

  // The texts on the screen at its wait.
  std::span<const Rendering> textsAtWait() const { return texts.subspan(scrolledAway); }
};

// Whether two texts are one to a reader: the same English, and the same Chinese once the
// spaces and breaks the screen sets between its characters are left out (委 任 written
// across a box, 委 and 任 written downwards).
bool sameText(const Rendering& a, const Rendering& b);

// `texts` in their order, each text once: the first of those that are the same.
std::vector<Rendering> distinctTexts(std::span<const Rendering> texts);

// Every screen, in the order the game first shows it.
std::span<const ScreenEnglish> screens();

// The screen under `key`, or nullptr.
const ScreenEnglish* findScreen(std::string_view key);

}  // namespace polity::english
