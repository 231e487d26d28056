// SPDX-License-Identifier: MIT
// Terminal columns of a glyph, from the East Asian Width table generated at development
// time from Debian's unicode-data (see gen_width_table.py).

#include <algorithm>
#include <iterator>

#include "display/display.h"

namespace polity::display {
namespace detail {

struct CodeRange {
  char32_t first;
  char32_t last;
};

#include "display/width_table.inc"

// terminalColumns below skips the search for code points under these.
static_assert(wideRanges[0].first >= 0x1100 && ambiguousRanges[0].first >= 0xA1);

constexpr bool inRanges(const CodeRange* begin, const CodeRange* end, char32_t c) {
  const CodeRange* it = std::upper_bound(begin, end, c, [](char32_t v, const CodeRange& r) { return v < r.first; });
  return it != begin && c <= std::prev(it)->last;
}

}  // namespace detail

int terminalColumns(char32_t glyph, AmbiguousWidth width) {
  using namespace detail;
  if (glyph < 0x1100) {
    // Below the first wide range: only ambiguous ones can be two columns.
    if (width == AmbiguousWidth::narrow || glyph < 0xA1) return 1;
  }
  if (inRanges(std::begin(wideRanges), std::end(wideRanges), glyph)) return 2;
  if (width == AmbiguousWidth::wide &&
      inRanges(std::begin(ambiguousRanges), std::end(ambiguousRanges), glyph)) {
    return 2;
  }
  return 1;
}

int textColumns(std::string_view utf8, AmbiguousWidth width) {
  int columns = 0;
  for (std::size_t at = 0; at < utf8.size();) columns += terminalColumns(utf8::nextCharacter(utf8, at), width);
  return columns;
}

}  // namespace polity::display
