// SPDX-License-Identifier: MIT
#include "sound/tone_measure.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace polity::sound::testing {

std::vector<Burst> findBursts(std::span<const float> samples, int sampleRate) {
  const float peak = peakIn(samples, 0, static_cast<std::int64_t>(samples.size()));
  std::vector<float> loud;
  for (float s : samples) {
    // Only samples above a tenth of the peak count towards the typical level, so long silences do
    // not pull the median down. In an all-zero signal none qualify, and the result is empty.
    if (std::fabs(s) > 0.1f * peak) loud.push_back(std::fabs(s));
  }
  if (loud.empty()) return {};
  std::nth_element(loud.begin(), loud.begin() + static_cast<std::ptrdiff_t>(loud.size() / 2),
                   loud.end());
  const float threshold = 0.5f * loud[loud.size() / 2];
  const std::int64_t bridge = sampleRate / 500;  // 2 ms

  std::vector<Burst> bursts;
  for (std::int64_t i = 0; i < static_cast<std::int64_t>(samples.size()); ++i) {
    if (std::fabs(samples[static_cast<std::size_t>(i)]) < threshold) continue;
    // Since end is exclusive, the difference is the number of quiet samples in between. At 48000
    // Hz the bridge is 96, so 95 quiet samples are joined over and 96 start a new burst.
    if (!bursts.empty() && i - bursts.back().end < bridge) {
      bursts.back().end = i + 1;
    } else {
      bursts.push_back({i, i + 1});
    }
  }
  return bursts;
}

double zeroCrossingHz(std::span<const float> samples, int sampleRate, std::int64_t from,
                      std::int64_t to) {
  double first = -1, last = -1;
  int crossings = 0;
  for (std::int64_t i = std::max<std::int64_t>(from, 1); i < to; ++i) {
    const double a = samples[static_cast<std::size_t>(i - 1)];
    const double b = samples[static_cast<std::size_t>(i)];
    if (a < 0 && b >= 0) {
      // A straight line between the two samples places the crossing: a = -0.1 and b = 0.3 put it
      // 0.25 of a sample after i - 1.
      const double at = static_cast<double>(i - 1) + a / (a - b);
      if (crossings == 0) first = at;
      last = at;
      ++crossings;
    }
  }
  if (crossings < 2) return 0;
  // The crossings bound one period fewer than their number: three of them spread over 120 samples
  // at 48000 Hz make 2 * 48000 / 120 = 800 Hz.
  return (crossings - 1) * sampleRate / (last - first);
}

float peakIn(std::span<const float> samples, std::int64_t from, std::int64_t to) {
  float peak = 0;
  // The range is clipped to the samples, so callers may pass bounds beyond either end; an empty
  // range gives 0.
  for (std::int64_t i = std::max<std::int64_t>(from, 0);
       i < std::min<std::int64_t>(to, static_cast<std::int64_t>(samples.size())); ++i) {
    peak = std::max(peak, std::fabs(samples[static_cast<std::size_t>(i)]));
  }
  return peak;
}

namespace {

double powerAt(std::span<const float> samples, int sampleRate, std::int64_t from, std::int64_t to,
               double hz) {
  std::complex<double> sum = 0;
  const double n = static_cast<double>(to - from);
  for (std::int64_t i = from; i < to; ++i) {
    const double k = static_cast<double>(i - from);
    // The window fades both ends of the range to nothing, which keeps a strong tone cut off
    // mid-period from leaking into the faint frequencies being measured.
    const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * k / n);
    // Correlating with a single rotating phasor lets hz be any frequency, not just a whole number
    // of cycles in the range. The bounds are not clipped here, so they must lie within the
    // samples.
    sum += static_cast<double>(samples[static_cast<std::size_t>(i)]) * window *
           std::polar(1.0, -2 * std::numbers::pi * hz * k / sampleRate);
  }
  return std::norm(sum);
}

}  // namespace

double relativePower(std::span<const float> samples, int sampleRate, std::int64_t from,
                     std::int64_t to, double hz, double referenceHz) {
  // The sums are not normalised, because range length and window gain cancel in the ratio. It
  // compares power, so a third of the amplitude reads as 1/9.
  return powerAt(samples, sampleRate, from, to, hz) /
         powerAt(samples, sampleRate, from, to, referenceHz);
}

}  // namespace polity::sound::testing
