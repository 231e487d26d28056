// SPDX-License-Identifier: MIT
#pragma once
// Where each level's blanks sit on its charts, written out by hand for the content tests.

#include <string_view>
#include <vector>

namespace polity::content::testing {

// One blank as the charts place it: the box space around it on the QuestionChart
// and the words the AnswerChart shows there.
struct BlankPlace {
  int row, column;            // where the key puts the blank
  int boxFrom, boxTo;         // the columns of spaces around it on the QuestionChart
  int toBorder;               // columns from the blank to the box's right border
  std::string_view label;     // the correct label
  int labelWidth;             // its width in columns
  int shownRow, shownFrom, shownTo;  // where the AnswerChart shows the words
  std::string_view shown;     // what it shows there, spaces included
};

// Per level, in play order.
extern const std::vector<std::vector<BlankPlace>> blankPlaces;

}  // namespace polity::content::testing
