// SPDX-License-Identifier: MIT
#include "console/line_items.h"

#include <cctype>
#include <cstdint>

#include "console/decimal_double.h"

namespace polity::console {

namespace {

// With at most 18 digits the number stays below 10^18, which decimalDouble requires and a 64-bit
// integer holds.
constexpr int maxMantissaDigits = 18;
constexpr int maxExponentDigitsValue = 324;
constexpr int maxScale = decimalDoubleMaxScale;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view skipBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n')) s.remove_prefix(1);
  return s;
}

// Anything but a hexadecimal digit gives 99, above every radix in use, so the caller's digit >=
// radix test ends the number there.
int digitValue(char c) {
  if (isDigit(c)) return c - '0';
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper >= 'A' && upper <= 'F') return upper - 'A' + 10;
  return 99;
}

// Reads up to the first character that is no digit of the radix. With no radix letter after the
// '&' the number is octal, so "&17" is 15.
double radixNumber(std::string_view s) {  // s starts after '&'
  int radix = 8;
  if (!s.empty()) {
    switch (std::toupper(static_cast<unsigned char>(s.front()))) {
      case 'H': radix = 16; s.remove_prefix(1); break;
      case 'O':
      case 'Q': radix = 8; s.remove_prefix(1); break;
      case 'B': radix = 2; s.remove_prefix(1); break;
      default: break;
    }
  }
  std::uint32_t value = 0;
  bool anyDigit = false;
  for (char c : s) {
    const int digit = digitValue(c);
    if (digit >= radix) break;
    anyDigit = true;
    value = value * static_cast<std::uint32_t>(radix) + static_cast<std::uint32_t>(digit);
    // Testing after each digit keeps value at 0xFFFF or less before the next multiplication, so 32
    // bits cannot overflow.
    if (value > 0xFFFF) return 0;
  }
  if (!anyDigit) return 0;
  // The 16 bits are read as signed: &H7FFF gives 32767 and &HFFFF gives -1.
  return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(value)));
}

// Collects the digits without the point and corrects the power of ten for it: "12.5E3" gives
// digits 125, one fraction digit and exponent 3, so the scale is 2 and the result 12500. Text
// after the number is ignored.
double decimalNumber(std::string_view s) {
  std::size_t at = 0;
  bool negative = false;
  if (at < s.size() && (s[at] == '+' || s[at] == '-')) {
    negative = s[at] == '-';
    ++at;
  }
  std::string mantissa;  // digits only, leading zeros kept for the count
  int fractionDigits = 0;
  bool seenPoint = false;
  for (; at < s.size(); ++at) {
    if (isDigit(s[at])) {
      mantissa += s[at];
      if (seenPoint) ++fractionDigits;
    } else if (s[at] == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
  }
  // Leading zeros count too: a 1 with 18 zeros before it yields 0.
  if (mantissa.empty() || mantissa.size() > maxMantissaDigits) return 0;

  long exponent = 0;
  if (at < s.size() && std::string_view("EeDd").find(s[at]) != std::string_view::npos) {
    ++at;
    bool negativeExponent = false;
    if (at < s.size() && (s[at] == '+' || s[at] == '-')) {
      negativeExponent = s[at] == '-';
      ++at;
    }
    // An exponent letter without digits voids the whole item: "5E" is 0, not 5.
    if (at >= s.size() || !isDigit(s[at])) return 0;
    for (; at < s.size() && isDigit(s[at]); ++at) {
      exponent = exponent * 10 + (s[at] - '0');
      // Leaving at the first excess keeps exponent small however many digits follow.
      if (exponent > maxExponentDigitsValue) return 0;
    }
    if (negativeExponent) exponent = -exponent;
  }
  const long scale = exponent - fractionDigits;
  if (scale < -maxScale || scale > maxScale) return 0;

  // The exact decimal value rounded to the nearest double, as strtod would (without its
  // long-double arithmetic, which a browser build would carry for this alone).
  std::uint64_t digits = 0;
  for (const char c : mantissa) digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
  const double magnitude = decimalDouble(digits, static_cast<int>(scale));
  return negative ? -magnitude : magnitude;
}

}  // namespace

double numberItem(std::string_view line) {
  const std::string_view s = skipBlanks(line);
  if (!s.empty() && s.front() == '&') return radixNumber(s.substr(1));
  return decimalNumber(s);
}

std::string textItem(std::string_view line) {
  const std::string_view s = skipBlanks(line);
  if (s.empty()) return {};
  if (s.front() == '"') {
    const std::string_view quoted = s.substr(1);
    // Without a closing quote find returns npos, and substr then takes the rest of the line.
    return std::string(quoted.substr(0, quoted.find('"')));
  }
  // Blanks before the comma stay in the text.
  return std::string(s.substr(0, s.find(',')));
}

}  // namespace polity::console
