#include "number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace polity::console {

namespace {

constexpr int significantDigits = 16;

void dropTrailingZeros(std::string& digits) {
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
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
  const int lastExponent = firstExponent - (significantDigits - 1);

  if (lastExponent <= 0 && lastExponent >= -16) {
    const auto pointAt = static_cast<std::ptrdiff_t>(digits.size()) + lastExponent;
    std::string plain;
    if (pointAt <= 0) {
      plain = "." + std::string(static_cast<std::size_t>(-pointAt), '0') + digits;
    } else {
      plain = digits.substr(0, static_cast<std::size_t>(pointAt));
      if (lastExponent < 0) plain += "." + digits.substr(static_cast<std::size_t>(pointAt));
    }
    dropTrailingZeros(plain);
    return plain;
  }
  std::string mantissa = digits.substr(0, 1) + "." + digits.substr(1);
  dropTrailingZeros(mantissa);
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "E%c%03d", firstExponent < 0 ? '-' : '+',
                std::abs(firstExponent));
  return mantissa + exponent;
}

}  // namespace

std::optional<std::string> numberText(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const bool negative = value < 0;
  const double magnitude = std::fabs(value);
  std::string digits;
  if (magnitude == 0) {
    digits = "0";
  } else if (magnitude < 1e16 && std::floor(magnitude) == magnitude) {
    char whole[24];
    std::snprintf(whole, sizeof whole, "%.0f", magnitude);
    digits = whole;
  } else {
    digits = roundedDigits(magnitude);
  }
  return std::string(negative ? "-" : " ") + digits + " ";
}

}  // namespace polity::console
