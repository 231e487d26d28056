// SPDX-License-Identifier: MIT
#pragma once
// Where each level's blanks sit on its charts, written out by hand for the content tests.

#include <string_view>
#include <vector>

namespace polity::content::testing {

// One blank as the charts place it: the box space around it on the QuestionChart
// and the words the AnswerChart shows there.
struct BlankPlace {
  int row, column;
  int boxFrom, boxTo;
  int toBorder;
  std::string_view label;
  int labelWidth;
  int shownRow, shownFrom, shownTo;
  std::string_view shown;
};

// Per level, in play order.
extern const std::vector<std::vector<BlankPlace>> blankPlaces;

}  // namespace polity::content::testing
