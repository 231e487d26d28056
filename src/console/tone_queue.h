// SPDX-License-Identifier: MIT
#pragma once
// The tone queue as the fast-tick handler drains it, kept as a timeline: each entry
// starts when the one before it (tone and silence) is over, or at once when the speaker is idle.

#include <array>
#include <cstddef>

#include "console/host.h"

namespace polity::console {

inline constexpr std::int64_t timerClockHz = 1193182;
inline constexpr std::int64_t normalTickDivisor = 65536;  // about 18.2065 ticks a second
inline constexpr std::int64_t fastTickDivisor = 2048;     // 32 times faster
inline constexpr std::uint16_t lowestDivisor = 36;

inline constexpr ToneEntry beepTone{1492, 144, 0};

// Time of `count` timer clocks, in nanoseconds, rounded up.
Nanos timerClocksToNanos(std::int64_t count);
// How long an entry holds the speaker: its tone, then its silence, before the next entry
// starts. `toneNanos` is the tone alone. Both rounded up to the nanosecond.
Nanos toneNanos(const ToneEntry& entry);
Nanos entryNanos(const ToneEntry& entry);
// The system tick count (18.2065 Hz) at monotonic time `t`, and the time that tick begins.
std::int64_t tickCountAt(Nanos t);
Nanos tickStart(std::int64_t tick);

class ToneQueue {
 public:
  static constexpr std::size_t capacity = 32;

  // Time from which another entry can be added: `now`, or when the oldest waiting
  // entry is taken if 32 are waiting.
  Nanos roomAt(Nanos now) const;
  // Adds an entry (the caller has waited for room); returns when it starts to sound.
  Nanos add(ToneEntry entry, Nanos now);
  // When the speaker falls idle: the end of the last entry's tone and silence.
  Nanos quietAt() const { return quietAt_; }

 private:
  void forgetStarted(Nanos now);

  // Start times of entries not yet taken, oldest first, in a ring of `capacity`.
  std::array<Nanos, capacity> waitingStarts_{};
  std::size_t oldest_ = 0;
  std::size_t waiting_ = 0;
  Nanos quietAt_ = 0;
};

}  // namespace polity::console
