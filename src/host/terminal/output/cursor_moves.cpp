// SPDX-License-Identifier: MIT
#include "host/terminal/output/cursor_moves.h"

#include "host/terminal/output/vt.h"

namespace polity::terminal {

namespace {

// Starts from the absolute move, which works from anywhere, and lets relative moves replace it
// only when strictly shorter. An empty `from` equals no position and skips both branches, so the
// absolute move stands.
std::string shortestMove(std::optional<Position> from, Position to) {
  if (from == to) return {};
  std::string best = vt::cup(to.row, to.column);
  auto consider = [&best](std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  if (from && from->row == to.row) {
    if (to.column == 1) consider("\r");
    if (to.column == from->column - 1) consider("\b");
    // From column 10 to 12 on row 5, the absolute move takes 7 bytes, this one 5 and the forward
    // move 4, so forward wins.
    consider(vt::csi(to.column, vt::CsiFinal::cursorColumn));
    if (to.column > from->column) consider(vt::csi(to.column - from->column, vt::CsiFinal::cursorForward));
    if (to.column < from->column) consider(vt::csi(from->column - to.column, vt::CsiFinal::cursorBack));
  } else if (from && from->column == to.column) {
    consider(vt::csi(to.row, vt::CsiFinal::cursorRow));
    if (to.row > from->row) consider(vt::csi(to.row - from->row, vt::CsiFinal::cursorDown));
    if (to.row < from->row) consider(vt::csi(from->row - to.row, vt::CsiFinal::cursorUp));
  }
  return best;
}

}  // namespace

void appendCursorMove(std::string& out, std::optional<Position> from, Position to) {
  out += shortestMove(from, to);
}

// Builds the same string appendCursorMove appends, so the length is exact, and 0 when already
// there.
std::size_t cursorMoveLength(std::optional<Position> from, Position to) {
  return shortestMove(from, to).size();
}

}  // namespace polity::terminal
