// SPDX-License-Identifier: MIT
#include "support/reference_screen.h"

#include <algorithm>

namespace polity::testing {

// Plays bytes onto a grid held row by row, moving a 1-based cursor as it goes. Text enters through
// write, which may start a new row first, then writeBytes, which acts on control codes itself and
// hands other bytes to put. Both put and the line-ending codes go through newRow, where scrolling
// happens.
ReferenceScreen::ReferenceScreen() { cells_.fill(' '); }

ReferenceScreen::ReferenceScreen(std::span<const std::uint8_t, 2000> cells, int row, int column)
    : row_(row), column_(column) {
  std::copy(cells.begin(), cells.end(), cells_.begin());
}

void ReferenceScreen::clearScreen() {
  cells_.fill(' ');
  row_ = 1;
  column_ = 1;
}

bool ReferenceScreen::moveCursor(long row, long column) {
  if (row < 1 || row > 25) return false;
  if (column < 1 || column > 80) return false;
  row_ = static_cast<int>(row);
  column_ = static_cast<int>(column);
  return true;
}

void ReferenceScreen::newRow() {
  column_ = 1;
  if (row_ <= 23) {
    row_ += 1;
    return;
  }
  // Row 24 scrolls in place; row 25 drops to 24 and scrolls. Row 25 itself never moves.
  row_ = 24;
  // Rows 2 to 24 move up onto rows 1 to 23; copying forwards is right because the target lies
  // before the source.
  std::copy(cells_.begin() + 80, cells_.begin() + 24 * 80, cells_.begin());
  std::fill(cells_.begin() + 23 * 80, cells_.begin() + 24 * 80, ' ');
}

void ReferenceScreen::put(std::uint8_t byte) {
  cells_[index(row_, column_)] = byte;
  column_ += 1;
  // Wraps at once, so filling column 80 leaves the cursor at column 1 of the next row.
  if (column_ == 81) newRow();
}

void ReferenceScreen::writeBytes(std::string_view bytes) {
  for (const char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    switch (byte) {
      case 7: tones_ += 1; break;
      case 9:
        // One space goes out before the test, so a tab at column 9 runs on to 17; from column 80
        // the wrap to column 1 ends it.
        put(' ');
        while (column_ % 8 != 1) put(' ');
        break;
      case 10:
      case 13: newRow(); break;
      case 11: row_ = 1; column_ = 1; break;
      case 12: clearScreen(); break;
      case 28:
        if (column_ < 80) column_ += 1;
        else if (row_ < 24) { row_ += 1; column_ = 1; }
        break;
      case 29:
        if (column_ > 1) column_ -= 1;
        else if (row_ > 1) { row_ -= 1; column_ = 80; }
        break;
      case 30: if (row_ > 1) row_ -= 1; break;
      case 31: if (row_ < 24) row_ += 1; break;
      default: put(byte);
    }
  }
}

void ReferenceScreen::write(std::string_view text, bool endLine) {
  // At column 71, ten bytes fit (70 + 10 = 80) but eleven start a new row.
  if (column_ - 1 + static_cast<long>(text.size()) > 80) newRow();
  writeBytes(text);
  if (endLine) newRow();
}

void ReferenceScreen::faultMessage(std::string_view pieces) {
  newRow();
  writeBytes(pieces);
}

}  // namespace polity::testing
