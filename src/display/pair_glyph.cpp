// SPDX-License-Identifier: MIT
// The character shown for a Big5 pair.

#include "big5/big5_bytes.h"
#include "big5/decode_big5.h"
#include "display/display.h"

namespace polity::display {
namespace {

constexpr bool isPrivateUse(char32_t c) {
  return (c >= 0xE000 && c <= 0xF8FF) || (c >= 0xF0000 && c <= 0xFFFFD) || (c >= 0x100000 && c <= 0x10FFFD);
}

}  // namespace

char32_t pairGlyph(std::uint8_t lead, std::uint8_t trail) {
  if (big5::isUserDefinedFA42(lead, trail)) return big5::userDefinedFA42Glyph;
  if (!big5::isLeadByte(lead) || !big5::isTrailByte(trail)) return unmappedPairGlyph;
  // glibc decodes Big5 C6A1-C8FE into the Private Use Area, which no terminal font draws.
  const std::optional<char32_t> c = big5::decodeBig5Pair(lead, trail);
  if (!c || isPrivateUse(*c)) return unmappedPairGlyph;
  return *c;
}

}  // namespace polity::display
