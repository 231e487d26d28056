// SPDX-License-Identifier: MIT
// The Big5 codec against glibc's iconv itself, in both directions, for every pair and
// every character of the Basic Multilingual Plane; then whole texts.

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <optional>
#include <string>

#include "big5/decode_big5.h"
#include "big5/encode_big5.h"

namespace polity::big5 {
namespace {

std::optional<std::string> glibcConvert(const char* to, const char* from, const std::string& in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(16, '\0');
  char* inPtr = const_cast<char*>(in.data());
  char* outPtr = out.data();
  std::size_t inLeft = in.size();
  std::size_t outLeft = out.size();
  const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (result == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

std::string utf32be(char32_t c) {
  return {static_cast<char>(c >> 24), static_cast<char>(c >> 16 & 0xFF), static_cast<char>(c >> 8 & 0xFF),
          static_cast<char>(c & 0xFF)};
}

class Big5Codec : public testing::Test {
 protected:
  void SetUp() override {
    iconv_t cd = iconv_open("UTF-32BE", "BIG5");
    if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "this C library has no BIG5 converter to compare with";
    iconv_close(cd);
  }
};

TEST_F(Big5Codec, EveryPairDecodesAsGlibcDoes) {
  int mapped = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if ((trail > 0x7E && trail < 0xA1) || (lead == 0xFA && trail == 0x42)) continue;
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      const auto expected = glibcConvert("UTF-32BE", "BIG5", pair);
      const auto got = decodeBig5Pair(static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail));
      ASSERT_EQ(got.has_value(), expected.has_value()) << std::hex << lead << " " << trail;
      if (got) {
        EXPECT_EQ(utf32be(*got), *expected) << std::hex << lead << " " << trail;
        ++mapped;
      }
    }
  }
  EXPECT_GT(mapped, 13000);  // the whole of standard Big5, not a part of it
}

TEST_F(Big5Codec, EveryCharacterEncodesAsGlibcDoes) {
  int encoded = 0;
  for (char32_t c = 0; c <= 0xFFFF; ++c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c == userDefinedFA42) continue;
    const auto expected = glibcConvert("BIG5", "UTF-32BE", utf32be(c));
    const auto got = encodeBig5Character(c);
    ASSERT_EQ(got.has_value(), expected.has_value()) << std::hex << static_cast<std::uint32_t>(c);
    if (!got) continue;
    const std::string bytes = *got > 0xFF ? std::string{static_cast<char>(*got >> 8), static_cast<char>(*got & 0xFF)}
                                          : std::string{static_cast<char>(*got)};
    EXPECT_EQ(bytes, *expected) << std::hex << static_cast<std::uint32_t>(c);
    ++encoded;
  }
  EXPECT_GT(encoded, 13000);
}

TEST(Big5UserDefinedPair, FA42IsUE002BothWays) {
  EXPECT_EQ(encodeBig5Character(userDefinedFA42), std::uint16_t{0xFA42});
  EXPECT_EQ(decodeBig5Pair(0xFA, 0x42), userDefinedFA42);
  EXPECT_EQ(decodeBig5Pair(0xFA, 0x43), std::nullopt);  // the rest of the user-defined area stays unmapped
}

TEST(Big5Text, EncodesWholeTextsOrRefusesThem) {
  struct Case {
    std::string_view utf8;
    std::optional<std::string> big5;
  };
  const Case cases[] = {
      {"", std::string()},
      {"TOTAL 12 ", std::string("TOTAL 12 ")},
      {"總 分 =", std::string("\xC1\x60 \xA4\xC0 =")},
      {"工商、\xEE\x80\x82融界", std::string("\xA4\x75\xB0\xD3\xA1\x42\xFA\x42\xBF\xC4\xAC\xC9")},
      {"┌─┐", std::string("\xA2\x7A\xA2\x77\xA2\x7B")},
      {"a\xF0\x9F\x98\x80", std::nullopt},  // an emoji has no Big5 form
      {"\xE5\x88", std::nullopt},           // a character cut short
      {"\x80 ", std::nullopt},              // a continuation byte with no lead
  };
  for (const Case& c : cases) EXPECT_EQ(encodeBig5(c.utf8), c.big5) << c.utf8;
}

// The encoder runs at compile time too: content tables hold their Big5 bytes from the start.
constexpr std::size_t big5Length(std::string_view utf8) {
  std::size_t n = 0;
  return encodeBig5(utf8, [&n](char) { ++n; }) ? n : 0;
}
static_assert(big5Length("對 錯") == 5);

}  // namespace
}  // namespace polity::big5
