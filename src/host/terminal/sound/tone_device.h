#pragma once
// What the terminal host's tone output needs of a sound device once it is open: the
// ALSA player in the program, a stand-in in tests.

#include <string>

#include "console/host.h"

namespace polity::sound {

class ToneDevice {
 public:
  virtual ~ToneDevice() = default;
  // Schedules a tone to start at `startsAt` (CLOCK_MONOTONIC nanoseconds); returns at once.
  // False once the device has failed; every later call is false too.
  virtual bool play(const console::ToneEntry& tone, console::Nanos startsAt) = 0;
  // Waits until every tone given so far has sounded (or the device has failed).
  virtual void drain() = 0;
  // Closes the device. Returns one line worth showing once the terminal is restored, or "".
  virtual std::string close() = 0;
};

}  // namespace polity::sound
