// SPDX-License-Identifier: MIT
#pragma once
// Content texts are written in the source as UTF-8 literals with the suffix _big5 and kept
// as their Big5 bytes, encoded at compile time: the game writes them to the screen as they
// are. A text with a character that has no Big5 form does not compile. The suffix _text
// keeps the literal's UTF-8 beside its Big5, for a text that also carries its English.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "big5/encode_big5.h"

namespace polity::content {

namespace literal {

template <std::size_t N>
struct Utf8Literal {
  char text[N];
  consteval Utf8Literal(const char (&s)[N]) { std::copy_n(s, N, text); }
  constexpr std::string_view view() const { return {text, N - 1}; }
};

template <Utf8Literal utf8>
consteval std::size_t big5Length() {
  std::size_t length = 0;
  if (!big5::encodeBig5(utf8.view(), [&length](char) { ++length; })) throw "a content text has no Big5 form";
  return length;
}

template <Utf8Literal utf8>
inline constexpr auto big5Bytes = [] {
  std::array<char, big5Length<utf8>()> bytes{};
  std::size_t i = 0;
  big5::encodeBig5(utf8.view(), [&](char b) { bytes[i++] = b; });
  return bytes;
}();

}  // namespace literal

template <literal::Utf8Literal utf8>
constexpr std::string_view operator""_big5() {
  return {literal::big5Bytes<utf8>.data(), literal::big5Bytes<utf8>.size()};
}

// One literal in both forms: the Big5 bytes the screen is given and the UTF-8 it was
// written in.
struct ScreenText {
  std::string_view big5;
  std::string_view utf8;
};

template <literal::Utf8Literal utf8>
constexpr ScreenText operator""_text() {
  return {operator""_big5<utf8>(), utf8.view()};
}

}  // namespace polity::content
