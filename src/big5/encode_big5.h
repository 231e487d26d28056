// SPDX-License-Identifier: MIT
#pragma once
// Unicode to Big5: how the game's UTF-8 texts become the bytes it writes to the screen.
// Usable at compile time, so content can be kept as Big5 bytes written as UTF-8 literals.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "big5/big5_bytes.h"
#include "big5/big5_tables.h"
#include "utf8/utf8.h"

namespace polity::big5 {

// The Big5 bytes of one character: ASCII itself, U+E002 the pair FA 42, any other as
// glibc's "BIG5" encodes it: a pair (lead << 8 | trail), or one byte when below 100.
// Nothing when the character has no Big5 form.
constexpr std::optional<std::uint16_t> encodeBig5Character(char32_t c) {
  if (c < 0x80) return static_cast<std::uint16_t>(c);
  if (c == userDefinedFA42) return static_cast<std::uint16_t>(userDefinedLead << 8 | userDefinedTrail);
  const auto* end = std::end(tables::encodings);
  const auto* found = std::lower_bound(std::begin(tables::encodings), end, c,
                                       [](const tables::Encoding& e, char32_t x) { return e.character < x; });
  if (found == end || found->character != c) return std::nullopt;
  return found->bytes;
}

// Calls put(byte) for each Big5 byte of a UTF-8 text, in order. False, having stopped there,
// at a malformed UTF-8 sequence or a character with no Big5 form.
template <class Put>
constexpr bool encodeBig5(std::string_view utf8, Put&& put) {
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<char32_t> c = utf8::nextCodePoint(utf8, i);
    if (!c) return false;
    const std::optional<std::uint16_t> bytes = encodeBig5Character(*c);
    if (!bytes) return false;
    if (*bytes > 0xFF) put(static_cast<char>(*bytes >> 8));
    put(static_cast<char>(*bytes & 0xFF));
  }
  return true;
}

// The Big5 form of a UTF-8 text; nothing when it has a character without one.
std::optional<std::string> encodeBig5(std::string_view utf8);

}  // namespace polity::big5
