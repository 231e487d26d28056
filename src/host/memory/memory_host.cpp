// SPDX-License-Identifier: MIT
#include "host/memory/memory_host.h"

#include <algorithm>
#include <utility>

namespace polity::memory {

namespace {
// Stands in for a real host with a virtual clock and recorded output. now_ is the one source of
// time: sleepUntil and advance move it, and timeOfDay works out the wall time from its distance to
// clockOrigin_. Key waits draw on nextInput, which a derived class can override.
constexpr Nanos second = 1'000'000'000;
// An arbitrary start well away from zero, so tick alignment is exercised.
constexpr Nanos startOfRun = 1'000 * second + 12'345'678;
}  // namespace

MemoryHost::MemoryHost() : now_(startOfRun), clockOrigin_(startOfRun) {}

void MemoryHost::setTimeOfDay(int hours, int minutes, int seconds) {
  clockOrigin_ = now_;
  secondsOfDayAtOrigin_ = (hours * 60 + minutes) * 60 + seconds;
}

console::TimeOfDay MemoryHost::timeOfDay() {
  const Nanos elapsed = now_ - clockOrigin_;
  const Nanos total = static_cast<Nanos>(secondsOfDayAtOrigin_) * second + elapsed;
  const Nanos day = 24 * 3600 * second;
  // Wraps at midnight: 86399 s plus 2 s elapsed gives 1 s. The added day keeps the result from
  // being negative if the clock was moved back before the origin.
  const Nanos inDay = ((total % day) + day) % day;
  const int s = static_cast<int>(inDay / second);
  return {s / 3600, s / 60 % 60, s % 60, static_cast<int>(inDay % second / (second / 100))};
}

void MemoryHost::present(const console::Screen& screen, bool cursorVisible) {
  ++presents_;
  cursorShown_ = cursorVisible;
  shown_ = screen;
}

std::optional<Key> MemoryHost::waitKey() {
  const std::optional<Input> next = nextInput();
  if (!next) {
    // End of input ends the program the way Ctrl+Break does.
    endOfInput_ = true;
    // Stays set until takeBreak reads and clears it, so one break is reported once.
    breakFlag_ = true;
    return std::nullopt;
  }
  if (next->kind == Input::Kind::ctrlBreak) {
    breakFlag_ = true;
    return std::nullopt;
  }
  return next->key;
}

// A deadline already past leaves the clock where it is.
void MemoryHost::sleepUntil(Nanos deadline) { now_ = std::max(now_, deadline); }

void MemoryHost::startTone(const console::ToneEntry& tone, Nanos startsAt) {
  tones_.push_back(Tone{tone, startsAt});
}

bool MemoryHost::takeBreak() { return std::exchange(breakFlag_, false); }

}  // namespace polity::memory
