// SPDX-License-Identifier: MIT
#include "console/decimal_double.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace polity::console {

namespace {

// An unsigned integer of up to 1536 bits, 32-bit limbs from the lowest: room for 10^18
// times 10^306 and for a double's mantissa shifted by its whole exponent range.
class Big {
 public:
  explicit Big(std::uint64_t value) {
    limbs_[0] = static_cast<std::uint32_t>(value);
    limbs_[1] = static_cast<std::uint32_t>(value >> 32);
    size_ = limbs_[1] != 0 ? 2 : limbs_[0] != 0 ? 1 : 0;
  }

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < size_; ++i) {
      const std::uint64_t product = static_cast<std::uint64_t>(limbs_[at(i)]) * factor + carry;
      limbs_[at(i)] = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_[at(size_++)] = static_cast<std::uint32_t>(carry);
  }

  void multiplyByPowerOfTen(int exponent) {
    constexpr std::uint32_t powers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    for (; exponent >= 9; exponent -= 9) multiply(powers[9]);
    multiply(powers[exponent]);
  }

  void shiftLeft(int bits) {
    if (size_ == 0) return;
    const int whole = bits / 32, part = bits % 32;
    if (part != 0) {
      limbs_[at(size_)] = 0;
      for (int i = size_; i > 0; --i) {
        limbs_[at(i)] |= limbs_[at(i - 1)] >> (32 - part);
        limbs_[at(i - 1)] <<= part;
      }
      if (limbs_[at(size_)] != 0) ++size_;
    }
    if (whole != 0) {
      for (int i = size_ - 1; i >= 0; --i) limbs_[at(i + whole)] = limbs_[at(i)];
      std::fill(limbs_.begin(), limbs_.begin() + whole, 0U);
      size_ += whole;
    }
  }

  friend int compare(const Big& a, const Big& b) {
    if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
    for (int i = a.size_ - 1; i >= 0; --i) {
      if (a.limbs_[at(i)] != b.limbs_[at(i)]) return a.limbs_[at(i)] < b.limbs_[at(i)] ? -1 : 1;
    }
    return 0;
  }

 private:
  static std::size_t at(int i) { return static_cast<std::size_t>(i); }
  std::array<std::uint32_t, 48> limbs_{};
  int size_ = 0;
};

// The sign of digits × 10^scale − k × 2^power, exactly.
int compareExact(std::uint64_t digits, int scale, std::uint64_t k, int power) {
  Big decimal(digits), binary(k);
  if (scale >= 0) decimal.multiplyByPowerOfTen(scale); else binary.multiplyByPowerOfTen(-scale);
  if (power >= 0) binary.shiftLeft(power); else decimal.shiftLeft(-power);
  return compare(decimal, binary);
}

constexpr std::uint64_t hiddenBit = std::uint64_t{1} << 52;

// std::bit_cast, which not every standard library of the builds has yet.
std::uint64_t bitsOf(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}
double fromBits(std::uint64_t bits) {
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// A first guess within some ulps: the digits scaled by a power of ten made by squaring.
double estimate(std::uint64_t digits, int scale) {
  double power = 1, base = 10;
  for (int n = scale < 0 ? -scale : scale; n != 0; n >>= 1, base *= base) {
    if (n & 1) power *= base;
  }
  return scale < 0 ? static_cast<double>(digits) / power : static_cast<double>(digits) * power;
}

}  // namespace

double decimalDouble(std::uint64_t digits, int scale) {
  if (digits == 0) return 0;
  constexpr double largest = std::numeric_limits<double>::max();
  double x = std::min(estimate(digits, scale), largest);
  // Step one ulp at a time until the decimal lies between x's two midpoints, a tie going
  // to the even mantissa; past the largest double it is infinity.
  for (;;) {
    const std::uint64_t bits = bitsOf(x);
    const int field = static_cast<int>(bits >> 52);
    const std::uint64_t mantissa = field == 0 ? bits & (hiddenBit - 1) : (bits & (hiddenBit - 1)) | hiddenBit;
    const int exponent = (field == 0 ? 1 : field) - 1075;
    const bool odd = (mantissa & 1) != 0;
    const int above = compareExact(digits, scale, 2 * mantissa + 1, exponent - 1);
    if (above > 0 || (above == 0 && odd)) {
      if (x == largest) return std::numeric_limits<double>::infinity();
      x = fromBits(bits + 1);
      continue;
    }
    // Below a power of two the next double down is half as far.
    const bool narrowBelow = mantissa == hiddenBit && field > 1;
    const int below = narrowBelow ? compareExact(digits, scale, 4 * mantissa - 1, exponent - 2)
                                  : compareExact(digits, scale, 2 * mantissa - 1, exponent - 1);
    if (below < 0 || (below == 0 && odd)) {
      x = fromBits(bits - 1);
      continue;
    }
    return x;
  }
}

}  // namespace polity::console
