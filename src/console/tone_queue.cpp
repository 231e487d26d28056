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

void ToneQueue::forgetStarted(Nanos now) {
  while (!waitingStarts_.empty() && waitingStarts_.front() <= now) waitingStarts_.pop_front();
}

Nanos ToneQueue::roomAt(Nanos now) const {
  auto waiting = std::count_if(waitingStarts_.begin(), waitingStarts_.end(),
                               [now](Nanos start) { return start > now; });
  if (static_cast<std::size_t>(waiting) < capacity) return now;
  return waitingStarts_[waitingStarts_.size() - capacity];
}

Nanos ToneQueue::add(ToneEntry entry, Nanos now) {
  forgetStarted(now);
  const Nanos start = std::max(now, quietAt_);
  const std::int64_t fastTicks =
      static_cast<std::int64_t>(entry.lengthFastTicks) + entry.silenceFastTicks;
  quietAt_ = start + timerClocksToNanos(fastTicks * fastTickDivisor);
  if (start > now) waitingStarts_.push_back(start);
  return start;
}

}  // namespace polity::console
