// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "support/console_run.h"
#include "support/row_bytes.h"

namespace polity::console {
namespace {

using testing::ConsoleRun;

constexpr double tickNanos = 65536.0 * 1e9 / 1193182.0;  // about 54.925 ms

double ticksBetween(Nanos a, Nanos b) { return static_cast<double>(b - a) / tickNanos; }

TEST(Beep, CountTwoReturnsAfterFifteenToSixteenTicks) {
  // Start at many phases within a tick: the waits align to tick boundaries.
  for (Nanos phase = 0; phase < 60'000'000; phase += 3'700'000) {
    ConsoleRun run;
    run.host.advance(phase);
    const Nanos before = run.host.monotonicNow();
    run([](Console& c) { c.beep(2); });
    const double waited = ticksBetween(before, run.host.monotonicNow());
    EXPECT_GE(waited, 15.0) << phase;
    EXPECT_LE(waited, 16.0) << phase;

    ASSERT_EQ(run.host.tones().size(), 2u);
    const auto& first = run.host.tones()[0];
    const auto& second = run.host.tones()[1];
    EXPECT_EQ(first.startsAt, before);
    const double apart = ticksBetween(first.startsAt, second.startsAt);
    EXPECT_GE(apart, 7.0) << phase;
    EXPECT_LE(apart, 8.0) << phase;
    // The beep's values, pinned here; the other tests take them from tone_queue.h.
    EXPECT_EQ(first.entry.divisor, 1492);
    EXPECT_EQ(first.entry.lengthFastTicks, 144u);
    EXPECT_EQ(first.entry.silenceFastTicks, 0);
  }
}

TEST(Beep, ASlowScreenMovesNoTone) {
  // Drawing the screen before a wait takes 20 ms, as a busy page may: the wait still
  // counts from its tone, so the tones stay 7 to 8 ticks apart at every phase.
  for (Nanos phase = 0; phase < 60'000'000; phase += 3'700'000) {
    ConsoleRun run;
    run.host.advance(phase);
    run.host.onPresent = [&run](const Screen&, bool) { run.host.advance(20'000'000); };
    run([](Console& c) { c.beep(2); });
    ASSERT_EQ(run.host.tones().size(), 2u);
    const double apart = ticksBetween(run.host.tones()[0].startsAt, run.host.tones()[1].startsAt);
    EXPECT_GE(apart, 7.0) << phase;
    EXPECT_LE(apart, 8.0) << phase;
  }
}

TEST(Beep, CountOneWaitsSevenToEightTicks) {
  ConsoleRun run;
  const Nanos before = run.host.monotonicNow();
  run([](Console& c) { c.beep(1); });
  const double waited = ticksBetween(before, run.host.monotonicNow());
  EXPECT_GE(waited, 7.0);
  EXPECT_LE(waited, 8.0);
  EXPECT_EQ(run.host.tones().size(), 1u);
}

TEST(Beep, ToneIsOverBeforeTheNextStarts) {
  ConsoleRun run;
  run([](Console& c) { c.beep(2); });
  const auto& tones = run.host.tones();
  const Nanos toneLength = timerClocksToNanos(144 * fastTickDivisor);
  EXPECT_NEAR(static_cast<double>(toneLength) / 1e6, 247.2, 0.1);
  EXPECT_GT(tones[1].startsAt - tones[0].startsAt, toneLength);
}

TEST(Beep, CountZeroReturnsAtOnce) {
  ConsoleRun run;
  const Nanos before = run.host.monotonicNow();
  run([](Console& c) { c.beep(0); });
  EXPECT_EQ(run.host.monotonicNow(), before);
  EXPECT_TRUE(run.host.tones().empty());
}

TEST(Beep, NegativeCountIsFaultFive) {
  ConsoleRun run;
  auto end = run([](Console& c) { c.beep(-1); });
  ASSERT_TRUE(end);
  EXPECT_EQ(end->fault, 5);
  EXPECT_TRUE(run.host.tones().empty());
}

TEST(Beep, BellBytesQueueWithoutWaitingUntilTheQueueIsFull) {
  ConsoleRun run;
  const Nanos before = run.host.monotonicNow();
  run([](Console& c) { c.writeText(std::string(33, '\x07')); });
  const auto& tones = run.host.tones();
  ASSERT_EQ(tones.size(), 33u);
  const Nanos toneLength = timerClocksToNanos(144 * fastTickDivisor);
  for (std::size_t i = 0; i < tones.size(); ++i) {
    EXPECT_EQ(tones[i].startsAt, before + static_cast<Nanos>(i) * toneLength) << i;
  }
  // One tone sounding and 32 waiting: the writer never had to wait.
  EXPECT_EQ(run.host.monotonicNow(), before);
  EXPECT_EQ(run.console.screen().column(), 1);  // byte 7 does not move the cursor
}

TEST(Beep, AFullQueueMakesTheWriterWait) {
  ConsoleRun run;
  const Nanos before = run.host.monotonicNow();
  run([](Console& c) { c.writeText(std::string(34, '\x07')); });
  const Nanos toneLength = timerClocksToNanos(144 * fastTickDivisor);
  EXPECT_EQ(run.host.monotonicNow(), before + toneLength);
}

TEST(Beep, AfterWaitingForRoomTheWaitCountsFromTheTone) {
  // A queue full of bells: beep's tone waits one tone's length for room, and its own
  // wait of 7 to 8 ticks counts from then, not from when beep was called.
  ConsoleRun run;
  const Nanos before = run.host.monotonicNow();
  run([](Console& c) {
    c.writeText(std::string(33, '\x07'));
    c.beep(1);
  });
  const Nanos roomAt = before + timerClocksToNanos(144 * fastTickDivisor);
  const double waited = ticksBetween(roomAt, run.host.monotonicNow());
  EXPECT_GE(waited, 7.0);
  EXPECT_LE(waited, 8.0);
  ASSERT_EQ(run.host.tones().size(), 34u);
}

TEST(Beep, BellBytesTakeNoCellAndSoundInTheirPlace) {
  ConsoleRun run;
  run([](Console& c) { c.writeText("A" + std::string(33, '\x07') + "B\x07" "C"); });
  EXPECT_EQ(run.host.tones().size(), 34u);
  // The wait for room in the queue shows the text up to the bell that waits.
  EXPECT_EQ(testing::rowTrimmed(run.host.shown(), 1), "AB");
  EXPECT_EQ(testing::rowTrimmed(run.console.screen(), 1), "ABC");
  EXPECT_EQ(run.console.screen().column(), 4);
}

TEST(Beep, ProgramEndWaitsForSoundingTones) {
  ConsoleRun run;
  const Nanos before = run.host.monotonicNow();
  run([](Console& c) {
    c.writeText("\x07\x07");
    c.endProgram();
  });
  EXPECT_EQ(run.host.monotonicNow(), before + 2 * timerClocksToNanos(144 * fastTickDivisor));
}

}  // namespace
}  // namespace polity::console
