// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "unicode/utf8.h"

namespace polity::unicode {
namespace {

TEST(Utf8, EveryLengthsEdgesRoundTrip) {
  for (const char32_t c : {U'\0', U'\x7F', U'\x80', U'\x7FF', U'\x800', U'─', U'\xFFFF', U'\U00010000',
                           U'\U0010FFFF'}) {
    std::string bytes;
    appendUtf8(bytes, c);
    EXPECT_EQ(bytes.size(), utf8Length(c)) << static_cast<unsigned>(c);
    std::size_t at = 0;
    EXPECT_EQ(nextCodePoint(bytes, at), c) << static_cast<unsigned>(c);
    EXPECT_EQ(at, bytes.size());
  }
  std::string box;
  appendUtf8(box, U'┌');
  EXPECT_EQ(box, "\xE2\x94\x8C");
}

TEST(Utf8, MalformedOrCutOffReadsNothingAndStays) {
  struct Case {
    std::string bytes;
    std::size_t at;
  };
  for (const Case& c : {Case{"\x80", 0}, Case{"\xE2\x94", 0}, Case{"\xE2\x41\x8C", 0}, Case{"\xFF", 0},
                        Case{"\xF0\x9F\x98", 0}, Case{"a", 1},
                        // F8-FF begin no character, however many continuation bytes follow.
                        Case{"\xF8\x88\x80\x80\x80", 0}, Case{"\xFC\x84\x80\x80\x80\x80", 0},
                        Case{"\xFF\xBF\xBF\xBF", 0}}) {
    std::size_t at = c.at;
    EXPECT_FALSE(nextCodePoint(c.bytes, at).has_value()) << testing::PrintToString(c.bytes);
    EXPECT_EQ(at, c.at);
  }
}

}  // namespace
}  // namespace polity::unicode
