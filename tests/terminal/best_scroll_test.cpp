// SPDX-License-Identifier: MIT
// The scroll search's choice among ways of scrolling, where it turns on what a cursor
// move costs beside the bytes drawn: a row of text moved, and a row of letters far
// apart, each of which needs a move of its own, moved elsewhere; only one can be scrolled.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>

#include "host/terminal/output/best_scroll.h"
#include "terminal/frame_building.h"

namespace polity::terminal {

void PrintTo(const Scroll& s, std::ostream* os) { *os << "rows " << s.top << "-" << s.bottom << " by " << s.by; }

namespace {

using testing::blankFrame;
using testing::put;

// `letters` letters in a row from column 1.
std::string run(int letters) {
  std::string text;
  for (int n = 0; n < letters; ++n) text += static_cast<char>('a' + n % 26);
  return text;
}

// `letters` letters, five spaces after each: every letter needs a cursor move of its own.
std::string scattered(int letters) {
  std::string text;
  for (int n = 0; n < letters; ++n) text += std::string(1, static_cast<char>('A' + n)) + "     ";
  return text;
}

// A line of its own on every row, except the moved rows' old and new places, so that
// only the rows moved are worth scrolling.
Frame fillersBesides(std::initializer_list<int> rows) {
  Frame frame = blankFrame();
  for (int row = 1; row <= console::screenRows; ++row) {
    if (std::find(rows.begin(), rows.end(), row) == rows.end()) put(frame, row, 1, "filler " + std::to_string(row));
  }
  return frame;
}

// A run moved up from row 10 to 9 and a scattered row moved up from row 20 to 18.
Frame bothMoves(const std::string& text, const std::string& letters, bool after) {
  Frame frame = fillersBesides({9, 10, 18, 19, 20});
  put(frame, after ? 9 : 10, 1, text);
  put(frame, after ? 18 : 20, 1, letters);
  return frame;
}

struct Case {
  const char* name;
  std::function<Frame(bool after)> frame;
  std::optional<Scroll> expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class BestScroll : public ::testing::TestWithParam<Case> {};

TEST_P(BestScroll, ChoosesTheScrollThatSavesTheMost) {
  const Case& c = GetParam();
  EXPECT_EQ(findBestScroll(c.frame(false).cells, c.frame(true).cells), c.expected);
}

// Drawn as they are, the run costs a move and 30 letters; the five scattered letters
// five moves and five letters. Both are erased from where they were.
INSTANTIATE_TEST_SUITE_P(
    CursorMoves, BestScroll,
    ::testing::Values(
        Case{"MoreLettersOutweighFourMoreMoves",
             [](bool after) { return bothMoves(run(30), scattered(5), after); }, Scroll{9, 10, 1}},
        Case{"NineMoreMovesOutweighMoreLetters",
             [](bool after) { return bothMoves(run(40), scattered(10), after); }, Scroll{18, 20, 2}},
        // One letter from the last row to the first: what drawing and erasing it saves is
        // no more than the scroll's own 15 bytes.
        Case{"NoneWhereTheScrollSavesOnlyItsOwnLength",
             [](bool after) {
               Frame frame = blankFrame();
               put(frame, after ? 1 : 25, 1, "a");
               return frame;
             },
             std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace polity::terminal
