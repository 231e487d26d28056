// SPDX-License-Identifier: MIT
#include "big5/decode_big5.h"

#include <algorithm>
#include <iterator>

#include "big5/big5_tables.h"
#include "big5/encode_big5.h"

namespace polity::big5 {

namespace {
constexpr int lowTrails = 0x7E - 0x40 + 1;  // trails 40-7E, then A1-FE
#ifndef POLITY_BIG5_PAIR_LIST
constexpr int trailCount = lowTrails + (0xFE - 0xA1 + 1);
#endif

int trailIndex(std::uint8_t trail) {
  if (trail >= 0x40 && trail <= 0x7E) return trail - 0x40;
  if (trail >= 0xA1 && trail <= 0xFE) return lowTrails + (trail - 0xA1);
  return -1;
}
}  // namespace

std::optional<char32_t> decodeBig5Pair(std::uint8_t lead, std::uint8_t trail) {
  if (lead == 0xFA && trail == 0x42) return userDefinedFA42;
  const int t = trailIndex(trail);
  if (lead < tables::firstLead || lead > tables::lastLead || t < 0) return std::nullopt;
#ifdef POLITY_BIG5_PAIR_LIST
  const auto pair = static_cast<std::uint16_t>(lead << 8 | trail);
  const auto* found = std::lower_bound(std::begin(tables::listedPairs), std::end(tables::listedPairs), pair);
  if (found == std::end(tables::listedPairs) || *found != pair) return std::nullopt;
  const std::uint16_t c = tables::listedCharacters[found - std::begin(tables::listedPairs)];
#else
  const std::uint16_t c = tables::pairCharacters[(lead - tables::firstLead) * trailCount + t];
#endif
  if (c == 0) return std::nullopt;
  return c;
}

}  // namespace polity::big5
