// SPDX-License-Identifier: MIT
#pragma once
// The tones of a queue rendered offline, as the player would sound them.

#include <cstdint>
#include <span>
#include <vector>

#include "host/terminal/sound/scheduled_tone.h"

namespace polity::sound::testing {

// `sampleCount` mono samples at `sampleRate`; sample 0 is time 0 of the tones' start times.
// Each tone sounds for its length; its silence, like the gap to the next start, is silent.
std::vector<float> renderTones(std::span<const ScheduledTone> tones, int sampleRate,
                               std::int64_t sampleCount);

}  // namespace polity::sound::testing
