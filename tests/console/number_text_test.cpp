// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "console/number_text.h"

namespace polity::console {
namespace {

// Compares numberText with tables of exact strings. The text opens with a minus sign or a blank
// and closes with a blank, and a fraction has no zero before its point. Magnitudes from .1 to
// below 1E16 are written plainly, others with a signed exponent of three digits.
struct Case {
  double value;
  const char* text;
};

TEST(NumberText, MatchesTheTableOfValues) {
  const Case cases[] = {
      {0, " 0 "},
      {45, " 45 "},
      {660, " 660 "},
      {-1, "-1 "},
      {-23, "-23 "},
      {12.5, " 12.5 "},
      {-0.5, "-.5 "},
      {1e7, " 10000000 "},
      {0.0625, " 6.25E-002 "},
      {1e16, " 1E+016 "},
      {-2.5e-7, "-2.5E-007 "},
      {static_cast<double>(0.1f), " .1000000014901161 "},
  };
  for (const auto& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

// At most 16 significant digits are kept, rounded from the exact binary value: 2.0 / 3.0 is stored
// as .66666666666666663, so its text ends in 6, not 7.
TEST(NumberText, SixteenDigitsPlainAndExponentBoundaries) {
  const Case cases[] = {
      {-0.0, " 0 "},
      {9999999999999998, " 9999999999999998 "},      // whole, below 1E16: every digit
      {1e15 + 0.5, " 1000000000000000 "},             // tie goes to the even digit
      {1e15 + 1.5, " 1000000000000002 "},             // tie goes to the even digit
      {0.1, " .1 "},                                  // magnitude .1 still plain
      {0.09, " 9E-002 "},                             // below .1: exponent form
      {123456789.125, " 123456789.125 "},
      {1.0 / 3.0, " .3333333333333333 "},
      {2.0 / 3.0, " .6666666666666666 "},             // 16 digits, rounded
      {12345678901234567890.0, " 1.234567890123457E+019 "},
      {1.7976931348623157e308, " 1.797693134862316E+308 "},
      {5e-324, " 4.940656458412465E-324 "},
  };
  for (const auto& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

// What is tested is whether there is a result at all, not whether the text is empty.
TEST(NumberText, NonFiniteValuesHaveNoText) {
  EXPECT_FALSE(numberText(1.0 / 0.0));
  EXPECT_FALSE(numberText(-1.0 / 0.0));
  EXPECT_FALSE(numberText(0.0 / 0.0));
}

}  // namespace
}  // namespace polity::console
