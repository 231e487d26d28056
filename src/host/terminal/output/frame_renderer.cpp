// SPDX-License-Identifier: MIT
#include "host/terminal/output/frame_renderer.h"

#include <array>

#include "host/terminal/output/best_scroll.h"
#include "host/terminal/output/cursor_moves.h"
#include "host/terminal/output/frame_rows.h"
#include "host/terminal/output/vt.h"
#include "utf8/utf8.h"

namespace polity::terminal {

namespace {

using console::screenColumns;
using console::screenRows;
using display::Unit;

// Erasing and scrolling paint the cells they blank with the current background (xterm's
// BCE, libvterm alike): the colour setting sent before the first clear, as for the clear.
using vt::clearWholeTerminal;
using vt::eraseBelow;
using vt::eraseToRowEnd;
using vt::hideCursor;
using vt::showCursor;

struct RowUnits {
  std::array<Unit, screenColumns> units;
  int count = 0;
  std::array<int, screenColumns + 1> startingAt;  // unit index by column, -1 inside a unit

  RowUnits(console::Row bytes, display::AmbiguousWidth width) {
    count = display::layoutRow(bytes, width, units);
    startingAt.fill(-1);
    for (int k = 0; k < count; ++k) startingAt[static_cast<std::size_t>(units[static_cast<std::size_t>(k)].column)] = k;
  }
  const Unit& operator[](int k) const { return units[static_cast<std::size_t>(k)]; }
};

bool isBlank(const Unit& unit) { return unit.cells == 1 && unit.glyph == U' ' && unit.filler == 0; }

std::size_t unitLength(const Unit& unit) {
  return utf8::utf8Length(unit.glyph) + (unit.filler != 0 ? utf8::utf8Length(unit.filler) : 0);
}

// Every unit takes at least a byte a cell, so rewriting units can only beat a move
// over a distance no longer than the move.
bool bridgeMayPay(std::optional<Position> from, Position to, std::size_t moveLength) {
  return from && from->row == to.row && from->column < to.column &&
         static_cast<std::size_t>(to.column - from->column) <= moveLength;
}

// What takes the cursor to `to`, the start of a unit of `wanted` on its row: where the
// cursor stands a little to the left, rewriting the units in between (which the
// terminal already shows) can be shorter than moving over them.
std::string approach(std::optional<Position> from, const RowUnits& wanted, Position to) {
  std::string move;
  appendCursorMove(move, from, to);
  if (!bridgeMayPay(from, to, move.size())) return move;
  const int first = wanted.startingAt[static_cast<std::size_t>(from->column)];
  if (first < 0) return move;
  std::size_t length = 0;
  int end = first;
  for (; end < wanted.count && wanted[end].column < to.column; ++end) {
    length += unitLength(wanted[end]);
    if (length > move.size()) return move;
  }
  if (end == wanted.count || wanted[end].column != to.column) return move;  // `to` inside a unit
  std::string bridge;
  for (int k = first; k < end; ++k) display::appendUnitText(bridge, wanted[k]);
  return bridge;
}

void drawUnit(const RowUnits& wanted, int row, int k, std::optional<Position>& cursor, std::string& out) {
  const Position start{row, wanted[k].column};
  out += approach(cursor, wanted, start);
  display::appendUnitText(out, wanted[k]);
  const int next = start.column + wanted[k].cells;
  // After the last column the terminal waits to wrap; where it then stands is not
  // the same in every terminal, so the next move is absolute.
  cursor = next <= screenColumns ? std::optional<Position>(Position{row, next}) : std::nullopt;
}

// One row as the terminal shows it and as the frame wants it.
struct RowChange {
  int row;
  RowUnits shown, wanted;

