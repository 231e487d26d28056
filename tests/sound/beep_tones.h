// SPDX-License-Identifier: MIT
#pragma once
// beep(2) run on the in-memory host, its tones rendered from just before the first start.

#include <array>
#include <cstdint>
#include <vector>

#include "console/host.h"
#include "host/terminal/sound/scheduled_tone.h"

namespace polity::sound::testing {

struct BeepRender {
  std::vector<ScheduledTone> tones;  // start times relative to the render's sample 0
  std::array<std::int64_t, 2> starts{};  // the tones' start samples
  std::vector<float> samples;
};

// `phase`: how far into a clock tick the console is when beep(2) is called.
BeepRender renderBeepTwo(console::Nanos phase, int sampleRate);

}  // namespace polity::sound::testing
