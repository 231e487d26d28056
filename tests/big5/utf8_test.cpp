// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/utf8_strings.h"
#include "utf8/utf8.h"

namespace polity::utf8 {
namespace {

using test_utf8::decodeUtf8;
using test_utf8::encodeUtf8;

// Holds the UTF-8 reader and writer to each other and to bytes written out by hand. Valid
// characters go through both ways, while broken input is tried on nextCodePoint, which must refuse
// it without moving, and on nextCharacter, which must replace one byte and move on. The offset
// passed by reference is the only state, so the tests check it along with the character.
TEST(Utf8, EveryLengthsEdgesRoundTrip) {
  // Both sides of each change in length: 7F takes one byte and 80 two, 7FF two and 800 three, FFFF
  // three and 10000 four.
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
  // U+250C splits into 2, 14 and 0C in hex, which become E2, 94 and 8C.
  EXPECT_EQ(box, "\xE2\x94\x8C");
}

TEST(Utf8, MalformedOrCutOffReadsNothingAndStays) {
  struct Case {
    std::string bytes;
    std::size_t at;
  };
  // E2 41 8C has enough bytes, but 41 is no continuation byte. The "a" case starts at the end of
  // its text.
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

TEST(Utf8, SequenceLengthFromTheLeadByte) {
  for (const auto& [lead, length] : {std::pair{0x00, 1}, {0x7F, 1}, {0x80, 0}, {0xBF, 0}, {0xC0, 2}, {0xDF, 2},
                                     {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF7, 4}, {0xF8, 0}, {0xFF, 0}}) {
    EXPECT_EQ(sequenceLength(static_cast<unsigned char>(lead)), length) << std::hex << lead;
  }
}

// Text read whatever it holds: each byte that starts no whole sequence is one U+FFFD, and
// the sequences after it are still found.
TEST(Utf8, AStrayByteReadsAsOneReplacementAndReadingGoesOn) {
  struct Case {
    std::string bytes;
    std::u32string text;
  };
  // E2 94 gives two replacements: E2 is passed over alone, then 94 is read afresh and starts
  // nothing.
  for (const Case& c : {Case{"", U""}, Case{"a┌中", U"a┌中"}, Case{"\x80z", U"\uFFFDz"},
                        Case{"\xE2\x94", U"\uFFFD\uFFFD"}, Case{"\xE2\x41\x8C", U"\uFFFDA\uFFFD"},
                        Case{"\xFF\xF0\x9F\x98\x80", U"\uFFFD\U0001F600"}}) {
    EXPECT_EQ(decodeUtf8(c.bytes), c.text) << testing::PrintToString(c.bytes);
  }
  std::size_t at = 1;
  // C3 calls for two bytes and one is left, so `at` goes from 1 to 2, the end.
  EXPECT_EQ(nextCharacter("a\xC3", at), U'\uFFFD');
  EXPECT_EQ(at, 2u);
}

TEST(Utf8, ATextEncodedReadsBackTheSame) {
  const std::u32string text = U"x\u00F1─中\U00010000\U0010FFFF";
  // The literal bytes matter: a round trip alone would pass if both directions shared a mistake.
  EXPECT_EQ(encodeUtf8(text), "x\xC3\xB1\xE2\x94\x80\xE4\xB8\xAD\xF0\x90\x80\x80\xF4\x8F\xBF\xBF");
  EXPECT_EQ(decodeUtf8(encodeUtf8(text)), text);
  EXPECT_EQ(encodeUtf8(U""), "");
}

}  // namespace
}  // namespace polity::utf8
