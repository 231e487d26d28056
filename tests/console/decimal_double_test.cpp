// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "console/decimal_double.h"

namespace polity::console {
namespace {

// The C library's strtod (glibc's rounds correctly) is the reference, bit for bit.
double reference(std::uint64_t digits, int scale) {
  return std::strtod((std::to_string(digits) + "e" + std::to_string(scale)).c_str(), nullptr);
}

void expectSame(std::uint64_t digits, int scale) {
  const double got = decimalDouble(digits, scale), want = reference(digits, scale);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(want))
      << digits << "e" << scale << ": " << got << ", expected " << want;
}

TEST(DecimalDouble, Edges) {
  struct Case {
    std::uint64_t digits;
    int scale;
  };
  const Case cases[] = {
      {0, 0}, {0, 306}, {1, 0}, {7, 0}, {37, -1}, {5, -1}, {1, -306}, {999999999999999999, -306},
      {1, 306}, {999999999999999999, 306},  // beyond the largest double: infinity
      {17976931348623157, 292}, {17976931348623158, 292}, {17976931348623159, 292},  // at the largest
      {9007199254740993, 0}, {9007199254740995, 0}, {9007199254740992, 0},  // ties to even at 2^53
      {18014398509481987, 0}, {18014398509481985, 0},                     // ties at 2^54
      {4503599627370497, -1}, {22250738585072014, -324 + 18}, {123456789012345678, -20},
      {1, 22}, {1, 23}, {3, -324 + 18}, {999999999999999999, 0}, {100000000000000000, -17},
  };
  for (const Case& c : cases) expectSame(c.digits, c.scale);
}

TEST(DecimalDouble, RandomAgainstStrtod) {
  std::mt19937_64 random(20261225);
  for (int i = 0; i < 300000; ++i) {
    const int length = 1 + static_cast<int>(random() % 18);
    std::uint64_t limit = 1;
    for (int d = 0; d < length; ++d) limit *= 10;
    const std::uint64_t digits = random() % limit;
    const int scale = static_cast<int>(random() % (2 * decimalDoubleMaxScale + 1)) - decimalDoubleMaxScale;
    expectSame(digits, scale);
    if (HasFailure()) return;
  }
}

// Between 2^(53+k) and 2^(54+k) the doubles are 2^(k+1) apart: an odd multiple of 2^k
// there lies exactly halfway (few enough digits to be typed), and one 2^(k-1) off it
// just beside halfway.
TEST(DecimalDouble, TiesAgainstStrtod) {
  std::mt19937_64 random(1990);
  for (int i = 0; i < 100000; ++i) {
    const int k = static_cast<int>(random() % 3);
    const std::uint64_t tie = (std::uint64_t{1} << (53 + k)) + (((random() % (std::uint64_t{1} << 51)) * 2 + 1) << k);
    expectSame(tie, 0);
    if (k > 0) {
      expectSame(tie + (std::uint64_t{1} << (k - 1)), 0);
      expectSame(tie - (std::uint64_t{1} << (k - 1)), 0);
    }
    // The same tie as a fraction, which the first guess does not land on exactly.
    expectSame(tie * 10, -1);
    if (tie % 10 == 0) expectSame(tie / 10, 1);
    if (HasFailure()) return;
  }
}

// Just below and above a power of two, where the doubles below are half as far apart as
// those above.
TEST(DecimalDouble, BesidePowersOfTwo) {
  for (int p = 40; p <= 53; ++p) {
    const std::uint64_t hundredths = (std::uint64_t{1} << p) * 100;
    for (std::uint64_t f = 1; f < 200; ++f) {
      expectSame(hundredths - f, -2);
      expectSame(hundredths + f, -2);
    }
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace polity::console
