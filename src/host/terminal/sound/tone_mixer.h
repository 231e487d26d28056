// SPDX-License-Identifier: MIT
#pragma once
// Sample-domain tone synthesis: band-limited square waves at the timer's pitches,
// with raised-cosine edges so a tone neither clicks on nor off.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace polity::sound {

// Square-wave amplitude. The band-limited wave overshoots it by about 18 %,
// which puts the peak near -12 dBFS.
inline constexpr double toneLevel = 0.21;
// Each edge is a raised cosine this long, centred on the tone's start and end,
// so the tone is at half level exactly at its nominal start and end.
inline constexpr double edgeSeconds = 0.002;
// Harmonics above this are left out; a pitch above it is silent, as the
// speaker's inaudible "on" (divisor 36, 33 kHz) was.
inline constexpr double highestHarmonicHz = 20000.0;

// A tone in samples of the output stream.
struct ToneSegment {
  std::int64_t start = 0;
  std::int64_t length = 0;
  std::uint16_t divisor = 0;
};

// Samples covering `fastTicks` fast ticks at `sampleRate`, rounded to nearest.
std::int64_t samplesOfFastTicks(std::int64_t fastTicks, int sampleRate);
// The sample at `nanos` after the stream origin, rounded to nearest.
std::int64_t samplesOfNanos(std::int64_t nanos, int sampleRate);

// Mixes the tones it holds into buffers rendered in order. Allocation-free, for the player's thread.
class ToneMixer {
 public:
  static constexpr std::size_t capacity = 64;

  explicit ToneMixer(int sampleRate);

  // False when `capacity` tones are already held.
  bool add(const ToneSegment& segment);
  // Writes the samples from `firstSample` on; returns how many tones ended within them
  // (and were dropped).
  int render(std::span<float> out, std::int64_t firstSample);

  int sampleRate() const { return sampleRate_; }
  // Samples of one edge; half of it lies before a tone's start and half after its end.
  std::int64_t edgeSamples() const { return edge_; }
  // Last sample (exclusive) touched by `segment`.
  std::int64_t tailOf(const ToneSegment& segment) const;

 private:
  struct Voice {
    ToneSegment segment;
    std::int64_t period = 0;  // divisor × sample rate: one cycle in units of timer clocks per second
    int harmonics = 0;        // odd harmonics below the cut-off
  };

  void mix(const Voice& voice, std::span<float> out, std::int64_t firstSample) const;
  double envelope(const ToneSegment& segment, std::int64_t sample) const;

  int sampleRate_;
  std::int64_t edge_;
  std::array<Voice, capacity> voices_{};
  std::size_t count_ = 0;
};

}  // namespace polity::sound
