// SPDX-License-Identifier: MIT
#pragma once
// Turns tones scheduled by the monotonic clock into samples of a running output stream.
// Owned by the player's thread; allocation-free.

#include <cstdint>
#include <span>

#include "host/terminal/sound/scheduled_tone.h"
#include "host/terminal/sound/tone_mixer.h"

namespace polity::sound {

class ToneScheduler {
 public:
  explicit ToneScheduler(int sampleRate) : mixer_(sampleRate) {}

  // Places `tone` on the stream, whose next buffer starts sounding at monotonic time `bufferAt`.
  // A tone due earlier (the device's latency makes every tone a little late) starts as soon as
  // its fade-in fits, keeping its full length; no tone starts before the one before it, with
  // its silence, is over. False when too many tones are waiting.
  bool place(const ScheduledTone& tone, console::Nanos bufferAt);
  // Renders the next buffer; returns how many tones ended within it.
  int render(std::span<float> out);

  // Sample index of the next buffer.
  std::int64_t position() const { return position_; }
  // Sample (exclusive) after which nothing placed so far sounds.
  std::int64_t quietFrom() const { return quietFrom_; }
  int sampleRate() const { return mixer_.sampleRate(); }

 private:
  ToneMixer mixer_;
  std::int64_t position_ = 0;
  std::int64_t queueFreeAt_ = 0;  // end of the last placed tone and its silence
  std::int64_t quietFrom_ = 0;
};

}  // namespace polity::sound
