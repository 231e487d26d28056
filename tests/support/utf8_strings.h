// SPDX-License-Identifier: MIT
#pragma once
// Whole strings to and from UTF-8, for tests that build or take apart the texts they
// compare; the program reads and writes a character at a time (utf8/utf8.h).

#include <string>
#include <string_view>

#include "utf8/utf8.h"

namespace polity::test_utf8 {

// Every character of `text`, read by utf8::nextCharacter.
inline std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  for (std::size_t at = 0; at < text.size();) out += utf8::nextCharacter(text, at);
  return out;
}

// The UTF-8 form of `text`.
inline std::string encodeUtf8(std::u32string_view text) {
  std::string out;
  for (const char32_t c : text) utf8::appendUtf8(out, c);
  return out;
}

}  // namespace polity::test_utf8
