// SPDX-License-Identifier: MIT
#pragma once
// Which bytes pair up as Big5 reads them, and the one pair outside standard Big5 the game
// writes. gen_big5_tables.py and web/build_font.py read the numbers below from this file:
// keep each as `name = 0xHEX;` on a line of its own.

#include <cstdint>

namespace polity::big5 {

inline constexpr std::uint8_t firstLeadByte = 0x81;
inline constexpr std::uint8_t lastLeadByte = 0xFE;
// Trail bytes lie in two ranges.
inline constexpr std::uint8_t firstLowTrailByte = 0x40;
inline constexpr std::uint8_t lastLowTrailByte = 0x7E;
inline constexpr std::uint8_t firstHighTrailByte = 0xA1;
inline constexpr std::uint8_t lastHighTrailByte = 0xFE;

constexpr bool isLeadByte(std::uint8_t b) { return b >= firstLeadByte && b <= lastLeadByte; }
constexpr bool isTrailByte(std::uint8_t b) {
  return (b >= firstLowTrailByte && b <= lastLowTrailByte) || (b >= firstHighTrailByte && b <= lastHighTrailByte);
}

// FA 42, in the user-defined area, which glibc's "BIG5" does not map. The source writes it
// as U+E002 (where the usual mapping of that area puts it) and the display shows it as 金:
// the mainstream table's "工商、金融界".
inline constexpr std::uint8_t userDefinedLead = 0xFA;
inline constexpr std::uint8_t userDefinedTrail = 0x42;
inline constexpr char32_t userDefinedFA42 = 0xE002;
inline constexpr char32_t userDefinedFA42Glyph = 0x91D1;
static_assert(userDefinedFA42Glyph == U'金');

constexpr bool isUserDefinedFA42(std::uint8_t lead, std::uint8_t trail) {
  return lead == userDefinedLead && trail == userDefinedTrail;
}

}  // namespace polity::big5
