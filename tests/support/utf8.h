// SPDX-License-Identifier: MIT
#pragma once
// Reading UTF-8 back in tests: the bytes a terminal or a screen text holds.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace polity::testing {

struct Decoded {
  char32_t c;
  std::size_t length;  // bytes taken
};

// The character that starts `bytes`; empty when the bytes end inside its sequence.
// A byte that starts no sequence reads as itself, one byte long.
std::optional<Decoded> decodeUtf8At(std::string_view bytes);
std::u32string decodeUtf8(std::string_view bytes);

// UTF-8 of one code point.
std::string utf8(char32_t c);
std::string utf8(std::u32string_view text);

}  // namespace polity::testing
