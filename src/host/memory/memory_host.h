#pragma once
// A host held in memory: scripted keys, a virtual clock that moves only when the
// console waits, and a record of what was shown and sounded. Used by tests and benchmarks.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "console/host.h"

namespace polity::memory {

using console::Key;
using console::Nanos;

class MemoryHost final : public console::Host {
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

  // Script
  void type(std::string_view text);  // printable characters; '\r' or '\n' is Enter
  void press(Key key);
  void pressBreak();
  void setTimeOfDay(int hours, int minutes, int seconds);
  void advance(Nanos by) { now_ += by; }
  // Called at the start of every line read (the first key wait after an Enter).
  std::function<void(const console::Screen&)> onReadStart;

  // Record
  const std::vector<Tone>& tones() const { return tones_; }
  int presents() const { return presents_; }
  bool cursorShown() const { return cursorShown_; }
  // The screen as last presented: what the player sees.
  const console::Screen& shown() const { return shown_; }
  bool endOfInputReached() const { return endOfInput_; }
  std::size_t keysLeft() const { return input_.size(); }

  // Host
  void present(const console::Screen& screen, bool cursorVisible) override;
  std::optional<Key> waitKey() override;
  void sleepUntil(Nanos deadline) override;
  Nanos monotonicNow() override { return now_; }
  console::TimeOfDay timeOfDay() override;
  void startTone(const console::ToneEntry& tone, Nanos startsAt) override;
  bool takeBreak() override;
  void dropTypedAhead() override { input_.clear(); }

 private:
  std::deque<Input> input_;
  std::vector<Tone> tones_;
  Nanos now_;
  Nanos clockOrigin_ = 0;  // monotonic time at which the time of day was set
  int secondsOfDayAtOrigin_ = 0;
  bool breakFlag_ = false;
  bool endOfInput_ = false;
  bool readStarting_ = true;
  bool cursorShown_ = false;
  int presents_ = 0;
  console::Screen shown_;
};

}  // namespace polity::memory
