/*
 * Converts between Big5 pairs and characters from one table, pairToUnicode, laid out as a row of
 * trailCount entries per lead byte, with zero for an unmapped pair. Decoding indexes that table
 * directly. Encoding does a binary search in a sorted inverse, which the first call to
 * unicodeToBig5 builds and later calls share.
 */
#include "big5_table.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace polity::web {
namespace {

#include "big5_table.inc"

constexpr int trailCount = (0x7E - 0x40 + 1) + (0xFE - 0xA1 + 1);

// Closes the gap between the two trail ranges: 7E gives 62 and A1 gives 63. A byte in neither
// range gives -1.
int trailIndex(std::uint8_t trail) {
  if (trail >= 0x40 && trail <= 0x7E) return trail - 0x40;
  if (trail >= 0xA1 && trail <= 0xFE) return (0x7E - 0x40 + 1) + trail - 0xA1;
  return -1;
}

using Encoding = std::pair<char32_t, std::uint16_t>;

// The inverse of pairToUnicode, sorted by character; built on first use.
const std::vector<Encoding>& encodings() {
  static const std::vector<Encoding> table = [] {
    std::vector<Encoding> all;
    all.reserve(std::size(pairToUnicode));
    for (int lead = firstLead; lead <= lastLead; ++lead) {
      for (int t = 0; t < trailCount; ++t) {
        const std::uint16_t c = pairToUnicode[(lead - firstLead) * trailCount + t];
        // Undoes trailIndex: 62 gives back 7E, 63 gives A1.
        const int trail = t < 0x3F ? 0x40 + t : 0xA1 + (t - 0x3F);
        if (c != 0) all.emplace_back(c, static_cast<std::uint16_t>(lead << 8 | trail));
      }
    }
    // Stable: of two pairs decoding to one character the first in table order is kept.
    std::stable_sort(all.begin(), all.end(), [](auto& a, auto& b) { return a.first < b.first; });
    all.erase(std::unique(all.begin(), all.end(), [](auto& a, auto& b) { return a.first == b.first; }),
              all.end());
    for (const auto& [c, code] : encodingExceptions) {
      auto it = std::lower_bound(all.begin(), all.end(), Encoding{c, 0});
      if (it != all.end() && it->first == c) it->second = code;
    }
    // The byte goes in front of a pair already held for the same character, since {c, 0} sorts
    // before it, so a lookup finds the byte.
    for (const auto& [c, byte] : singleByteEncodings) {
      if (c != 0) all.insert(std::lower_bound(all.begin(), all.end(), Encoding{c, 0}), Encoding{c, byte});
    }
    // Runs last, so it can also take out an entry that the steps above changed or inserted.
    for (const char32_t c : decodeOnly) {
      auto it = std::lower_bound(all.begin(), all.end(), Encoding{c, 0});
      if (c != 0 && it != all.end() && it->first == c) all.erase(it);
    }
    return all;
  }();
  return table;
}

}  // namespace

std::optional<char32_t> big5PairToUnicode(std::uint8_t lead, std::uint8_t trail) {
  const int t = trailIndex(trail);
  if (lead < firstLead || lead > lastLead || t < 0) return std::nullopt;
  const std::uint16_t c = pairToUnicode[(lead - firstLead) * trailCount + t];
  if (c == 0) return std::nullopt;
  return c;
}

std::optional<std::uint16_t> unicodeToBig5(char32_t c) {
  const auto& table = encodings();
  auto it = std::lower_bound(table.begin(), table.end(), Encoding{c, 0},
                             [](const Encoding& a, const Encoding& b) { return a.first < b.first; });
  if (it == table.end() || it->first != c) return std::nullopt;
  return it->second;
}

}  // namespace polity::web
