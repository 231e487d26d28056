// SPDX-License-Identifier: MIT
// The number text of any double, read back by the number item. The text carries the
// value rounded to 16 significant digits, in the plain or the exponent form the rules
// choose; read back it gives that rounded value -- except where the number item's own
// limit refuses the text: an exponent form whose exponent minus its digits after the
// point lies outside -306..306 (1E+307, 1.5E-306, every subnormal) reads as 0.

#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "check.h"
#include "console/line_items.h"
#include "console/number_text.h"

namespace {

struct Decimal {
  std::string digits;  // significant digits, no trailing zeros; "0" for zero
  int exponent = 0;    // decimal exponent of the first digit
};

// The C library's rounding of the exact value to 16 significant digits.
Decimal rounded16(double magnitude) {
  char text[40];
  std::snprintf(text, sizeof text, "%.15e", magnitude);
  Decimal d;
  d.digits = std::string(1, text[0]) + std::string(text + 2, text + 17);
  d.exponent = std::atoi(text + 18);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// What a number text says, read without the number item.
struct Shown {
  bool negative = false;
  bool exponentForm = false;
  int digitsAfterPoint = 0;
  int writtenExponent = 0;
  Decimal value;
};

Shown readShown(const std::string& text) {
  POLITY_CHECK(text.size() >= 3 && (text.front() == ' ' || text.front() == '-') && text.back() == ' ',
               "number text [%s]", text.c_str());
  Shown s;
  s.negative = text.front() == '-';
  const std::string body = text.substr(1, text.size() - 2);
  const auto e = body.find('E');
  s.exponentForm = e != std::string::npos;
  const std::string mantissa = body.substr(0, e);
  if (s.exponentForm) {
    const std::string exponent = body.substr(e + 1);
    POLITY_CHECK(exponent.size() == 4 && (exponent[0] == '+' || exponent[0] == '-') &&
                     std::isdigit(static_cast<unsigned char>(exponent[1])) &&
                     std::isdigit(static_cast<unsigned char>(exponent[2])) &&
                     std::isdigit(static_cast<unsigned char>(exponent[3])),
                 "exponent of [%s]", text.c_str());
    s.writtenExponent = std::atoi(exponent.c_str());
    POLITY_CHECK(mantissa.size() == 1 || (mantissa.size() >= 3 && mantissa[1] == '.'), "mantissa of [%s]",
                 text.c_str());
    POLITY_CHECK(mantissa[0] != '0', "leading zero in [%s]", text.c_str());
  }
  const auto point = mantissa.find('.');
  std::string digits;
  for (char c : mantissa) {
    if (c == '.') continue;
    POLITY_CHECK(std::isdigit(static_cast<unsigned char>(c)), "character %d in [%s]", c, text.c_str());
    digits += c;
  }
  POLITY_CHECK(!digits.empty() && digits.size() <= 16, "%zu digits in [%s]", digits.size(), text.c_str());
  if (point != std::string::npos) {
    s.digitsAfterPoint = static_cast<int>(mantissa.size() - point - 1);
    POLITY_CHECK(s.digitsAfterPoint > 0 && mantissa.back() != '0', "trailing zero or point in [%s]", text.c_str());
    POLITY_CHECK(point != 1 || mantissa[0] != '0' || s.exponentForm, "0 before the point in [%s]", text.c_str());
  }
  // Exponent of the first written digit, then of the first significant one.
  int exponent = (s.exponentForm ? s.writtenExponent : 0) + static_cast<int>(digits.size()) - s.digitsAfterPoint - 1;
  std::size_t first = 0;
  while (first + 1 < digits.size() && digits[first] == '0') {
    ++first;
    --exponent;
  }
  s.value.digits = digits.substr(first);
  while (s.value.digits.size() > 1 && s.value.digits.back() == '0') s.value.digits.pop_back();
  s.value.exponent = s.value.digits == "0" ? 0 : exponent;
  return s;
}

double valueOf(const Decimal& d) {
  const std::string text = d.digits + "e" + std::to_string(d.exponent - static_cast<int>(d.digits.size()) + 1);
  return std::strtod(text.c_str(), nullptr);
}

double fromInput(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: return static_cast<double>(in.ConsumeIntegral<std::int64_t>());
    case 1: return static_cast<double>(in.ConsumeFloatingPoint<float>());
    case 2: return in.ConsumeIntegral<std::int32_t>() / std::pow(10.0, in.ConsumeIntegralInRange<int>(0, 30));
    default: return std::bit_cast<double>(in.ConsumeIntegral<std::uint64_t>());  // any bits: NaNs, subnormals
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const double value = fromInput(in);
  const auto text = polity::console::numberText(value);
  if (!std::isfinite(value)) {
    POLITY_CHECK(!text, "a text for a value that is not finite");
    return 0;
  }
  POLITY_CHECK(text.has_value(), "no text for %.17g", value);
  const Shown shown = readShown(*text);
  const double magnitude = std::fabs(value);
  POLITY_CHECK(shown.negative == (value < 0), "sign of [%s] for %.17g", text->c_str(), value);

  const Decimal expected = magnitude == 0 ? Decimal{"0", 0} : rounded16(magnitude);
  POLITY_CHECK(shown.value.digits == expected.digits && shown.value.exponent == expected.exponent,
               "[%s] for %.17g: digits %s e%d, rounded %s e%d", text->c_str(), value, shown.value.digits.c_str(),
               shown.value.exponent, expected.digits.c_str(), expected.exponent);

  // The form: every digit written out for whole numbers below 1E16, and for values whose
  // 16th digit stands at 10^0 down to 10^-16; the exponent form for the rest.
  const bool whole = magnitude < 1e16 && std::floor(magnitude) == magnitude;
  const int lastDigitExponent = expected.exponent - 15;
  const bool plain = whole || (lastDigitExponent <= 0 && lastDigitExponent >= -16);
  POLITY_CHECK(shown.exponentForm == !plain, "[%s] for %.17g in the wrong form", text->c_str(), value);

  const bool refused = shown.exponentForm && (shown.writtenExponent - shown.digitsAfterPoint < -306 ||
                                              shown.writtenExponent - shown.digitsAfterPoint > 306);
  const double rounded = (value < 0 ? -1 : 1) * valueOf(expected);
  const double read = polity::console::numberItem(*text);
  POLITY_CHECK(read == (refused ? 0.0 : rounded), "[%s] for %.17g read back as %.17g, expected %.17g%s", text->c_str(),
               value, read, refused ? 0.0 : rounded, refused ? " (refused by the number item)" : "");
  return 0;
}
