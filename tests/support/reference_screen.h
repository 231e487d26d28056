// SPDX-License-Identifier: MIT
#pragma once
// An independent model of the screen rules, kept deliberately plain: a 25 x 80 byte
// grid, the cursor, and the write, new-row and scroll rules, written out apart from the console.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace polity::testing {

class ReferenceScreen {
 public:
  ReferenceScreen();
  // Starts from a grid and cursor as they stand (row-major, 25 x 80 bytes).
  ReferenceScreen(std::span<const std::uint8_t, 2000> cells, int row, int column);

  void clearScreen();
  // False when the position is invalid (fault 5); nothing moves then.
  bool moveCursor(long row, long column);
  void write(std::string_view text, bool endLine);  // writeText and writeNumber's text
  void endLine() { newRow(); }
  // The fault stop's message, written without the fit rule.
  void faultMessage(std::string_view pieces);
  // The bytes with the byte rules only: no fit rule (the line input's prompt and echo).
  void writeBytes(std::string_view bytes);
  void newRow();

  std::uint8_t at(int row, int column) const { return cells_[index(row, column)]; }
  // Row-major, 25 x 80 bytes, as the console's screen keeps them.
  const std::array<std::uint8_t, 2000>& cells() const { return cells_; }
  int row() const { return row_; }
  int column() const { return column_; }
  int tones() const { return tones_; }

 private:
  static std::size_t index(int row, int column) { return static_cast<std::size_t>((row - 1) * 80 + column - 1); }
  void put(std::uint8_t byte);

  std::array<std::uint8_t, 2000> cells_;
  int row_ = 1;
  int column_ = 1;
  int tones_ = 0;
};

}  // namespace polity::testing
