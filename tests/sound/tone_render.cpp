// SPDX-License-Identifier: MIT
#include "sound/tone_render.h"

#include <algorithm>

#include "host/terminal/sound/tone_mixer.h"

namespace polity::sound::testing {

// Renders each tone in a mixer of its own and adds the results, so the number of tones is not
// bound by the mixer's capacity.
std::vector<float> renderTones(std::span<const ScheduledTone> tones, int sampleRate,
                               std::int64_t sampleCount) {
  std::vector<float> samples(static_cast<std::size_t>(std::max<std::int64_t>(sampleCount, 0)));
  std::vector<float> one;
  // Tones add up, so each is rendered alone over the samples it touches and summed in.
  for (const ScheduledTone& tone : tones) {
    ToneMixer mixer(sampleRate);
    const ToneSegment segment{samplesOfNanos(tone.startsAt, sampleRate),
                              samplesOfFastTicks(tone.entry.lengthFastTicks, sampleRate),
                              tone.entry.divisor};
    mixer.add(segment);
    // The window starts edgeSamples before the tone; for a tone at time 0 that would be negative,
    // so it is cut to 0.
    const std::int64_t from = std::clamp<std::int64_t>(segment.start - mixer.edgeSamples(), 0,
                                                       sampleCount);
    // With from as the lower bound, a tone wholly past the end gives an empty window, never a
    // negative size.
    const std::int64_t to = std::clamp<std::int64_t>(mixer.tailOf(segment), from, sampleCount);
    one.resize(static_cast<std::size_t>(to - from));
    mixer.render(one, from);
    std::transform(one.begin(), one.end(), samples.begin() + from, samples.begin() + from,
                   [](float a, float b) { return a + b; });
  }
  return samples;
}

}  // namespace polity::sound::testing
