// SPDX-License-Identifier: MIT
#include "host/terminal/sound/tone_mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "console/tone_queue.h"

namespace polity::sound {
namespace {

constexpr std::int64_t nanosPerSecond = 1'000'000'000;

// C++ division truncates toward zero; this rounds down instead, so -7 / 2 gives -4 and
// scaleRounded's remainder stays non-negative for times before the origin.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Rounds a·rate/unit to nearest without overflow for any a a monotonic clock can give.
std::int64_t scaleRounded(std::int64_t a, std::int64_t rate, std::int64_t unit) {
  // Only the part below one unit is multiplied by the rate before dividing: at 48,000 Hz a direct
  // product of nanoseconds would overflow 64 bits after about 53 hours. 10,416 ns gives sample 0,
  // 10,417 ns sample 1.
  const std::int64_t whole = floorDiv(a, unit);
  const std::int64_t rest = a - whole * unit;  // 0 <= rest < unit
  return whole * rate + floorDiv(2 * rest * rate + unit, 2 * unit);
}

double raisedCosine(double x) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  return 0.5 - 0.5 * std::cos(std::numbers::pi * x);
}

int oddHarmonicsBelowCutOff(std::uint16_t divisor, int sampleRate) {
  if (divisor < console::lowestDivisor) return 0;
  const double fundamental = static_cast<double>(console::timerClockHz) / divisor;
  // The 0.45 keeps harmonics under half the sample rate, above which they would fold back as false
  // pitches: 44,100 Hz cuts at 19,845 Hz, 48,000 Hz at 20,000. A 1,000 Hz tone then keeps ten
  // harmonics, 1 to 19 kHz.
  const double cutOff = std::min(highestHarmonicHz, 0.45 * sampleRate);
  int count = 0;
  while ((2 * count + 1) * fundamental < cutOff) ++count;
  return count;
}

}  // namespace

std::int64_t samplesOfFastTicks(std::int64_t fastTicks, int sampleRate) {
  return scaleRounded(fastTicks * console::fastTickDivisor, sampleRate, console::timerClockHz);
}

std::int64_t samplesOfNanos(std::int64_t nanos, int sampleRate) {
  return scaleRounded(nanos, sampleRate, nanosPerSecond);
}

ToneMixer::ToneMixer(int sampleRate)
    : sampleRate_(sampleRate), edge_(std::llround(edgeSeconds * sampleRate)) {}

bool ToneMixer::add(const ToneSegment& segment) {
  if (count_ == capacity) return false;
  Voice& voice = voices_[count_++];
  voice.segment = segment;
  voice.period = static_cast<std::int64_t>(segment.divisor) * sampleRate_;
  voice.harmonics = oddHarmonicsBelowCutOff(segment.divisor, sampleRate_);
  return true;
}

std::int64_t ToneMixer::tailOf(const ToneSegment& segment) const {
  // An odd edge gives its spare sample to the fade-out: 45 splits into 22 before the start and 23
  // after the end.
  return segment.start + segment.length + (edge_ - edge_ / 2);
}

double ToneMixer::envelope(const ToneSegment& segment, std::int64_t sample) const {
  const double edge = static_cast<double>(edge_);
  const double in = raisedCosine(static_cast<double>(sample - (segment.start - edge_ / 2)) / edge);
  const double out = raisedCosine(static_cast<double>(tailOf(segment) - sample) / edge);
  // In a tone shorter than one edge the two ramps overlap, and their product never reaches full
  // level.
  return in * out;
}

void ToneMixer::mix(const Voice& voice, std::span<float> out, std::int64_t firstSample) const {
  // A silent voice adds nothing but is held until its tail passes, so render() still counts it as
  // ended.
  if (voice.harmonics == 0 || voice.segment.length <= 0) return;
  const ToneSegment& segment = voice.segment;
  const auto size = static_cast<std::int64_t>(out.size());
  const std::int64_t from = std::max(firstSample, segment.start - edge_ / 2);
  const std::int64_t to = std::min(firstSample + size, tailOf(segment));
  constexpr double gain = toneLevel * 4 / std::numbers::pi;
  for (std::int64_t n = from; n < to; ++n) {
    // Phase kept exact in integers: timer clocks elapsed, modulo one cycle.
    std::int64_t phase = ((n - segment.start) % voice.period) * console::timerClockHz % voice.period;
    // The fade-in begins before segment.start, where % leaves a negative remainder.
    if (phase < 0) phase += voice.period;
    const double x = 2 * std::numbers::pi * static_cast<double>(phase) /
                     static_cast<double>(voice.period);
    // Sum of sin(kx)/k over odd k, by the recurrence sin((k+2)x) = 2cos(2x)sin(kx) - sin((k-2)x).
    const double twoCos2x = 2 * std::cos(2 * x);
    // Seeds the recurrence at k = 1 with k = -1 before it, since sin(-x) = -sin(x).
    double previous = -std::sin(x), current = std::sin(x), sum = 0;
    for (int h = 0; h < voice.harmonics; ++h) {
      sum += current / (2 * h + 1);
      const double next = twoCos2x * current - previous;
      previous = current;
      current = next;
    }
    out[static_cast<std::size_t>(n - firstSample)] +=
        static_cast<float>(gain * sum * envelope(segment, n));
  }
}

int ToneMixer::render(std::span<float> out, std::int64_t firstSample) {
  std::fill(out.begin(), out.end(), 0.0f);
  for (std::size_t i = 0; i < count_; ++i) mix(voices_[i], out, firstSample);
  const std::int64_t end = firstSample + static_cast<std::int64_t>(out.size());
  int ended = 0;
  for (std::size_t i = 0; i < count_;) {
    if (tailOf(voices_[i].segment) <= end) {
      // The last voice fills the gap and i stays put so that it is checked too; the order of
      // voices does not matter to a sum.
      voices_[i] = voices_[--count_];
      ++ended;
    } else {
      ++i;
    }
  }
  return ended;
}

}  // namespace polity::sound
