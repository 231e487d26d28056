// SPDX-License-Identifier: MIT
#pragma once
// The bell: the terminal's BEL, sent by the host with its next write when a tone starts.

#include <deque>

#include "host/terminal/sound/sound_output.h"

namespace polity::sound {

// One BEL per tone, sent when the tone starts.
class BellSound final : public SoundOutput {
 public:
  void schedule(const console::ToneEntry& tone, Nanos startsAt) override;
  void appendDue(Nanos now, std::string& out) override;
  std::optional<Nanos> nextDue() const override;

 private:
  std::deque<Nanos> starts_;
};

}  // namespace polity::sound
