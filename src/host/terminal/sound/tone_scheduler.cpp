// SPDX-License-Identifier: MIT
#include "host/terminal/sound/tone_scheduler.h"

#include <algorithm>

namespace polity::sound {

bool ToneScheduler::place(const ScheduledTone& tone, console::Nanos bufferAt) {
  const int rate = mixer_.sampleRate();
  const std::int64_t due = position_ + samplesOfNanos(tone.startsAt - bufferAt, rate);
  // The fade-in starts half an edge before the tone; any earlier would fall in buffers already
  // rendered and cut it off. With 96-sample edges, a late tone at position 48,000 starts at
  // 48,048.
  const std::int64_t earliest = position_ + mixer_.edgeSamples() / 2;
  ToneSegment segment{std::max({due, earliest, queueFreeAt_}),
                      samplesOfFastTicks(tone.entry.lengthFastTicks, rate), tone.entry.divisor};
  // A refused tone leaves the queue times untouched.
  if (!mixer_.add(segment)) return false;
  queueFreeAt_ = segment.start + segment.length + samplesOfFastTicks(tone.entry.silenceFastTicks, rate);
  quietFrom_ = std::max(quietFrom_, mixer_.tailOf(segment));
  return true;
}

int ToneScheduler::render(std::span<float> out) {
  const int ended = mixer_.render(out, position_);
  // Advances even through silence, keeping sample indexes in step with the stream.
  position_ += static_cast<std::int64_t>(out.size());
  return ended;
}

}  // namespace polity::sound
