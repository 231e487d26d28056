// SPDX-License-Identifier: MIT
#pragma once
// UTF-8, read and written: the game's texts are written in the source as UTF-8 (read at
// compile time, where they become Big5 bytes), and the terminal is sent UTF-8.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace polity::utf8 {

// How many bytes the sequence that `lead` starts takes: 1 to 4, or 0 for a byte that
// starts none (a continuation byte, F8-FF).
constexpr int sequenceLength(unsigned char lead) {
  return lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
}

// The character whose sequence starts at `at`, with `at` moved past it; nothing, and
// `at` left where it was, at a malformed sequence, one cut off by the end, or the end.
constexpr std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& at) {
  if (at >= text.size()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[at]);
  const int length = sequenceLength(lead);
  if (length == 0 || text.size() - at < static_cast<std::size_t>(length)) return std::nullopt;
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(k)]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = c << 6 | (next & 0x3F);
  }
  at += static_cast<std::size_t>(length);
  return c;
}

// As nextCodePoint, for text that is read whatever it holds: a byte that starts no whole
// sequence reads as U+FFFD and is passed over alone, so the next sequence is still found.
// `at` must be before the end.
constexpr char32_t nextCharacter(std::string_view text, std::size_t& at) {
  if (const auto c = nextCodePoint(text, at)) return *c;
  ++at;
  return U'\uFFFD';
}

// How many bytes the UTF-8 form of `c` takes.
constexpr std::size_t utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// Appends the UTF-8 form of `c`, each length written out: the renderer calls it per glyph.
inline void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace polity::utf8
