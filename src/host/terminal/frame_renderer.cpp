#include "frame_renderer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "cursor_moves.h"

namespace polity::terminal {

namespace {

using console::screenColumns;
using console::screenRows;
using display::Unit;

constexpr std::string_view clearWholeTerminal = "\x1b[2J";  // keeps the cursor where it is
constexpr std::string_view showCursor = "\x1b[?25h";
constexpr std::string_view hideCursor = "\x1b[?25l";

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

const Cells& blankCells() {
  static const Cells blank = [] {
    Cells cells;
    cells.fill(' ');
    return cells;
  }();
  return blank;
}

console::Row rowOf(const Cells& cells, int row) {
  return console::Row(cells.data() + (row - 1) * screenColumns, screenColumns);
}

void appendUnit(const Unit& unit, std::string& out) {
  display::appendUtf8(out, unit.glyph);
  if (unit.filler != 0) display::appendUtf8(out, unit.filler);
}

std::size_t unitLength(const Unit& unit) {
  std::string text;
  appendUnit(unit, text);
  return text.size();
}

}  // namespace

std::string_view FrameRenderer::colourSetting() const {
  // SGR 37;40: palette entries 7 and 0, the PC's light grey on black. The 16-colour
  // form reaches every terminal (the 256-colour 38;5;7 names the same entries) and is shorter.
  return colours_ == Colours::game ? "\x1b[0;37;40m" : "\x1b[0m";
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
    out += "\x1b[H";
    out += clearWholeTerminal;
    cursor_ = Position{1, 1};
    drawRows(&blankCells(), frame, out);
  } else {
    // Whichever is shorter: the changes, or a clear and the screen drawn afresh.
    std::string changes;
    const auto cursorBefore = cursor_;
    drawRows(&*shown_, frame, changes);
    const auto cursorAfterChanges = cursor_;

    std::string afresh(clearWholeTerminal);
    cursor_ = cursorBefore;
    drawRows(&blankCells(), frame, afresh);
    if (changes.size() <= afresh.size()) {
      out += changes;
      cursor_ = cursorAfterChanges;
    } else {
      out += afresh;
    }
  }
  shown_ = frame.cells;
  if (frame.cursorVisible) {
    appendCursorMove(out, cursor_, frame.cursor);
    cursor_ = frame.cursor;
    setCursorVisible(true, out);
  }
}

void FrameRenderer::drawRows(const Cells* from, const Frame& to, std::string& out) {
  for (int row = 1; row <= screenRows; ++row) drawRow(row, from, to, out);
}

void FrameRenderer::drawRow(int row, const Cells* from, const Frame& to, std::string& out) {
  const console::Row before = rowOf(*from, row);
  const console::Row after = to.row(row);
  if (std::memcmp(before.data(), after.data(), screenColumns) == 0) return;

  const RowUnits shown(before, width_);
  const RowUnits wanted(after, width_);
  auto unchanged = [&](int k) {
    const int s = shown.startingAt[static_cast<std::size_t>(wanted[k].column)];
    return s >= 0 && shown[s] == wanted[k];
  };

  for (int k = 0; k < wanted.count; ++k) {
    if (unchanged(k)) continue;
    const Position start{row, wanted[k].column};
    // Where the cursor already stands a little to the left, rewriting the unchanged
    // units in between can be shorter than moving over them.
    if (cursor_ && cursor_->row == row && cursor_->column < start.column) {
      const int from = wanted.startingAt[static_cast<std::size_t>(cursor_->column)];
      if (from >= 0) {
        std::size_t bridge = 0;
        for (int j = from; j < k; ++j) bridge += unitLength(wanted[j]);
        if (bridge <= cursorMoveLength(cursor_, start)) {
          for (int j = from; j < k; ++j) appendUnit(wanted[j], out);
          cursor_ = start;
        }
      }
    }
    appendCursorMove(out, cursor_, start);
    appendUnit(wanted[k], out);
    const int next = start.column + wanted[k].cells;
    // After the last column the terminal waits to wrap; where it then stands is not
    // the same in every terminal, so the next move is absolute.
    cursor_ = next <= screenColumns ? std::optional<Position>(Position{row, next}) : std::nullopt;
  }
}

void FrameRenderer::appendRelease(Position at, std::string& out) {
  if (colours_ == Colours::game) out += "\x1b[0m";
  appendCursorMove(out, cursor_, at);
  cursor_ = at;
  out += showCursor;
  cursorVisible_ = true;
}

}  // namespace polity::terminal
