// The player end to end on ALSA's null device (see null_device.conf, set by the test's
// environment): the stream runs, tones are taken and rendered, and nothing reaches fd 2.
#include <gtest/gtest.h>

#include <time.h>

#include <string>

#include "console/tone_queue.h"
#include "host/terminal/sound/tone_player.h"
#include "sound/fd2_probe.h"

namespace polity::sound {
namespace {

using testing::Fd2Probe;

console::Nanos now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<console::Nanos>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

TEST(TonePlayerOnNullDevice, PlaysDrainsAndClosesQuietly) {
  if (!toneAvailable()) GTEST_SKIP() << "built without PortAudio";
  Fd2Probe terminal;
  std::string whyNot;
  std::unique_ptr<TonePlayer> player = TonePlayer::open(whyNot);
  ASSERT_NE(player, nullptr) << whyNot;

  const console::Nanos first = now();
  EXPECT_TRUE(player->play(console::beepTone, first));
  const console::Nanos returned = now();
  EXPECT_LT(returned - first, 2'000'000);  // play() does not wait for the sound
  EXPECT_TRUE(player->play(console::beepTone, first + 420'000'000));  // queued ahead
  player->drain();
  const double drained = static_cast<double>(now() - first) / 1e6;
  // The null device has no clock and takes the stream as fast as it is made, so when the
  // tones are heard cannot be told here; returning well before drain's give-up time
  // (the tones' end plus a second) shows the callback took and finished both.
  EXPECT_LT(drained, 1000.0);

  EXPECT_EQ(player->close(), "");  // the device never failed
  EXPECT_EQ(terminal.take(), "");
  EXPECT_FALSE(player->play(console::beepTone, now()));  // closed
  player.reset();
  std::fprintf(stderr, "after\n");
  EXPECT_EQ(terminal.take(), "after\n");
}

}  // namespace
}  // namespace polity::sound
