// SPDX-License-Identifier: MIT
#include "host/terminal/sound/bell_sound.h"

#include <algorithm>

namespace polity::sound {

void BellSound::schedule(const console::ToneEntry&, Nanos startsAt) {
  // Inserting after equal times keeps the queue sorted and keeps duplicates, so two tones at one
  // time ring twice.
  starts_.insert(std::upper_bound(starts_.begin(), starts_.end(), startsAt), startsAt);
}

void BellSound::appendDue(Nanos now, std::string& out) {
  // With starts 100, 200 and 300, now = 200 appends two BELs and leaves 300.
  while (!starts_.empty() && starts_.front() <= now) {
    out += '\a';
    starts_.pop_front();
  }
}

std::optional<Nanos> BellSound::nextDue() const {
  if (starts_.empty()) return std::nullopt;
  return starts_.front();
}

}  // namespace polity::sound
