// The player where no sound device exists, as on build machines.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "host/terminal/sound/tone_player.h"
#include "sound/fd2_probe.h"

namespace polity::sound {
namespace {

using testing::Fd2Probe;

TEST(TonePlayer, OpeningWithoutADeviceFailsSilently) {
  Fd2Probe terminal;
  std::string whyNot;
  std::unique_ptr<TonePlayer> player = TonePlayer::open(whyNot);
  const std::string printed = terminal.take();
  EXPECT_EQ(printed, "");  // the sound libraries' probing went elsewhere
  if (player) GTEST_SKIP() << "a sound device opened here";
  EXPECT_FALSE(whyNot.empty());

  std::fprintf(stderr, "after\n");  // fd 2 was given back
  EXPECT_EQ(terminal.take(), "after\n");
}

TEST(TonePlayer, WithoutPortAudioNoPlayerOpens) {
  if (toneAvailable()) GTEST_SKIP() << "built with PortAudio";
  std::string whyNot;
  EXPECT_EQ(TonePlayer::open(whyNot), nullptr);
  EXPECT_NE(whyNot.find("PortAudio"), std::string::npos);
}

}  // namespace
}  // namespace polity::sound
