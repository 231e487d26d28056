#pragma once
// Reading UTF-8: the game's texts are written in the source as UTF-8. Usable at compile
// time, where the content's texts become Big5 bytes.

#include <cstddef>
#include <optional>
#include <string_view>

namespace polity::unicode {

// The character whose sequence starts at `at`, with `at` moved past it; nothing, and
// `at` left where it was, at a malformed sequence, one cut off by the end, or the end.
constexpr std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& at) {
  if (at >= text.size()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[at]);
  const int length = lead < 0x80              ? 1
                     : (lead & 0xE0) == 0xC0  ? 2
                     : (lead & 0xF0) == 0xE0  ? 3
                     : (lead & 0xF8) == 0xF0  ? 4
                                              : 0;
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

}  // namespace polity::unicode
