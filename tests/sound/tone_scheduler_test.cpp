// SPDX-License-Identifier: MIT
// Placing tones given by the monotonic clock on a stream that sounds a little later.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "console/tone_queue.h"
#include "host/terminal/sound/tone_scheduler.h"
#include "sound/tone_measure.h"

namespace polity::sound {
namespace {

using namespace testing;

constexpr int rate = 48000;
constexpr double beepMillis =
    console::beepTone.lengthFastTicks * console::fastTickDivisor * 1000.0 / console::timerClockHz;

struct Placed {
  console::ToneEntry entry;
  double dueMillis;  // relative to when the stream's first buffer sounds
};

struct PlaceCase {
  std::string name;
  std::vector<Placed> tones;
  std::vector<double> startMillis;  // where the bursts are heard
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class Placing : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Placing, TonesStartWhenDueOrAsSoonAsTheyCanInOrder) {
  const PlaceCase& c = GetParam();
  constexpr console::Nanos bufferAt = 5'000'000'000;
  ToneScheduler scheduler(rate);
  for (const Placed& p : c.tones) {
    ASSERT_TRUE(scheduler.place({p.entry, bufferAt + static_cast<console::Nanos>(p.dueMillis * 1e6)},
                                bufferAt));
  }
  std::vector<float> samples(rate * 2);
  int ended = 0;
  for (std::size_t at = 0; at < samples.size(); at += 480) {
    ended += scheduler.render(std::span(samples).subspan(at, 480));
  }
  EXPECT_EQ(ended, static_cast<int>(c.tones.size()));

  const std::vector<Burst> bursts = findBursts(samples, rate);
  ASSERT_EQ(bursts.size(), c.startMillis.size());
  for (std::size_t i = 0; i < bursts.size(); ++i) {
    EXPECT_NEAR(millis(bursts[i].start, rate), c.startMillis[i], 0.1) << i;
    EXPECT_NEAR(millis(bursts[i].end - bursts[i].start, rate), beepMillis, 0.1) << i;
  }
  EXPECT_NEAR(millis(scheduler.quietFrom(), rate), c.startMillis.back() + beepMillis + 1.0, 0.05);
}

const console::ToneEntry beep = console::beepTone;
// 20 fast ticks = 34.33 ms of silence
const console::ToneEntry beepThenRest{beep.divisor, beep.lengthFastTicks, 20};

INSTANTIATE_TEST_SUITE_P(
    Cases, Placing,
    ::testing::Values(
        PlaceCase{"OnTime", {{beep, 100}}, {100}},
        // Late by the device's latency: heard once its fade-in fits, whole.
        PlaceCase{"Late", {{beep, -30}}, {1}},
        PlaceCase{"TwoApart", {{beep, 0}, {beep, 411.9}}, {1, 411.9}},
        // The second was due when the first, had it been on time, would have finished
        // with its silence; it waits for the delayed first and its silence instead.
        PlaceCase{"LateFirstKeepsTheQueueOrder",
                  {{beepThenRest, -30}, {beep, -30 + beepMillis + 34.33}},
                  {1, 1 + beepMillis + 34.33}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace polity::sound
