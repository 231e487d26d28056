// SPDX-License-Identifier: MIT
#include "console/screen_model.h"

#include <algorithm>

namespace polity::console {

namespace {
constexpr std::uint8_t space = ' ';
}

Screen::Screen() { cells_.fill(space); }

void Screen::clear() {
  cells_.fill(space);
  row_ = 1;
  column_ = 1;
}

// Moves rows 2-24 up by one and blanks row 24; row 25 is untouched. The ranges overlap, which
// std::copy allows because the destination begins before the source.
void Screen::scroll() {
  auto scrolling = cells_.begin() + cellIndex(scrollingRows + 1, 1);
  std::copy(cells_.begin() + screenColumns, scrolling, cells_.begin());
  std::fill(scrolling - screenColumns, scrolling, space);
}

void Screen::newRow() {
  column_ = 1;
  if (row_ < scrollingRows) {
    ++row_;
  } else {
    row_ = scrollingRows;  // from row 25 the cursor re-enters the scrolling area
    scroll();
  }
}

void Screen::storeByte(std::uint8_t byte) {
  cells_[cellIndex(row_, column_)] = byte;
  // Filling column 80 moves to the next row at once, so a byte stored there in row 24 or 25
  // scrolls the screen.
  if (++column_ > screenColumns) newRow();
}

void Screen::writeByte(std::uint8_t byte) {
  switch (byte) {
    case 7:
      break;
    case 9:
      // Stores at least one space: from column 1 the cursor goes to 9, and from 73 it wraps to
      // column 1 of the new row.
      do storeByte(space);
      while ((column_ - 1) % 8 != 0);
      break;
    case 10:
    case 13:
      newRow();
      break;
    case 11:
      row_ = 1;
      column_ = 1;
      break;
    case 12:
      clear();
      break;
    case 28:
      // Unlike a stored byte, this move does not scroll: at column 80 of row 24 or 25 the cursor
      // stays.
      if (column_ < screenColumns) {
        ++column_;
      } else if (row_ < scrollingRows) {
        ++row_;
        column_ = 1;
      }
      break;
    case 29:
      if (column_ > 1) {
        --column_;
      } else if (row_ > 1) {
        --row_;
        column_ = screenColumns;
      }
      break;
    case 30:
      if (row_ > 1) --row_;
      break;
    case 31:
      if (row_ < scrollingRows) ++row_;
      break;
    default:
      storeByte(byte);
  }
}

void Screen::writeBytes(std::string_view bytes) {
  for (char c : bytes) writeByte(static_cast<std::uint8_t>(c));
}

bool Screen::needsNewRowFor(std::size_t length) const {
  // An exact fit counts as fitting: at column 71, ten bytes give 70 + 10 = 80.
  return static_cast<std::size_t>(column_ - 1) + length > screenColumns;
}

void Screen::setCursor(int row, int column) {
  row_ = row;
  column_ = column;
}

}  // namespace polity::console
