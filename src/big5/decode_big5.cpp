// SPDX-License-Identifier: MIT
#include "big5/decode_big5.h"

#include <algorithm>
#include <iterator>

#include "big5/big5_bytes.h"
#include "big5/big5_tables.h"

namespace polity::big5 {

namespace {
// The table's trails: the low range, then the high one.
constexpr int lowTrails = lastLowTrailByte - firstLowTrailByte + 1;
#ifndef POLITY_BIG5_PAIR_LIST
// 63 low trails and 94 high ones make 157 places for each lead byte.
constexpr int trailCount = lowTrails + (lastHighTrailByte - firstHighTrailByte + 1);
#endif

// Closes the gap between the two ranges: 40 gives 0, 7E gives 62, A1 gives 63, FE gives 156. Any
// other byte gives -1.
int trailIndex(std::uint8_t trail) {
  if (trail >= firstLowTrailByte && trail <= lastLowTrailByte) return trail - firstLowTrailByte;
  if (trail >= firstHighTrailByte && trail <= lastHighTrailByte) return lowTrails + (trail - firstHighTrailByte);
  return -1;
}
}  // namespace

// FA 42 is answered before the tables are asked, as they follow glibc, which does not map it.
std::optional<char32_t> decodeBig5Pair(std::uint8_t lead, std::uint8_t trail) {
  if (isUserDefinedFA42(lead, trail)) return userDefinedFA42;
  const int t = trailIndex(trail);
  if (lead < tables::firstLead || lead > tables::lastLead || t < 0) return std::nullopt;
#ifdef POLITY_BIG5_PAIR_LIST
  // The binary search needs listedPairs in ascending order, with listedCharacters in the same
  // order beside it.
  const auto pair = static_cast<std::uint16_t>(lead << 8 | trail);
  const auto* found = std::lower_bound(std::begin(tables::listedPairs), std::end(tables::listedPairs), pair);
  if (found == std::end(tables::listedPairs) || *found != pair) return std::nullopt;
  const std::uint16_t c = tables::listedCharacters[found - std::begin(tables::listedPairs)];
#else
  // One row of trailCount entries per lead: the second lead with trail A1 reads entry 157 + 63 =
  // 220.
  const std::uint16_t c = tables::pairCharacters[(lead - tables::firstLead) * trailCount + t];
#endif
  // Zero marks a pair without a character.
  if (c == 0) return std::nullopt;
  return c;
}

}  // namespace polity::big5
