// SPDX-License-Identifier: MIT
// The synthesis itself: pitches, the inaudible divisor, block-size independence.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "console/tone_queue.h"
#include "host/terminal/sound/tone_mixer.h"
#include "sound/beep_tones.h"
#include "sound/tone_measure.h"
#include "sound/tone_render.h"

namespace polity::sound {
namespace {

using namespace testing;

// Checks the synthesis by measuring rendered samples. The pitch and silence tests render scheduled
// tones offline through renderTones, then look at bursts, zero crossings or the peak. The other
// two drive a ToneMixer directly: tones are added first, then render is told the absolute position
// of each block's first sample and returns how many tones ended.
struct PitchCase {
  std::uint16_t divisor;
  std::uint32_t fastTicks;
  int rate;
  double tolerance;  // relative
};

void PrintTo(const PitchCase& c, std::ostream* os) {
  *os << "divisor " << c.divisor << ", " << c.fastTicks << " fast ticks at " << c.rate << " Hz";
}

class Pitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(Pitch, FollowsTheTimerDivisorWithoutDrift) {
  const PitchCase c = GetParam();
  const ScheduledTone tone{{c.divisor, c.fastTicks, 0}, 10'000'000};
  const std::int64_t length = samplesOfFastTicks(c.fastTicks, c.rate);
  // The buffer holds the 10 ms lead, the tone and 100 ms after it, so both edges of the burst lie
  // inside: at 48000 Hz, 480 + length + 4800 samples.
  const std::vector<float> samples =
      renderTones(std::span(&tone, 1), c.rate, samplesOfNanos(10'000'000, c.rate) + length + c.rate / 10);
  const std::vector<Burst> bursts = findBursts(samples, c.rate);
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_NEAR(static_cast<double>(bursts[0].end - bursts[0].start), static_cast<double>(length),
              c.rate / 2000.0);
  const double hz = 1193182.0 / c.divisor;
  // Leaves out 5 ms at each end, so the edges do not disturb the count of crossings. Divisor 1492
  // gives about 799.7 Hz; a tolerance of 0.0002 allows 0.16 Hz.
  EXPECT_NEAR(zeroCrossingHz(samples, c.rate, bursts[0].start + c.rate / 200,
                             bursts[0].end - c.rate / 200),
              hz, hz * c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Divisors, Pitch,
    ::testing::Values(PitchCase{1492, 144, 48000, 0.005}, PitchCase{1492, 144, 44100, 0.005},
                      PitchCase{1492, 5826, 48000, 0.0002},  // ten seconds: no drift
                      PitchCase{2711, 583, 48000, 0.001},    // 440 Hz
                      PitchCase{298, 583, 44100, 0.001},     // 4 kHz
                      PitchCase{11931, 583, 48000, 0.001}));  // 100 Hz: many harmonics

TEST(ToneMixer, TheSpeakersInaudibleOnIsSilent) {
  for (int rate : {44100, 48000, 96000}) {
    const ScheduledTone tone{{console::lowestDivisor, 144, 0}, 0};
    const std::vector<float> samples = renderTones(std::span(&tone, 1), rate, rate);
    EXPECT_EQ(peakIn(samples, 0, rate), 0.0f) << rate;
  }
}

TEST(ToneMixer, BlockSizeDoesNotChangeTheSamples) {
  const BeepRender beep = renderBeepTwo(7'000'000, 48000);
  for (std::size_t block : {1u, 63u, 480u, 4096u}) {
    ToneMixer mixer(48000);
    for (const ScheduledTone& t : beep.tones) {
      ASSERT_TRUE(mixer.add({samplesOfNanos(t.startsAt, 48000),
                             samplesOfFastTicks(t.entry.lengthFastTicks, 48000), t.entry.divisor}));
    }
    std::vector<float> out(beep.samples.size());
    int ended = 0;
    for (std::size_t at = 0; at < out.size(); at += block) {
      const std::size_t n = std::min(block, out.size() - at);
      // The position carries on from block to block, and the last block may be shorter. The
      // comparison below is exact, so no sample may depend on where a block begins.
      ended += mixer.render(std::span(out).subspan(at, n), static_cast<std::int64_t>(at));
    }
    EXPECT_EQ(out, beep.samples) << block;
    EXPECT_EQ(ended, 2) << block;
  }
}

TEST(ToneMixer, RefusesTonesBeyondItsCapacity) {
  ToneMixer mixer(48000);
  for (std::size_t i = 0; i < ToneMixer::capacity; ++i) {
    // Starts lie 1000 samples apart, so rendering samples 0 to 999 ends just the first tone. A
    // full mixer refuses until render frees a place.
    ASSERT_TRUE(mixer.add({static_cast<std::int64_t>(i) * 1000, 100, 1492}));
  }
  EXPECT_FALSE(mixer.add({0, 100, 1492}));
  std::vector<float> out(1000);
  EXPECT_EQ(mixer.render(out, 0), 1);  // the first has ended and made room
  EXPECT_TRUE(mixer.add({5000, 100, 1492}));
}

}  // namespace
}  // namespace polity::sound
