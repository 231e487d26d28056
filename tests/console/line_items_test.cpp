// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "console/line_items.h"

namespace polity::console {
namespace {

struct NumberCase {
  std::string line;
  double value;
};

TEST(NumberItem, TypedLines) {
  const NumberCase cases[] = {
      {"", 0},
      {"  7", 7},
      {"7abc", 7},
      {"abc", 0},
      {"3.7", 3.7},
      {"-2", -2},
      {"+5", 5},
      {"- 5", 0},
      {"1e1", 10},
      {"1D2", 100},
      {"1e", 0},
      {"2,5", 2},
      {".5", 0.5},
      {"&H1F", 31},
      {"&17", 15},
      {"&B101", 5},
      {"&HFFFF", -1},
      {"&H10000", 0},
      {"&9", 0},
      {"0000000000000000001", 0},  // 19 digits
  };
  for (const auto& c : cases) EXPECT_EQ(numberItem(c.line), c.value) << '"' << c.line << '"';
}

TEST(NumberItem, DecimalFormLimits) {
  const NumberCase cases[] = {
      {"000000000000000001", 1},          // 18 digits are still a number
      {"1.2.3", 1.2},                     // a second point ends the number
      {"5.", 5},
      {"-.5", -0.5},
      {".", 0},
      {"+", 0},
      {"5E+", 0},
      {"5E X", 0},
      {"2e-1x", 0.2},
      {"1d+2", 100},
      {"1E306", 1e306},
      {"1E307", 0},                       // exponent beyond 306
      {"10E306", 1e307},               // the scale, not the value, is limited
      {"1.5E307", 1.5e307},               // one digit after the point brings it back to 306
      {"1E-306", 1e-306},
      {"1E-307", 0},
      {"1E00000000000306", 1e306},        // leading zeros of the exponent do not count
      {"1E325", 0},                       // exponent digits beyond 324
      {"1E39", 1e39},                     // beyond single precision: returned unchanged
      {"3.0", 3},
      {"\t7", 7},
  };
  for (const auto& c : cases) EXPECT_EQ(numberItem(c.line), c.value) << '"' << c.line << '"';
}

TEST(NumberItem, RadixForms) {
  const NumberCase cases[] = {
      {"&h1f", 31}, {"&o17", 15}, {"&Q17", 15}, {"&b12", 1}, {"&", 0},       {"&H", 0},
      {"&HG", 0},   {"&8", 0},    {"&177777", -1}, {"&H8000", -32768}, {"&H7FFF", 32767},
      {"  &H10", 16}, {"&B", 0},  {"-&H1", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(numberItem(c.line), c.value) << '"' << c.line << '"';
}

struct TextCase {
  std::string line;
  std::string text;
};

TEST(TextItem, TypedLines) {
  const TextCase cases[] = {
      {"N", "N"},       {" N", "N"},        {"N ", "N "},      {"n", "n"},
      {"N,X", "N"},     {"\"N\",", "N"},    {"\"N", "N"},      {"", ""},
      {"   ", ""},      {"a b ,c", "a b "}, {"\"a,b\"c", "a,b"}, {",N", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(textItem(c.line), c.text) << '"' << c.line << '"';
}

}  // namespace
}  // namespace polity::console
