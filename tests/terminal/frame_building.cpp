// SPDX-License-Identifier: MIT
#include "terminal/frame_building.h"

#include "big5/encode_big5.h"

namespace polity::testing {

// Builds frames by filling the grid with spaces and writing bytes over it, with UTF-8 text turned
// into Big5 before it takes the same path.
terminal::Frame blankFrame() {
  terminal::Frame frame;
  frame.cells.fill(' ');
  return frame;
}

void put(terminal::Frame& frame, int row, int column, std::string_view bytes) {
  for (char c : bytes) {
    // One byte fills one cell, so a two-byte Big5 character takes two columns.
    frame.cells[console::cellIndex(row, column)] = static_cast<std::uint8_t>(c);
    ++column;
  }
}

void putText(terminal::Frame& frame, int row, int column, std::string_view utf8) {
  put(frame, row, column, big5::encodeBig5(utf8).value());
}

}  // namespace polity::testing
