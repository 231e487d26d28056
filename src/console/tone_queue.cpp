// SPDX-License-Identifier: MIT
#include "console/tone_queue.h"

#include <algorithm>

namespace polity::console {

namespace {
constexpr std::int64_t nanosPerSecond = 1'000'000'000;
}

// Split into whole seconds of the timer clock and a remainder so nothing overflows.
Nanos timerClocksToNanos(std::int64_t count) {
  const std::int64_t seconds = count / timerClockHz;
  const std::int64_t rest = count % timerClockHz;
  return seconds * nanosPerSecond + (rest * nanosPerSecond + timerClockHz - 1) / timerClockHz;
}

std::int64_t tickCountAt(Nanos t) {
  const std::int64_t seconds = t / nanosPerSecond;
  const std::int64_t rest = t % nanosPerSecond;
  const std::int64_t clocks = seconds * timerClockHz + rest * timerClockHz / nanosPerSecond;
  return clocks / normalTickDivisor;
}

Nanos tickStart(std::int64_t tick) { return timerClocksToNanos(tick * normalTickDivisor); }

Nanos toneNanos(const ToneEntry& entry) {
  return timerClocksToNanos(static_cast<std::int64_t>(entry.lengthFastTicks) * fastTickDivisor);
}

Nanos entryNanos(const ToneEntry& entry) {
  const std::int64_t fastTicks = static_cast<std::int64_t>(entry.lengthFastTicks) + entry.silenceFastTicks;
  return timerClocksToNanos(fastTicks * fastTickDivisor);
}

void ToneQueue::forgetStarted(Nanos now) {
  while (waiting_ > 0 && waitingStarts_[oldest_] <= now) {
    oldest_ = (oldest_ + 1) % capacity;
    --waiting_;
  }
}

// The start times are in order (each entry starts where the one before it ends), so
// 32 are still waiting exactly when the oldest kept has not started.
Nanos ToneQueue::roomAt(Nanos now) const {
  if (waiting_ < capacity) return now;
  return std::max(now, waitingStarts_[oldest_]);
}

Nanos ToneQueue::add(ToneEntry entry, Nanos now) {
  forgetStarted(now);
  const Nanos start = std::max(now, quietAt_);
  quietAt_ = start + entryNanos(entry);
  if (start > now) {
    // With room waited for, at most 31 are still waiting here. A caller that did not
    // wait pushes out the oldest, which roomAt would never look at again.
    if (waiting_ == capacity) {
      oldest_ = (oldest_ + 1) % capacity;
      --waiting_;
    }
    waitingStarts_[(oldest_ + waiting_) % capacity] = start;
    ++waiting_;
  }
  return start;
}

}  // namespace polity::console
