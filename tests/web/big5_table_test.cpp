// The browser build's Big5 table against glibc's iconv itself, in both directions and
// for every pair and every character of the Basic Multilingual Plane.

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <optional>
#include <string>

#include "big5_table.h"

namespace {

// Converts one character at a time and gives nullopt when iconv refuses it, which is how the tests
// learn that a pair or character has no mapping.
std::optional<std::string> glibcConvert(const char* to, const char* from, const std::string& in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Ample for one character, which takes four bytes in UTF-32BE and at most two in Big5.
  std::string out(16, '\0');
  char* inPtr = const_cast<char*>(in.data());
  char* outPtr = out.data();
  std::size_t inLeft = in.size();
  std::size_t outLeft = out.size();
  const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (result == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
  // iconv counts outLeft down as it writes, so the difference is the length written.
  out.resize(out.size() - outLeft);
  return out;
}

// Naming the byte order keeps iconv from adding a byte order mark, so U+4E00 is exactly 00 00 4E
// 00.
std::string utf32be(char32_t c) {
  return {static_cast<char>(c >> 24), static_cast<char>(c >> 16 & 0xFF), static_cast<char>(c >> 8 & 0xFF),
          static_cast<char>(c & 0xFF)};
}

TEST(WebBig5Table, EveryPairDecodesAsGlibcDoes) {
  int mapped = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      // Big5 has no trail bytes between 0x7F and 0xA0.
      if (trail > 0x7E && trail < 0xA1) continue;
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      const auto expected = glibcConvert("UTF-32BE", "BIG5", pair);
      const auto got = polity::web::big5PairToUnicode(static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail));
      // Stops the test on a disagreement, so *expected below is read only when both sides have a
      // value.
      ASSERT_EQ(got.has_value(), expected.has_value()) << std::hex << lead << " " << trail;
      if (got) {
        EXPECT_EQ(utf32be(*got), *expected) << std::hex << lead << " " << trail;
        ++mapped;
      }
    }
  }
  EXPECT_GT(mapped, 13000);  // the whole of standard Big5, not a part of it
}

TEST(WebBig5Table, EveryCharacterEncodesAsGlibcDoes) {
  int encoded = 0;
  for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
    // Surrogates are not characters and have no UTF-32 form.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const auto expected = glibcConvert("BIG5", "UTF-32BE", utf32be(c));
    const auto got = polity::web::unicodeToBig5(c);
    ASSERT_EQ(got.has_value(), expected.has_value()) << std::hex << static_cast<std::uint32_t>(c);
    if (!got) continue;
    // A value above 0xFF holds two bytes, lead first: 0xA440 becomes A4 40.
    const std::string bytes = *got > 0xFF ? std::string{static_cast<char>(*got >> 8), static_cast<char>(*got & 0xFF)}
                                          : std::string{static_cast<char>(*got)};
    EXPECT_EQ(bytes, *expected) << std::hex << static_cast<std::uint32_t>(c);
    ++encoded;
  }
  EXPECT_GT(encoded, 13000);
}

}  // namespace
