// SPDX-License-Identifier: MIT
// How long a queue entry sounds and holds the queue, the one conversion every host uses.
#include <gtest/gtest.h>

#include "console/tone_queue.h"

namespace polity::console {
namespace {

struct LengthCase {
  ToneEntry entry;
  Nanos tone;  // the tone alone
  Nanos held;  // tone, then silence
};

// Fast ticks of 2048 clocks of 1193182 Hz, as exact fractions rounded up to the
// nanosecond: 144 ticks = 294912 clocks = 247.1643... ms; one tick = 1.7164... ms.
TEST(ToneLength, ToneAloneAndWithItsSilence) {
  const LengthCase cases[] = {
      {beepTone, 247'164'306, 247'164'306},
      {{1492, 1, 0}, 1'716'419, 1'716'419},
      {{1492, 1, 3}, 1'716'419, 6'865'676},
      {{36, 0, 7}, 0, 12'014'932},
      {{0, 0, 0}, 0, 0},
      {{1492, 4'000'000'000u, 65535}, 6'865'675'144'278'074, 6'865'787'629'783'219},
  };
  for (const LengthCase& c : cases) {
    EXPECT_EQ(toneNanos(c.entry), c.tone) << c.entry.lengthFastTicks << "+" << c.entry.silenceFastTicks;
    EXPECT_EQ(entryNanos(c.entry), c.held) << c.entry.lengthFastTicks << "+" << c.entry.silenceFastTicks;
  }
}

}  // namespace
}  // namespace polity::console
