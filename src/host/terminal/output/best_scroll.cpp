// SPDX-License-Identifier: MIT
#include "host/terminal/output/best_scroll.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "host/terminal/output/vt.h"
#include "host/terminal/output/frame_rows.h"

namespace polity::terminal {

namespace {

using console::screenColumns;
using console::screenRows;

std::size_t decimalLength(int n) { return n < 10 ? 1 : n < 100 ? 2 : 3; }

// The length of what appendScroll writes.
std::size_t scrollLength(const Scroll& s) {
  const int n = std::abs(s.by);
  return (2 + decimalLength(s.top) + 1 + decimalLength(s.bottom) + 1) + (n == 1 ? 3 : 3 + decimalLength(n)) +
         vt::wholeScrollRegion.size();
}

// A rough count of the bytes that turn one row into another, enough to rank the ways
// of scrolling.
int roughCost(const std::uint8_t* from, const std::uint8_t* to) {
  if (sameRow(from, to)) return 0;  // most rows; one memcmp is cheaper than the loop
  int cost = 0, sameFor = screenColumns;
  for (int c = 0; c < screenColumns; ++c) {
    if (from[c] == to[c]) {
      ++sameFor;
      continue;
    }
    if (sameFor > 4) cost += 6;  // a cursor move
    cost += blankByte(to[c]) ? 1 : 2;
    sameFor = 0;
  }
  return cost;
}

}  // namespace

void appendScroll(const Scroll& s, std::string& out) {
  // An explicit region even for rows 1-25: the terminal may have more rows than the game.
  out += vt::decstbm(s.top, s.bottom);
  out += s.by > 0 ? vt::csi(s.by, vt::CsiFinal::scrollUp) : vt::csi(-s.by, vt::CsiFinal::scrollDown);
  out += vt::wholeScrollRegion;
}

Cells scrolled(const Cells& cells, const Scroll& s) {
  Cells out = cells;
  for (int row = s.top; row <= s.bottom; ++row) {
    std::uint8_t* to = out.data() + console::cellIndex(row, 1);
    const int source = row + s.by;
    if (source >= s.top && source <= s.bottom) {
      std::memcpy(to, rowStart(cells, source), screenColumns);
    } else {
      std::memset(to, ' ', screenColumns);
    }
  }
  return out;
}

std::optional<Scroll> findBestScroll(const Cells& shown, const Cells& wanted) {
  std::array<int, screenRows + 1> inPlace{};    // rough cost of each row drawn over itself
  std::array<int, screenRows + 1> blankGain{};  // and what blanking it first saves
  int changedRows = 0;
  for (int r = 1; r <= screenRows; ++r) {
    const auto i = static_cast<std::size_t>(r);
    inPlace[i] = roughCost(rowStart(shown, r), rowStart(wanted, r));
    blankGain[i] = inPlace[i] - roughCost(rowStart(blankCells(), r), rowStart(wanted, r));
    changedRows += inPlace[i] != 0 ? 1 : 0;
  }
  if (changedRows < 2) return std::nullopt;

  std::optional<Scroll> best;
  long bestGain = 0;
  for (int by = 1 - screenRows; by < screenRows; ++by) {
    if (by == 0) continue;
    // Worth a look only when some row that needs drawing is found exactly where it comes to.
    bool lands = false;
    for (int r = std::max(1, 1 - by); r <= std::min(screenRows, screenRows - by) && !lands; ++r) {
      lands = inPlace[static_cast<std::size_t>(r)] != 0 && !blankRow(rowStart(wanted, r)) &&
              sameRow(rowStart(shown, r + by), rowStart(wanted, r));
    }
    if (!lands) continue;
    // Prefix sums: moved[r] saves by rows before r arriving from `by` rows away, blanked[r] by their blanking.
    std::array<long, screenRows + 2> moved{}, blanked{};
    for (int r = 1; r <= screenRows; ++r) {
      const auto i = static_cast<std::size_t>(r);
      const int source = r + by;
      const int gain = source >= 1 && source <= screenRows
                           ? inPlace[i] - roughCost(rowStart(shown, source), rowStart(wanted, r))
                           : 0;
      moved[i + 1] = moved[i] + gain;
      blanked[i + 1] = blanked[i] + blankGain[i];
    }
    auto sum = [](const std::array<long, screenRows + 2>& prefix, int first, int last) {
      return prefix[static_cast<std::size_t>(last + 1)] - prefix[static_cast<std::size_t>(first)];
    };
    const int n = std::abs(by);
    for (int top = 1; top + n <= screenRows; ++top) {
      for (int bottom = top + n; bottom <= screenRows; ++bottom) {
        const Scroll s{top, bottom, by};
        const long gain = (by > 0 ? sum(moved, top, bottom - n) + sum(blanked, bottom - n + 1, bottom)
                                  : sum(moved, top + n, bottom) + sum(blanked, top, top + n - 1)) -
                          static_cast<long>(scrollLength(s));
        if (gain > bestGain) {
          bestGain = gain;
          best = s;
        }
      }
    }
  }
  return best;
}

}  // namespace polity::terminal
