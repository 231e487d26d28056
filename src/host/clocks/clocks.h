// SPDX-License-Identifier: MIT
#pragma once
// The POSIX host's clocks in nanoseconds. The terminal host stamps each tone with the
// monotonic clock and the sound player places it by the same clock, so both read it
// here, below them both.

#include <time.h>

#include "console/host.h"

namespace polity::clocks {

inline console::Nanos nanosOf(const timespec& t) {
  return static_cast<console::Nanos>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

inline console::Nanos readClock(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return nanosOf(t);
}

inline console::Nanos monotonicNanos() { return readClock(CLOCK_MONOTONIC); }

}  // namespace polity::clocks
