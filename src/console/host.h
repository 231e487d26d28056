// SPDX-License-Identifier: MIT
#pragma once
// The one interface through which the console reaches the world.

#include <cstdint>
#include <optional>

#include "console/screen_model.h"

namespace polity::console {

using Nanos = std::int64_t;  // monotonic nanoseconds

struct Key {
  enum class Kind { character, backspace, left, escape, enter };
  Kind kind = Kind::character;
  char character = 0;  // 32..126 when kind is character

  static Key printable(char c) { return Key{Kind::character, c}; }
  static Key of(Kind kind) { return Key{kind, 0}; }
  bool operator==(const Key&) const = default;
};

struct TimeOfDay {
  int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
};

// One entry of the tone queue, in timer units: divisor of the 1193182 Hz clock,
// and lengths in fast ticks (2048 timer clocks, about 1.716 ms).
struct ToneEntry {
  std::uint16_t divisor = 0;
  std::uint32_t lengthFastTicks = 0;
  std::uint16_t silenceFastTicks = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  // Shows the grid as it now stands; the cursor mark at the screen's cursor when visible.
  // Called before every wait and at the end of the program.
  virtual void present(const Screen& screen, bool cursorVisible) = 0;
  // Blocks for the next key press. Returns nothing when woken without a key
  // (the break flag was raised, input ended, or a spurious wake-up); the caller tests
  // the break flag and asks again.
  virtual std::optional<Key> waitKey() = 0;
  // Sleeps until the monotonic clock reaches `deadline`.
  virtual void sleepUntil(Nanos deadline) = 0;
  virtual Nanos monotonicNow() = 0;
  virtual TimeOfDay timeOfDay() = 0;
  // A tone of the queue starts sounding at `startsAt` (monotonic); the host plays it as it can.
  virtual void startTone(const ToneEntry& tone, Nanos startsAt) = 0;
  // Tests and clears the break flag (Ctrl+Break, or an end of input or signal the host maps to it).
  virtual bool takeBreak() = 0;
  // Throws away keys typed ahead.
  virtual void dropTypedAhead() = 0;
};

}  // namespace polity::console
