#pragma once
// glibc's "BIG5" mapping, generated from glibc itself, for a C library that lacks it.

#include <cstdint>
#include <optional>

namespace polity::web {

// The character of a Big5 pair, as glibc decodes it (Private Use Area ones included).
std::optional<char32_t> big5PairToUnicode(std::uint8_t lead, std::uint8_t trail);

// The Big5 bytes of a character above 7F as glibc encodes it: a pair (lead << 8 | trail),
// or a single byte (below 100).
std::optional<std::uint16_t> unicodeToBig5(char32_t c);

}  // namespace polity::web
