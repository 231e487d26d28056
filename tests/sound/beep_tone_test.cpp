// SPDX-License-Identifier: MIT
// beep(2) as the console schedules it, rendered and measured from the samples.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "console/tone_queue.h"
#include "host/terminal/sound/tone_mixer.h"
#include "sound/beep_tones.h"
#include "sound/tone_measure.h"

namespace polity::sound {
namespace {

using namespace testing;

constexpr int rate = 48000;
constexpr double beepHz = static_cast<double>(console::timerClockHz) / console::beepTone.divisor;
constexpr double beepMillis =  // 247.18
    console::beepTone.lengthFastTicks * console::fastTickDivisor * 1000.0 / console::timerClockHz;

class BeepTwo : public ::testing::TestWithParam<console::Nanos> {};

TEST_P(BeepTwo, SoundsTwoTimerPitchTonesAtTheConsolesTimes) {
  const BeepRender beep = renderBeepTwo(GetParam(), rate);
  const std::vector<Burst> bursts = findBursts(beep.samples, rate);
  ASSERT_EQ(bursts.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const Burst& b = bursts[i];
    EXPECT_NEAR(millis(b.start, rate), millis(beep.starts[i], rate), 0.2) << i;
    EXPECT_NEAR(millis(b.end - b.start, rate), beepMillis, 0.5) << i;
    const std::int64_t settle = rate / 200;  // 5 ms clear of the edges
    EXPECT_NEAR(zeroCrossingHz(beep.samples, rate, b.start + settle, b.end - settle), beepHz,
                beepHz * 0.005)
        << i;
  }
  const double apart = millis(bursts[1].start - bursts[0].start, rate);
  EXPECT_NEAR(apart, millis(beep.starts[1] - beep.starts[0], rate), 0.2);
  EXPECT_GE(apart, 384.0);
  EXPECT_LE(apart, 439.5);

  // Nothing outside the tones and their edges: before, between and after.
  const std::int64_t edge = ToneMixer(rate).edgeSamples();
  const auto size = static_cast<std::int64_t>(beep.samples.size());
  EXPECT_EQ(peakIn(beep.samples, 0, bursts[0].start - edge), 0.0f);
  EXPECT_EQ(peakIn(beep.samples, bursts[0].end + edge, bursts[1].start - edge), 0.0f);
  EXPECT_EQ(peakIn(beep.samples, bursts[1].end + edge, size), 0.0f);
  EXPECT_GT(size - (bursts[1].end + edge), rate / 10);  // and there is an "after" to look at
}

// Phases within a clock tick at which beep(2) is called: the start gap varies from 7 to 8 ticks.
INSTANTIATE_TEST_SUITE_P(TickPhases, BeepTwo,
                         ::testing::Values(0, 1'000'000, 13'700'000, 27'400'000, 41'100'000,
                                           54'000'000));

TEST(BeepTone, LevelIsModerateAndEdgesDoNotClick) {
  const BeepRender beep = renderBeepTwo(0, rate);
  const std::vector<Burst> bursts = findBursts(beep.samples, rate);
  ASSERT_EQ(bursts.size(), 2u);
  const float peak = peakIn(beep.samples, 0, static_cast<std::int64_t>(beep.samples.size()));
  EXPECT_GT(peak, 0.1f);
  EXPECT_LT(peak, 0.27f);  // about -12 dBFS, well clear of full scale

  // The first and last half millisecond of each 2 ms edge stay low: a hard switch
  // would jump to full level at once.
  const std::int64_t quarter = ToneMixer(rate).edgeSamples() / 4;
  const std::int64_t half = ToneMixer(rate).edgeSamples() / 2;
  for (const Burst& b : bursts) {
    const float onset = peakIn(beep.samples, b.start - half, b.start - half + quarter);
    const float release = peakIn(beep.samples, b.end + half - quarter, b.end + half);
    EXPECT_LT(onset, 0.2f * peak);
    EXPECT_LT(release, 0.2f * peak);
    EXPECT_GT(peakIn(beep.samples, b.start + half, b.start + 2 * half), 0.9f * peak);
  }
}

TEST(BeepTone, NothingAboveTheAudibleBandAliasesIn) {
  const BeepRender beep = renderBeepTwo(0, rate);
  const std::vector<Burst> bursts = findBursts(beep.samples, rate);
  ASSERT_FALSE(bursts.empty());
  const std::int64_t from = bursts[0].start + rate / 100, to = bursts[0].end - rate / 100;
  // A naive square wave folds its 31st harmonic (24.79 kHz) to 23.21 kHz at about -30 dB;
  // its 61st folds to 781.7 Hz, next to the fundamental.
  for (double hz : {20500.0, 21610.0, 22000.0, 23209.3, 23500.0}) {
    EXPECT_LT(relativePower(beep.samples, rate, from, to, hz, beepHz), 1e-6) << hz;
  }
  EXPECT_LT(relativePower(beep.samples, rate, from, to, 781.7, beepHz), 1e-4);
  // The odd harmonics a square wave has are there.
  EXPECT_NEAR(relativePower(beep.samples, rate, from, to, 3 * beepHz, beepHz), 1.0 / 9, 0.01);
}

}  // namespace
}  // namespace polity::sound
