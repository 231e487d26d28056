// SPDX-License-Identifier: MIT
#include "host/terminal/cursor_moves.h"

#include "host/terminal/csi.h"

namespace polity::terminal {

namespace {

// Finds the shortest byte sequence that takes the cursor from one position to another, for
// appending or just for measuring. Both public functions go through shortestMove, so a measured
// length matches what would be written.
std::string absolute(Position to) {
  // CUP with its defaults left out: ESC [ H is row 1 column 1, ESC [ r H is column 1.
  std::string s = "\x1b[";
  if (to.row != 1 || to.column != 1) s += std::to_string(to.row);
  if (to.column != 1) s += ';' + std::to_string(to.column);
  return s + 'H';
}

// An unknown `from` leaves only the absolute move. From row 5 column 10 to column 12, ESC [5;12H
// takes 7 bytes, ESC [12G 5 and ESC [2C 4, so the last wins.
std::string shortestMove(std::optional<Position> from, Position to) {
  if (from == to) return {};
  std::string best = absolute(to);
  auto consider = [&best](std::string candidate) {
    // Strictly shorter, so on a tie the earlier candidate stays.
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  if (from && from->row == to.row) {
    if (to.column == 1) consider("\r");
    if (to.column == from->column - 1) consider("\b");
    consider(csi(to.column, 'G'));  // CHA
    if (to.column > from->column) consider(csi(to.column - from->column, 'C'));
    if (to.column < from->column) consider(csi(from->column - to.column, 'D'));
  } else if (from && from->column == to.column) {
    consider(csi(to.row, 'd'));  // VPA
    if (to.row > from->row) consider(csi(to.row - from->row, 'B'));
    if (to.row < from->row) consider(csi(from->row - to.row, 'A'));
  }
  return best;
}

}  // namespace

void appendCursorMove(std::string& out, std::optional<Position> from, Position to) {
  out += shortestMove(from, to);
}

std::size_t cursorMoveLength(std::optional<Position> from, Position to) {
  return shortestMove(from, to).size();
}

}  // namespace polity::terminal
