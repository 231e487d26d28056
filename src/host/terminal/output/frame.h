// SPDX-License-Identifier: MIT
#pragma once
// What the console asked to be shown at one present: the byte grid and the cursor.

#include <array>
#include <cstdint>

#include "console/screen_model.h"

namespace polity::terminal {

struct Position {
  int row = 1, column = 1;  // 1-based terminal coordinates
  bool operator==(const Position&) const = default;
};

using console::Cells;

struct Frame {
  Cells cells{};
  Position cursor;
  bool cursorVisible = false;

  static Frame of(const console::Screen& screen, bool cursorVisible) {
    return Frame{screen.cells(), Position{screen.row(), screen.column()}, cursorVisible};
  }
  console::Row row(int r) const { return console::rowOf(cells, r); }
};

}  // namespace polity::terminal
