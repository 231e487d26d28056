// SPDX-License-Identifier: MIT
#pragma once
// Big5 to Unicode: what the display shows for a pair of bytes.

#include <cstdint>
#include <optional>

namespace polity::big5 {

// The character of a Big5 pair as glibc's "BIG5" decodes it (the pairs C6A1-C8FE land in
// the Private Use Area there, and so here). FA 42, the one user-defined pair the game
// writes, is U+E002. Nothing for a pair without a character.
std::optional<char32_t> decodeBig5Pair(std::uint8_t lead, std::uint8_t trail);

}  // namespace polity::big5
