// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/console_run.h"
#include "support/row_bytes.h"

namespace polity::console {
namespace {

using testing::rowBytes;
using testing::rowTrimmed;
using testing::ConsoleRun;

// Checks where bytes land and where the cursor ends up on a screen of 25 rows and 80 columns, both
// counted from 1. Rows 1 to 24 scroll as one area, while row 25 keeps its text, and leaving it by
// a line end or a wrap leads to row 24. A text too long for the rest of its row first moves to the
// next row; control bytes then move the cursor, clear the screen or are stored as cells. The tests
// run their steps on a fresh console and read the screen afterwards.
std::string repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// The steps begin at row 1, column 1 unless they move the cursor themselves; row and column are
// where it must stand afterwards.
struct CursorCase {
  const char* name;
  std::function<void(Console&)> steps;
  int row, column;
};

// A byte in column 80 wraps at once, so 80 bytes and a line end step down two rows, to row 3. The
// number text " 45 " has 4 bytes and would need columns 78 to 81, so it moves to row 2 and ends at
// column 5. The 81 bytes move from row 3 to row 4, fill it, and put one byte on row 5.
TEST(ScreenRules, CursorAfterWrites) {
  const CursorCase cases[] = {
      {"79 bytes and end line", [](Console& c) { c.writeLine(repeat('a', 79)); }, 2, 1},
      {"80 bytes and end line leaves an empty row",
       [](Console& c) { c.writeLine(repeat('a', 80)); }, 3, 1},
      {"80 bytes without end line", [](Console& c) { c.writeText(repeat('a', 80)); }, 2, 1},
      {"5 bytes at column 77 move to the next row",
       [](Console& c) { c.moveCursor(1, 77); c.writeText("12345"); }, 2, 6},
      {"5 bytes at column 76 fit",
       [](Console& c) { c.moveCursor(1, 76); c.writeText("12345"); }, 2, 1},
      {"number text at column 78 moves", [](Console& c) { c.moveCursor(1, 78); c.writeNumber(45); }, 2, 5},
      {"empty text at column 80 stays", [](Console& c) { c.moveCursor(1, 80); c.writeText(""); }, 1, 80},
      {"text over 80 bytes moves even at column 1",
       [](Console& c) { c.moveCursor(3, 1); c.writeText(repeat('b', 81)); }, 5, 2},
      {"tab from column 1", [](Console& c) { c.writeText("\t"); }, 1, 9},
      {"tab from column 9", [](Console& c) { c.moveCursor(1, 9); c.writeText("\t"); }, 1, 17},
      {"tab from column 80 wraps", [](Console& c) { c.moveCursor(1, 80); c.writeText("\t"); }, 2, 1},
      {"byte 10", [](Console& c) { c.moveCursor(4, 9); c.writeText("\n"); }, 5, 1},
      {"byte 13", [](Console& c) { c.moveCursor(4, 9); c.writeText("\r"); }, 5, 1},
      {"byte 11 homes", [](Console& c) { c.moveCursor(9, 9); c.writeText("\x0b"); }, 1, 1},
      {"byte 12 clears and homes", [](Console& c) { c.moveCursor(9, 9); c.writeText("\x0c"); }, 1, 1},
      {"28 right", [](Console& c) { c.moveCursor(4, 9); c.writeText("\x1c"); }, 4, 10},
      {"28 at column 80 to next row", [](Console& c) { c.moveCursor(4, 80); c.writeText("\x1c"); }, 5, 1},
      {"28 at row 24 column 80 stays", [](Console& c) { c.moveCursor(24, 80); c.writeText("\x1c"); }, 24, 80},
      {"28 at row 25 column 80 stays", [](Console& c) { c.moveCursor(25, 80); c.writeText("\x1c"); }, 25, 80},
      {"29 left", [](Console& c) { c.moveCursor(4, 9); c.writeText("\x1d"); }, 4, 8},
      {"29 at column 1 to row above", [](Console& c) { c.moveCursor(4, 1); c.writeText("\x1d"); }, 3, 80},
      {"29 at home stays", [](Console& c) { c.writeText("\x1d"); }, 1, 1},
      {"30 up", [](Console& c) { c.moveCursor(4, 9); c.writeText("\x1e"); }, 3, 9},
      {"30 on row 1 stays", [](Console& c) { c.moveCursor(1, 9); c.writeText("\x1e"); }, 1, 9},
      {"31 down", [](Console& c) { c.moveCursor(4, 9); c.writeText("\x1f"); }, 5, 9},
      {"31 on row 24 stays", [](Console& c) { c.moveCursor(24, 9); c.writeText("\x1f"); }, 24, 9},
      {"31 on row 25 stays", [](Console& c) { c.moveCursor(25, 9); c.writeText("\x1f"); }, 25, 9},
      {"byte 8 is stored", [](Console& c) { c.moveCursor(4, 9); c.writeText("\x08"); }, 4, 10},
      {"end line on row 25 goes to row 24", [](Console& c) { c.moveCursor(25, 5); c.endLine(); }, 24, 1},
  };
  for (const auto& c : cases) {
    ConsoleRun run;
    // Checked before the cursor, because a fault message would have moved it and made the position
    // meaningless.
    ASSERT_FALSE(run(c.steps)) << c.name;
    EXPECT_EQ(run.console.screen().row(), c.row) << c.name;
    EXPECT_EQ(run.console.screen().column(), c.column) << c.name;
  }
}

// From column 77 five bytes would reach column 81, so the whole text moves and not even its first
// four bytes stay on row 1.
TEST(ScreenRules, FitRuleKeepsATextWhole) {
  ConsoleRun run;
  run([](Console& c) {
    c.moveCursor(1, 77);
    c.writeText("12345");
  });
  EXPECT_EQ(rowTrimmed(run.console.screen(), 1), "");
  EXPECT_EQ(rowTrimmed(run.console.screen(), 2), "12345");
}

TEST(ScreenRules, ScrollAfterTwentyThreeLines) {
  ConsoleRun run;
  run([](Console& c) {
    c.clearScreen();
    c.endLine();
    for (int i = 1; i <= 23; ++i) c.writeLine("line " + std::to_string(i));
  });
  const Screen& s = run.console.screen();
  for (int row = 1; row <= 23; ++row) EXPECT_EQ(rowTrimmed(s, row), "line " + std::to_string(row));
  EXPECT_EQ(rowTrimmed(s, 24), "");
  EXPECT_EQ(s.row(), 24);
  EXPECT_EQ(s.column(), 1);
}

TEST(ScreenRules, RowTwentyFiveNeverScrolls) {
  ConsoleRun run;
  run([](Console& c) {
    c.moveCursor(1, 1);
    c.writeLine("top");
    c.moveCursor(24, 1);
    c.writeText("bottom of scroll area");
    c.moveCursor(25, 1);
    // The line end on row 25 scrolls the 24 rows above by one and puts the cursor on row 24,
    // leaving "status" where it was.
    c.writeLine("status");
  });
  const Screen& s = run.console.screen();
  EXPECT_EQ(rowTrimmed(s, 25), "status");
  EXPECT_EQ(rowTrimmed(s, 23), "bottom of scroll area");
  EXPECT_EQ(rowTrimmed(s, 24), "");
  EXPECT_EQ(rowTrimmed(s, 1), "");  // "top" scrolled away
  EXPECT_EQ(s.row(), 24);
}

TEST(ScreenRules, WrapOnRowTwentyFiveScrollsUnderIt) {
  ConsoleRun run;
  run([](Console& c) {
    c.moveCursor(24, 1);
    c.writeText("above");
    c.moveCursor(25, 78);
    c.writeText("xyz");  // fits: columns 78-80, then the cursor wraps
  });
  const Screen& s = run.console.screen();
  EXPECT_EQ(rowBytes(s, 25, 78, 80), "xyz");
  EXPECT_EQ(rowTrimmed(s, 23), "above");
  // The wrap takes place as soon as column 80 is filled, without waiting for another byte, and
  // ends at the same position as a line end on row 25.
  EXPECT_EQ(s.row(), 24);
  EXPECT_EQ(s.column(), 1);
}

// One byte is put on row 25 and one in the scrolling area, so a clear that spared either part
// would leave something to find.
TEST(ScreenRules, ClearBlanksEveryRowIncludingTwentyFive) {
  ConsoleRun run;
  run([](Console& c) {
    c.moveCursor(25, 1);
    c.writeText("x");
    c.moveCursor(3, 3);
    c.writeText("y");
    c.clearScreen();
  });
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(rowTrimmed(run.console.screen(), row), "");
}

// A write does not blank the rest of its row: columns 3 and 4 change and "efgh" stays.
TEST(ScreenRules, OverwritingChangesOnlyTheCellsWritten) {
  ConsoleRun run;
  run([](Console& c) {
    c.writeText("abcdefgh");
    c.moveCursor(1, 3);
    c.writeText("XY");
  });
  EXPECT_EQ(rowTrimmed(run.console.screen(), 1), "abXYefgh");
}

TEST(ScreenRules, ControlBytesOutsideTheTableAreStored) {
  ConsoleRun run;
  // The length is given because the first byte is zero; without it the string would be built
  // empty. Byte 27 is the neighbour of the cursor bytes 28 to 31 and must still be stored.
  run([](Console& c) { c.writeText(std::string("\x00\x01\x08\x1b\x7f\xff", 6)); });
  EXPECT_EQ(rowBytes(run.console.screen(), 1, 1, 6), std::string("\x00\x01\x08\x1b\x7f\xff", 6));
}

TEST(ScreenRules, MoveCursorFaultsOutsideTheScreen) {
  // 0 and 26 lie just outside the rows, 0 and 81 just outside the columns; the last two pairs are
  // negative and very large values.
  const std::pair<int, int> bad[] = {{0, 1}, {26, 1}, {1, 0}, {1, 81}, {-1, -1}, {32767, 1}};
  for (auto [row, column] : bad) {
    ConsoleRun run;
    auto end = run([&](Console& c) { c.moveCursor(row, column); });
    ASSERT_TRUE(end) << row << "," << column;
    EXPECT_EQ(end->fault, 5);
    EXPECT_EQ(end->status, exitFault);
  }
  ConsoleRun run;
  // The highest row and the highest column are both accepted, so the limits themselves belong to
  // the range.
  EXPECT_FALSE(run([](Console& c) { c.moveCursor(25, 1); c.moveCursor(1, 80); }));
}

// Here the break is already raised when the program starts, so it has to be noticed by an
// operation that waits for no key. As with a break during a read, the status is exitOk.
TEST(ScreenRules, BreakEndsBeforeAnythingIsWritten) {
  ConsoleRun run;
  run.host.pressBreak();
  run.host.waitKey();  // the host raises its break flag as the key arrives
  auto end = run([](Console& c) {
    c.moveCursor(5, 5);  // no break test here
    c.clearScreen();
    c.writeText("never");
  });
  ASSERT_TRUE(end);
  EXPECT_EQ(end->status, exitOk);
  EXPECT_EQ(rowTrimmed(run.console.screen(), 1), "");
}

}  // namespace
}  // namespace polity::console
