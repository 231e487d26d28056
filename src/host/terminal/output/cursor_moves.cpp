// SPDX-License-Identifier: MIT
#include "host/terminal/output/cursor_moves.h"

#include "host/terminal/output/vt.h"

namespace polity::terminal {

namespace {

// Builds the candidate sequences for a cursor move and keeps the shortest, starting from the
// absolute row-and-column form, which is the only choice when the start is unknown or both
// coordinates differ. Appending and measuring share this choice, so the length matches what is
// written.
std::string shortestMove(std::optional<Position> from, Position to) {
  if (from == to) return {};
  std::string best = vt::cup(to.row, to.column);
  auto consider = [&best](std::string candidate) {
    // On a tie the earlier candidate stays.
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  if (from && from->row == to.row) {
    if (to.column == 1) consider("\r");
    if (to.column == from->column - 1) consider("\b");
    consider(vt::csi(to.column, 'G'));  // CHA
    // From column 9 to 12 the step, 3, needs one digit where the absolute column needs two.
    if (to.column > from->column) consider(vt::csi(to.column - from->column, 'C'));
    if (to.column < from->column) consider(vt::csi(from->column - to.column, 'D'));
  } else if (from && from->column == to.column) {
    consider(vt::csi(to.row, 'd'));  // VPA
    if (to.row > from->row) consider(vt::csi(to.row - from->row, 'B'));
    if (to.row < from->row) consider(vt::csi(from->row - to.row, 'A'));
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
