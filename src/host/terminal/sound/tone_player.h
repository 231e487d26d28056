#pragma once
// The game's own tone through the sound device, for the terminal host.

#include <memory>
#include <string>

#include "console/host.h"
#include "host/terminal/sound/tone_device.h"

namespace polity::sound {

// Whether this build can play tones at all (it was built with ALSA's header; the
// library itself is loaded when a device is first opened).
bool toneAvailable();

class TonePlayer final : public ToneDevice {
 public:
  // Opens the default output device; its stream runs only while tones are due (and a
  // short hold after them). nullptr, with the reason in `whyNot`, when none opens (the
  // library missing included). Writes nothing to the terminal: from the first library call
  // until close(), fd 2 is pointed away from it. May block without limit inside the sound
  // library (a plug-in waiting on its server): call it off the game's thread.
  static std::unique_ptr<TonePlayer> open(std::string& whyNot);
  ~TonePlayer() override;
  TonePlayer(const TonePlayer&) = delete;
  TonePlayer& operator=(const TonePlayer&) = delete;

  // Schedules a tone to start at `startsAt` (CLOCK_MONOTONIC nanoseconds); returns at once.
  // False once the device has failed; every later call is false too.
  bool play(const console::ToneEntry& tone, console::Nanos startsAt) override;
  // Waits until every tone given so far has sounded (or the device has failed).
  void drain() override;
  // Stops the stream, closes the device and gives fd 2 back. Returns one line worth
  // showing once the terminal is restored (why the device failed), or "". The destructor
  // closes too, dropping the line.
  std::string close() override;

  struct Impl;

 private:
  explicit TonePlayer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace polity::sound
