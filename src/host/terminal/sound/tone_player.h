// SPDX-License-Identifier: MIT
#pragma once
// The player: the game's tones through the sound device, for the tone output. The ALSA
// player in the program, stand-ins in tests.

#include <memory>
#include <string>

#include "console/host.h"

namespace polity::sound {

class TonePlayer {
 public:
  virtual ~TonePlayer() = default;
  // Schedules a tone to start at `startsAt` (CLOCK_MONOTONIC nanoseconds); returns at once.
  // False once the device has failed; every later call is false too.
  virtual bool play(const console::ToneEntry& tone, console::Nanos startsAt) = 0;
  // Waits until every tone given so far has sounded (or the device has failed).
  virtual void drain() = 0;
  // Closes the device, within a short grace: a device that has stopped taking samples is
  // left open, its thread not waited for. Returns one line worth showing once the
  // terminal is restored (why the device failed), or "".
  virtual std::string close() = 0;
  // After close(): a thread was left inside the sound library (see SoundOutput::abandoned).
  virtual bool abandoned() const { return false; }
};

// Whether this build can play tones at all (it was built with ALSA's header; the
// library itself is loaded when a device is first opened).
bool toneAvailable();

// Opens the default output device; its stream runs only while tones are due (and a short
// hold after them). nullptr, with the reason in `whyNot`, when none opens (the library
// missing included). Writes nothing to the terminal: from the first library call until
// close(), fd 2 is pointed away from it. May block without limit inside the sound library
// (a plug-in waiting on its server): call it off the game's thread. Throws
// std::system_error when the player's thread cannot be started.
std::unique_ptr<TonePlayer> openTonePlayer(std::string& whyNot);

}  // namespace polity::sound
