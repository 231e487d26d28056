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
  while (!waitingStarts_.empty() && waitingStarts_.front() <= now) waitingStarts_.pop_front();
}

// The start times are in order (each entry starts where the one before it ends), so
// 32 or more are still waiting exactly when the 32nd from the end has not started.
Nanos ToneQueue::roomAt(Nanos now) const {
  if (waitingStarts_.size() < capacity) return now;
  const Nanos oldestOfLast = waitingStarts_[waitingStarts_.size() - capacity];
  return oldestOfLast > now ? oldestOfLast : now;
}

Nanos ToneQueue::add(ToneEntry entry, Nanos now) {
  forgetStarted(now);
  const Nanos start = std::max(now, quietAt_);
  quietAt_ = start + entryNanos(entry);
  if (start > now) waitingStarts_.push_back(start);
  return start;
}

}  // namespace polity::console
