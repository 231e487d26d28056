// SPDX-License-Identifier: MIT
// The size notice fitted to the terminal it is shown on.

#include "host/terminal/size_notice.h"

#include <gtest/gtest.h>

namespace polity::terminal {
namespace {

// Rows come first here, while the notice names columns first: "80 x 25".
constexpr TerminalSize needed{25, 80};

// The newline after each line keeps a size broken across two lines from counting as mentioned.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

// Accepts the spaced form and the tight one, "80x25", which the shortest wording uses.
bool mentions(const std::string& text, TerminalSize size) {
  const std::string c = std::to_string(size.columns), r = std::to_string(size.rows);
  return text.find(c + " x " + r) != std::string::npos || text.find(c + "x" + r) != std::string::npos;
}

TEST(SizeNotice, FitsEveryTerminalFrom20ColumnsAndSaysBothSizes) {
  // Widths lie close around the points where the wording changes. At 59 columns the full sentence
  // takes 58 characters with a one-digit row count and 59 with a two-digit one.
  for (int columns : {20, 21, 23, 24, 25, 29, 30, 40, 58, 59, 60, 79, 80, 200, 1000}) {
    for (int rows : {1, 2, 3, 4, 24, 200}) {
      const TerminalSize has{rows, columns};
      SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
      const auto lines = sizeNotice(needed, has);
      ASSERT_FALSE(lines.empty());
      // With one row, both sizes must therefore fit on a single line.
      EXPECT_LE(lines.size(), static_cast<std::size_t>(rows));
      for (const auto& line : lines) EXPECT_LE(line.size(), static_cast<std::size_t>(columns)) << line;
      EXPECT_TRUE(mentions(joined(lines), needed)) << joined(lines);
      EXPECT_TRUE(mentions(joined(lines), has)) << joined(lines);
    }
  }
}

TEST(SizeNotice, WideEnoughForTheSentenceSaysWhatToDo) {
  EXPECT_EQ(sizeNotice(needed, {24, 80}),
            (std::vector<std::string>{"This game needs a terminal of 80 x 25; this one is 80 x 24.",
                                      "Make the window larger to play."}));
  // Ten rows leave plenty of height, but "This game needs 80 x 25;" takes 24 characters, so 20
  // columns force the shorter wording.
  EXPECT_EQ(sizeNotice(needed, {10, 20}), (std::vector<std::string>{"Needs 80 x 25;", "this is 20 x 10."}));
}

// Each wording where it just fits, in rows and in columns.
TEST(SizeNotice, EachWordingWhereItExactlyFits) {
  struct Case {
    TerminalSize has;
    std::vector<std::string> lines;
  };
  const std::string sentence = "This game needs a terminal of 80 x 25; this one is 59 x ";
  // Several cases leave no column over: "this terminal is 24 x 3." is 24 characters long, "this is
  // 15 x 2." 15 and "Need 80x25, is 19x1" 19.
  for (const Case& c : std::vector<Case>{
           {{2, 59}, {sentence + "2.", "Make the window larger to play."}},
           {{1, 59}, {sentence + "1."}},
           {{3, 24}, {"This game needs 80 x 25;", "this terminal is 24 x 3.", "Make the window larger."}},
           {{2, 15}, {"Needs 80 x 25;", "this is 15 x 2."}},
           {{1, 19}, {"Need 80x25, is 19x1"}}}) {
    SCOPED_TRACE(std::to_string(c.has.columns) + " x " + std::to_string(c.has.rows));
    EXPECT_EQ(sizeNotice(needed, c.has), c.lines);
  }
}

// Even the shortest wording, "Need 80x25, is 12x1", needs 19 characters. The line must fill all 12
// columns: cut, not dropped or wrapped.
TEST(SizeNotice, BelowTwentyColumnsCutToTheWidth) {
  const auto lines = sizeNotice(needed, {1, 12});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].size(), 12u);
}

}  // namespace
}  // namespace polity::terminal
