// SPDX-License-Identifier: MIT
// The player where no sound device exists, as on build machines.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "host/terminal/sound/tone_player.h"
#include "sound/child_run.h"
#include "sound/fd2_probe.h"

namespace polity::sound {
namespace {

using testing::ChildRun;
using testing::Fd2Probe;

// Opens the player in a child process and passes what happened back as strings, which the parent
// then judges. A timeout or a device that does open skips the test, since neither shows the
// failure path. The second test covers builds without ALSA and calls the opener directly.
TEST(TonePlayer, OpeningWithoutADeviceFailsSilently) {
  const ChildRun run = testing::runInChild(
      [] {
        Fd2Probe terminal;
        std::string whyNot;
        std::unique_ptr<TonePlayer> player = openTonePlayer(whyNot);
        const std::string printed = terminal.take();
        const bool opened = player != nullptr;
        // Any player must be gone before the line is written, as the last field checks that fd 2
        // works again afterwards.
        player.reset();
        std::fprintf(stderr, "after\n");
        return std::vector<std::string>{printed, opened ? "opened" : "", whyNot, terminal.take()};
      },
      testing::deviceOpenLimit);
  if (run.outcome == ChildRun::Outcome::timedOut) GTEST_SKIP() << "the sound system here does not answer";
  ASSERT_EQ(run.outcome, ChildRun::Outcome::finished);
  ASSERT_EQ(run.fields.size(), 4u);
  EXPECT_EQ(run.fields[0], "");  // the sound libraries' probing went elsewhere
  // Checked after the silence of the opening, which must hold whether or not a device opened.
  if (!run.fields[1].empty()) GTEST_SKIP() << "a sound device opened here";
  EXPECT_FALSE(run.fields[2].empty());
  EXPECT_EQ(run.fields[3], "after\n");  // fd 2 was given back
}

TEST(TonePlayer, WithoutAlsaNoPlayerOpens) {
  if (toneAvailable()) GTEST_SKIP() << "built with ALSA";
  std::string whyNot;
  EXPECT_EQ(openTonePlayer(whyNot), nullptr);
  EXPECT_NE(whyNot.find("ALSA"), std::string::npos);
}

}  // namespace
}  // namespace polity::sound
