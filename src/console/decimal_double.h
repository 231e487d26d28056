// SPDX-License-Identifier: MIT
#pragma once
// A decimal number's nearest double, ties to even, as a correctly rounding strtod gives it,
// for the numbers the console reads: up to 18 digits and a power of ten within ±306.

#include <cstdint>

namespace polity::console {

inline constexpr int decimalDoubleMaxScale = 306;

// digits × 10^scale, for digits < 10^18 and |scale| <= decimalDoubleMaxScale; infinity
// where that is beyond the largest double.
double decimalDouble(std::uint64_t digits, int scale);

}  // namespace polity::console
