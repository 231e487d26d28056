// SPDX-License-Identifier: MIT
#pragma once
// The rows of a frame's cells, as the renderer and the scroll search read them.

#include <cstdint>
#include <cstring>

#include "console/screen_model.h"
#include "host/terminal/output/frame.h"

namespace polity::terminal {

inline const std::uint8_t* rowStart(const Cells& cells, int row) { return console::rowOf(cells, row).data(); }

inline bool sameRow(const std::uint8_t* a, const std::uint8_t* b) {
  return std::memcmp(a, b, console::screenColumns) == 0;
}

// Byte 0 shows as a space too, and neither can be half of a pair.
inline bool blankByte(std::uint8_t b) { return b == ' ' || b == 0; }

inline bool blankRow(const std::uint8_t* bytes) {
  for (int c = 0; c < console::screenColumns; ++c) {
    if (!blankByte(bytes[c])) return false;
  }
  return true;
}

// What a cleared terminal shows.
inline const Cells& blankCells() {
  static const Cells blank = [] {
    Cells cells;
    cells.fill(' ');
    return cells;
  }();
  return blank;
}

}  // namespace polity::terminal