  // The terminal already shows wanted unit `k` where it belongs.
  bool unchanged(int k) const {
    const int s = shown.startingAt[static_cast<std::size_t>(wanted[k].column)];
    return s >= 0 && shown[s] == wanted[k];
  }
};

// How a run of blank units is drawn: the bytes, and where they leave the cursor.
struct BlankRunDrawing {
  std::string bytes;
  std::optional<Position> cursor;
  int last;                  // the last unit the drawing covers
  bool erasedBelow = false;  // every row below erased too: nothing more to draw
};

// The blank units from `first` on, the changed ones written as spaces or the run erased,
// whichever is shorter, counting the way on to the next change on the row.
// `eraseBelowToo`: every row below is blank in the new frame and some are not yet.
BlankRunDrawing drawBlankRun(const RowChange& change, int first, bool eraseBelowToo, std::optional<Position> from) {
  const RowUnits& wanted = change.wanted;
  int end = first, last = first;
  for (; end < wanted.count && isBlank(wanted[end]); ++end) {
    if (!change.unchanged(end)) last = end;
  }
  const bool toRowEnd = end == wanted.count;
  std::optional<Position> afterSpaces = from;
  std::string spaces;
  for (int k = first; k <= last; ++k) {
    if (!change.unchanged(k)) drawUnit(wanted, change.row, k, afterSpaces, spaces);
  }
  int next = last + 1;
  while (next < wanted.count && change.unchanged(next)) ++next;
  const auto onward = [&](std::optional<Position> at) {
    return next < wanted.count ? approach(at, wanted, Position{change.row, wanted[next].column}).size() : 0;
  };
  const Position start{change.row, wanted[first].column};
  const std::string toStart = approach(from, wanted, start);
  const auto shorter = [&](const std::string& erase) {
    return erase.size() + onward(start) < spaces.size() + onward(afterSpaces);
  };
  // Each erase leaves the cursor at the run's start and paints with the background set
  // before the first clear.
  const std::string ed = toStart + std::string(eraseBelow);
  const std::string el = toStart + std::string(eraseToRowEnd);
  const std::string ech = toStart + vt::csi(wanted[last].column - start.column + 1, vt::CsiFinal::eraseCharacters);

  if (toRowEnd && eraseBelowToo) return {ed, start, last, true};  // this row's end and every row below at once
  if (toRowEnd && shorter(el)) return {el, start, last};           // to the row's end
  if (!toRowEnd && shorter(ech)) return {ech, start, last};        // the run alone
  return {spaces, afterSpaces, last};
}

// True when the rows below were erased with this one.
bool drawRow(int row, console::Row before, console::Row after, display::AmbiguousWidth width, bool eraseBelowToo,
             std::optional<Position>& cursor, std::string& out) {
  if (sameRow(before.data(), after.data())) return false;

  const RowChange change{row, RowUnits(before, width), RowUnits(after, width)};
  for (int k = 0; k < change.wanted.count; ++k) {
    if (change.unchanged(k)) continue;
    if (!isBlank(change.wanted[k])) {
      drawUnit(change.wanted, row, k, cursor, out);
      continue;
    }
    BlankRunDrawing blank = drawBlankRun(change, k, eraseBelowToo, cursor);
    out += blank.bytes;
    cursor = blank.cursor;
    if (blank.erasedBelow) return true;
    k = blank.last;
  }
  return false;
}

void drawRows(const Cells& from, const Frame& to, display::AmbiguousWidth width, std::optional<Position>& cursor,
              std::string& out) {
  std::array<bool, screenRows + 1> eraseBelowToo{};
  bool blankBelow = true, changedBelow = false;
  for (int row = screenRows; row >= 1; --row) {
    eraseBelowToo[static_cast<std::size_t>(row)] = blankBelow && changedBelow;
    changedBelow = changedBelow || !sameRow(rowStart(from, row), rowStart(to.cells, row));
    blankBelow = blankBelow && blankRow(rowStart(to.cells, row));
  }
  for (int row = 1; row <= screenRows; ++row) {
    if (drawRow(row, console::rowOf(from, row), to.row(row), width, eraseBelowToo[static_cast<std::size_t>(row)], cursor, out))
      break;
  }
}

std::size_t nonBlankCells(const Cells& cells) {
  std::size_t n = 0;
  for (std::uint8_t b : cells) n += blankByte(b) ? 0 : 1;
  return n;
}

}  // namespace

std::string_view FrameRenderer::colourSetting() const {
  return colours_ == Colours::game ? vt::gameColours : vt::resetColours;
}

void FrameRenderer::forget() {
  shown_.reset();
  cursor_.reset();
  cursorVisible_.reset();
}

void FrameRenderer::setCursorVisible(bool visible, std::string& out) {
  if (cursorVisible_ == visible) return;
  out += visible ? showCursor : hideCursor;
  cursorVisible_ = visible;
}

void FrameRenderer::render(const Frame& frame, std::string& out) {
  if (!frame.cursorVisible) setCursorVisible(false, out);  // before drawing, so the mark does not travel
  if (!shown_) {
    out += colourSetting();  // before the clear, which paints with the current background
    out += vt::home;
    out += clearWholeTerminal;
    cursor_ = Position{1, 1};
    drawRows(blankCells(), frame, width_, cursor_, out);
  } else {
    drawChanges(frame, out);
  }
  shown_ = frame.cells;
  if (frame.cursorVisible) {
    if (bridgeMayPay(cursor_, frame.cursor, cursorMoveLength(cursor_, frame.cursor))) {
      out += approach(cursor_, RowUnits(frame.row(frame.cursor.row), width_), frame.cursor);
    } else {
      appendCursorMove(out, cursor_, frame.cursor);
    }
    cursor_ = frame.cursor;
    setCursorVisible(true, out);
  }
}

void FrameRenderer::drawChanges(const Frame& frame, std::string& out) {
  const std::optional<Position> before = cursor_;
  std::string changes;
  drawRows(*shown_, frame, width_, cursor_, changes);
  if (const auto scroll = findBestScroll(*shown_, frame.cells)) {
    std::string viaScroll;
    appendScroll(*scroll, viaScroll);
    std::optional<Position> cursor = Position{1, 1};
    drawRows(scrolled(*shown_, *scroll), frame, width_, cursor, viaScroll);
    if (viaScroll.size() < changes.size()) {
      changes.swap(viaScroll);
      cursor_ = cursor;
    }
  }
  // Drawn afresh after a clear, every cell that is not blank takes at least a byte: a
  // diff no longer than that needs no redraw to compare with.
  if (changes.size() > clearWholeTerminal.size() + nonBlankCells(frame.cells)) {
    const std::optional<Position> afterChanges = cursor_;
    std::string afresh(clearWholeTerminal);
    cursor_ = before;
    drawRows(blankCells(), frame, width_, cursor_, afresh);
    if (afresh.size() < changes.size()) {
      out += afresh;
      return;
    }
    cursor_ = afterChanges;
  }
  out += changes;
}

void FrameRenderer::appendRelease(Position at, std::string& out) {
  if (colours_ == Colours::game) out += vt::resetColours;
  appendCursorMove(out, cursor_, at);
  cursor_ = at;
  out += showCursor;
  cursorVisible_ = true;
}

}  // namespace polity::terminal
