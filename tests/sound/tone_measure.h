// SPDX-License-Identifier: MIT
#pragma once
// Measures tones from rendered samples alone, the way one would read a recording.

#include <cstdint>
#include <span>
#include <vector>

namespace polity::sound::testing {

// A stretch where the signal stays at or above half its typical level, in samples
// (end exclusive). Dips shorter than 2 ms, such as zero crossings, do not split a burst.
struct Burst {
  std::int64_t start = 0;
  std::int64_t end = 0;
};

std::vector<Burst> findBursts(std::span<const float> samples, int sampleRate);
// Frequency from the rising zero crossings (interpolated) within [from, to).
double zeroCrossingHz(std::span<const float> samples, int sampleRate, std::int64_t from,
                      std::int64_t to);
// Largest |sample| within [from, to).
float peakIn(std::span<const float> samples, std::int64_t from, std::int64_t to);
// Ratio of the power at `hz` to the power at `referenceHz` within [from, to) (Hann window).
double relativePower(std::span<const float> samples, int sampleRate, std::int64_t from,
                     std::int64_t to, double hz, double referenceHz);

inline double millis(std::int64_t samples, int sampleRate) {
  return 1000.0 * static_cast<double>(samples) / sampleRate;
}

}  // namespace polity::sound::testing
