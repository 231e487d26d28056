// SPDX-License-Identifier: MIT
#pragma once
// The 80 x 25 byte-cell screen and the rules by which bytes land on it.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace polity::console {

inline constexpr int screenRows = 25;
inline constexpr int screenColumns = 80;
inline constexpr int scrollingRows = 24;  // rows 1-24 scroll; row 25 never does

// The whole grid, row by row.
using Cells = std::array<std::uint8_t, screenRows * screenColumns>;
using Row = std::span<const std::uint8_t, screenColumns>;

// Where row r, column c (from 1) sits in Cells.
constexpr std::size_t cellIndex(int row, int column) {
  return static_cast<std::size_t>((row - 1) * screenColumns + (column - 1));
}
constexpr Row rowOf(const Cells& cells, int row) { return Row(cells.data() + cellIndex(row, 1), screenColumns); }

// Cells hold one byte each; every cell is light grey on black, so no colour is kept.
class Screen {
 public:
  Screen();

  void clear();
  // The new-row step: column 1, then down a row, scrolling at rows 24 and 25.
  void newRow();
  // Stores a byte at the cursor and moves on, except the control bytes: 9 (spaces to the
  // next tab stop), 10 and 13 (new row), 11 (home), 12 (clear), 28-31 (right, left, up,
  // down). Byte 7 leaves cells and cursor as they are: sounding it is the console's business.
  void writeByte(std::uint8_t byte);
  void writeBytes(std::string_view bytes);
  // True when a text of `length` bytes would not fit into the rest of the row.
  bool needsNewRowFor(std::size_t length) const;

  int row() const { return row_; }
  int column() const { return column_; }
  void setCursor(int row, int column);  // caller has checked 1..25 x 1..80

  std::uint8_t at(int row, int column) const { return cells_[cellIndex(row, column)]; }
  Row rowBytes(int row) const { return rowOf(cells_, row); }
  const Cells& cells() const { return cells_; }

 private:
  void storeByte(std::uint8_t byte);
  void scroll();

  Cells cells_;
  int row_ = 1;
  int column_ = 1;
};

}  // namespace polity::console
