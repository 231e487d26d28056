// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "support/console_run.h"
#include "support/row_bytes.h"

namespace polity::console {
namespace {

using testing::rowBytes;
using testing::rowTrimmed;
using testing::ConsoleRun;

// Runs short programs against a console on a simulated host and checks how they end: by a fault,
// by endProgram, or not at all. The run call hands back the end with its status and fault number,
// and the console stays readable afterwards, so the tests then look at the final screen. A fault
// leaves a message on the row below the cursor, with the fault number and the position of the
// failing operation. The clock tests set the host's time first, because clockText reads it from
// there.
TEST(Lifecycle, FaultMessageStartsOneRowBelowTheCursor) {
  ConsoleRun run;
  auto end = run([](Console& c) {
    c.clearScreen();
    c.moveCursor(0, 1);
  });
  ASSERT_TRUE(end);
  EXPECT_EQ(end->status, exitFault);
  EXPECT_EQ(end->fault, 5);
  EXPECT_EQ(rowTrimmed(run.console.screen(), 1), "");
  // "Error", the number text " 5 ", " at pgm-ctr:", the position's number text.
  EXPECT_EQ(rowTrimmed(run.console.screen(), 2), "Error 5  at pgm-ctr: 2");
  EXPECT_TRUE(run.host.cursorShown());
}

TEST(Lifecycle, FaultMessageIsWrittenByteByByteWithoutTheFitRule) {
  ConsoleRun run;
  auto end = run([](Console& c) {
    c.moveCursor(24, 70);
    c.writeText("x");
    c.beep(-3);
  });
  ASSERT_TRUE(end);
  // The new-row step on row 24 scrolls; the message then wraps at column 80 by the byte rules.
  EXPECT_EQ(rowTrimmed(run.console.screen(), 23), std::string(69, ' ') + "x");
  // The message is still on row 24, so no line end follows it: one more would have scrolled it to
  // row 23.
  EXPECT_EQ(rowTrimmed(run.console.screen(), 24), "Error 5  at pgm-ctr: 3");
}

// Four writes and the failing moveCursor make position 5; counting the two line ends apart would
// give 7. The writes leave the cursor on row 3, which puts the message on row 4.
TEST(Lifecycle, AWriteThatEndsTheLineIsOneOperation) {
  // The fault's position counts operations: each write, the line-ending ones too, is one.
  ConsoleRun run;
  auto end = run([](Console& c) {
    c.writeLine("a");
    c.writeNumberLine(1);
    c.writeText("b");
    c.writeNumber(2);
    c.moveCursor(0, 1);
  });
  ASSERT_TRUE(end);
  EXPECT_EQ(rowTrimmed(run.console.screen(), 4), "Error 5  at pgm-ctr: 5");
}

// The failing write leaves the cursor on row 1, so the message lands on row 2.
TEST(Lifecycle, NonFiniteNumberIsFaultSix) {
  ConsoleRun run;
  auto end = run([](Console& c) { c.writeNumberLine(1.0 / 0.0); });
  ASSERT_TRUE(end);
  EXPECT_EQ(end->fault, 6);
  EXPECT_EQ(rowTrimmed(run.console.screen(), 2), "Error 6  at pgm-ctr: 1");
}

TEST(Lifecycle, EndProgramLeavesTheScreenAndShowsTheCursor) {
  ConsoleRun run;
  auto end = run([](Console& c) {
    c.writeText("kept");
    c.endProgram();
  });
  ASSERT_TRUE(end);
  EXPECT_EQ(end->status, exitOk);
  EXPECT_EQ(rowTrimmed(run.console.screen(), 1), "kept");
  EXPECT_EQ(run.console.screen().column(), 5);
  EXPECT_TRUE(run.host.cursorShown());
}

TEST(Lifecycle, ClockTextIsEightCharactersWithLeadingZeros) {
  struct Case {
    int h, m, s;
    const char* text;
  };
  const Case cases[] = {{9, 5, 7, "09:05:07"}, {0, 0, 0, "00:00:00"}, {23, 59, 59, "23:59:59"}};
  for (const auto& c : cases) {
    ConsoleRun run;
    run.host.setTimeOfDay(c.h, c.m, c.s);
    std::string text;
    run([&](Console& console) { text = console.clockText(); });
    EXPECT_EQ(text, c.text);
  }
}

TEST(Lifecycle, EveryClockTextIsANewReading) {
  ConsoleRun run;
  run.host.setTimeOfDay(10, 59, 59);
  std::string before, after;
  run([&](Console& c) {
    before = c.clockText();
    // One second in nanoseconds, passed between the two calls: a time kept from the first call
    // would repeat 10:59:59.
    run.host.advance(1'000'000'000);
    after = c.clockText();
  });
  EXPECT_EQ(before, "10:59:59");
  EXPECT_EQ(after, "11:00:00");
}

}  // namespace
}  // namespace polity::console
