// SPDX-License-Identifier: MIT
// The fewest bytes that turn one shown screen into another, which the benchmark holds the
// renderer's output against.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "console/screen_model.h"
#include "shown_screen.h"

namespace polity::bench {
namespace {

struct Case {
  const char* name;
  std::vector<std::pair<int, int>> changed;  // row, column
  char32_t glyph;
  std::size_t bytes;
};

TEST(LowerBound, OneCursorPositionPerRunOfChangedCellsThenTheirGlyphs) {
  const Case cases[] = {
      {"nothing changed", {}, U'x', 0},
      {"one cell", {{9, 9}}, U'x', 6 + 1},  // ESC [ 9 ; 9 H
      {"the last cell", {{25, 80}}, U'x', 8 + 1},
      {"a run of two", {{25, 79}, {25, 80}}, U'x', 8 + 2},
      {"two runs in a row", {{3, 5}, {3, 10}}, U'x', 6 + 1 + 7 + 1},
      {"a run does not go on into the next row", {{4, 80}, {5, 1}}, U'x', 7 + 1 + 6 + 1},
      {"a glyph's UTF-8", {{12, 40}}, U'中', 8 + 3},
  };
  for (const Case& c : cases) {
    ShownScreen after = blankScreen();
    for (const auto& [row, column] : c.changed) after[console::cellIndex(row, column)].glyph = c.glyph;
    EXPECT_EQ(lowerBoundBytes(blankScreen(), after), c.bytes) << c.name;
  }
}

}  // namespace
}  // namespace polity::bench
