// SPDX-License-Identifier: MIT
#pragma once
// A host held in memory: a virtual clock that moves only when the console waits, and a
// record of what was shown and sounded. It holds no keys: input ends at the first key
// wait, as a hang-up ends it. Tests script keys on top of it (tests/support/scripted_host.h).

#include <vector>

#include "console/host.h"

namespace polity::memory {

using console::Key;
using console::Nanos;

class MemoryHost : public console::Host {
 public:
  struct Input {
    enum class Kind { key, ctrlBreak };
    Kind kind = Kind::key;
    Key key;
  };
  struct Tone {
    console::ToneEntry entry;
    Nanos startsAt;
  };

  MemoryHost();

  void setTimeOfDay(int hours, int minutes, int seconds);
  void advance(Nanos by) { now_ += by; }

  // Record
  const std::vector<Tone>& tones() const { return tones_; }
  int presents() const { return presents_; }
  bool cursorShown() const { return cursorShown_; }
  // The screen as last presented: what the player sees.
  const console::Screen& shown() const { return shown_; }
  bool endOfInputReached() const { return endOfInput_; }

  // Host
  void present(const console::Screen& screen, bool cursorVisible) override;
  std::optional<Key> waitKey() override;
  void sleepUntil(Nanos deadline) override;
  Nanos monotonicNow() override { return now_; }
  console::TimeOfDay timeOfDay() override;
  void startTone(const console::ToneEntry& tone, Nanos startsAt) override;
  bool takeBreak() override;
  void dropTypedAhead() override {}

 protected:
  // The next key or Ctrl+Break; none when input has ended.
  virtual std::optional<Input> nextInput() { return std::nullopt; }

 private:
  std::vector<Tone> tones_;
  Nanos now_;
  Nanos clockOrigin_ = 0;  // monotonic time at which the time of day was set
  int secondsOfDayAtOrigin_ = 0;
  bool breakFlag_ = false;
  bool endOfInput_ = false;
  bool cursorShown_ = false;
  int presents_ = 0;
  console::Screen shown_;
};

}  // namespace polity::memory
