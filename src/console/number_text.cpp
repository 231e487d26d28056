// SPDX-License-Identifier: MIT
#include "console/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace polity::console {

namespace {

constexpr int significantDigits = 16;

void dropTrailingZeros(std::string& digits) {
  // Without a point the zeros belong to the number, as in "100", and must stay. With one, the
  // point itself stops the loop below.
  if (digits.find('.') == std::string::npos) return;
  while (digits.back() == '0') digits.pop_back();
  if (digits.back() == '.') digits.pop_back();
}

// Magnitude rounded to 16 significant digits, ties to even (printf rounds the exact value).
std::string roundedDigits(double magnitude) {
  char scientific[40];
  std::snprintf(scientific, sizeof scientific, "%.*e", significantDigits - 1, magnitude);
  // "d.ddddddddddddddde[+-]xx"
  const std::string text = scientific;
  const auto e = text.find('e');
  const int firstExponent = std::atoi(text.c_str() + e + 1);
  std::string digits = text.substr(0, 1);
  // Skips the point at index 1 and takes the 15 fraction digits, which makes 16 digits in all.
  digits.append(text, 2, e - 2);
  const int lastExponent = firstExponent - (significantDigits - 1);

  // lastExponent is the power of ten of the sixteenth digit. For 0.5 it is -16, so the text is
  // ".5"; for 0.05 it is -17, so the text becomes "5E-002".
  if (lastExponent <= 0 && lastExponent >= -16) {
    // The number of digits before the point: 1.5 has lastExponent -15, so 16 - 15 = 1.
    const auto pointAt = static_cast<std::ptrdiff_t>(digits.size()) + lastExponent;
    std::string plain;
    if (pointAt <= 0) {
      plain.assign(1, '.');
      plain.append(static_cast<std::size_t>(-pointAt), '0');
      plain.append(digits);
    } else {
      plain.assign(digits, 0, static_cast<std::size_t>(pointAt));
      if (lastExponent < 0) {
        plain.push_back('.');
        plain.append(digits, static_cast<std::size_t>(pointAt));
      }
    }
    dropTrailingZeros(plain);
    return plain;
  }
  std::string mantissa = digits;
  mantissa.insert(1, 1, '.');
  dropTrailingZeros(mantissa);
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "E%c%03d", firstExponent < 0 ? '-' : '+',
                std::abs(firstExponent));
  mantissa.append(exponent);
  return mantissa;
}

}  // namespace

std::optional<std::string> numberText(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  // Negative zero is not below 0, so it reads as plain zero with a leading space.
  const bool negative = value < 0;
  const double magnitude = std::fabs(value);
  std::string digits;
  if (magnitude == 0) {
    digits = "0";
  } else if (magnitude < 1e16 && std::floor(magnitude) == magnitude) {
    char whole[24];
    // A whole number below 1e16 has at most 16 digits, so it prints exactly and fits the buffer.
    std::snprintf(whole, sizeof whole, "%.0f", magnitude);
    digits = whole;
  } else {
    // From 1e16 on lastExponent is at least 1, which selects the E form: "1E+016".
    digits = roundedDigits(magnitude);
  }
  std::string text(1, negative ? '-' : ' ');
  text.append(digits);
  text.push_back(' ');
  return text;
}

}  // namespace polity::console
