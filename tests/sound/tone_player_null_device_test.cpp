// SPDX-License-Identifier: MIT
// The player end to end on ALSA's null device (see null_device.conf, set by the test's
// environment): the stream runs, tones are taken and rendered, and nothing reaches fd 2.
// In a child process: opening can hang in the sound system of the machine.
#include <gtest/gtest.h>

#include <string>

#include "console/tone_queue.h"
#include "host/terminal/sound/tone_player.h"
#include "sound/child_run.h"
#include "sound/fd2_probe.h"
#include "support/process.h"

namespace polity::sound {
namespace {

using testing::ChildRun;
using testing::Fd2Probe;

console::Nanos now() { return polity::testing::monotonicNanos(); }  // the clock the player stamps by

std::string yes(bool b) { return b ? "yes" : "no"; }

TEST(TonePlayerOnNullDevice, PlaysDrainsAndClosesQuietly) {
  if (!toneAvailable()) GTEST_SKIP() << "built without ALSA";
  const ChildRun run = testing::runInChild(
      [] {
        Fd2Probe terminal;
        std::string whyNot;
        std::unique_ptr<TonePlayer> player = openTonePlayer(whyNot);
        if (!player) return std::vector<std::string>{"not opened: " + whyNot};
        const console::Nanos first = now();
        const bool played = player->play(console::beepTone, first);
        const console::Nanos returned = now();
        const bool queued = player->play(console::beepTone, first + 420'000'000);  // queued ahead
        player->drain();
        const console::Nanos drained = now();
        const std::string note = player->close();
        const std::string printed = terminal.take();
        const bool playedAfterClose = player->play(console::beepTone, now());
        player.reset();
        std::fprintf(stderr, "after\n");
        return std::vector<std::string>{"opened",
                                        yes(played),
                                        std::to_string(returned - first),
                                        yes(queued),
                                        std::to_string(drained - first),
                                        note,
                                        printed,
                                        yes(playedAfterClose),
                                        terminal.take()};
      },
      testing::deviceOpenLimit);
  if (run.outcome == ChildRun::Outcome::timedOut) GTEST_SKIP() << "the sound system here does not answer";
  ASSERT_EQ(run.outcome, ChildRun::Outcome::finished);
  ASSERT_EQ(run.fields.size(), 9u) << run.fields.at(0);
  EXPECT_EQ(run.fields[1], "yes");
  // play() does not wait for the sound: it returns long before the tone could be over. Half
  // the tone, not a tight figure: a loaded machine may hold the thread up for milliseconds
  // between its two looks at the clock (4 ms seen with a 2 ms limit).
  EXPECT_LT(std::stoll(run.fields[2]), console::toneNanos(console::beepTone) / 2);
  EXPECT_EQ(run.fields[3], "yes");
  // The null device has no clock and takes the stream as fast as it is made, so when the
  // tones are heard cannot be told here; returning well before drain's give-up time
  // (the tones' end plus a second) shows the player's thread took and finished both.
  EXPECT_LT(std::stoll(run.fields[4]), 1'000'000'000);
  EXPECT_EQ(run.fields[5], "");  // the device never failed
  EXPECT_EQ(run.fields[6], "");
  EXPECT_EQ(run.fields[7], "no");  // closed
  EXPECT_EQ(run.fields[8], "after\n");
}

}  // namespace
}  // namespace polity::sound
