#include "frame_renderer.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "cursor_moves.h"

namespace polity::terminal {

namespace {

using console::screenColumns;
using console::screenRows;
using display::Unit;

// Erasing and scrolling paint the cells they blank with the current background (xterm's
// BCE, libvterm alike): the colour setting sent before the first clear, as for the clear.
constexpr std::string_view clearWholeTerminal = "\x1b[2J";  // keeps the cursor where it is
constexpr std::string_view eraseToRowEnd = "\x1b[K";        // keeps the cursor where it is
constexpr std::string_view eraseBelow = "\x1b[J";           // the rest of the row and every row below
constexpr std::string_view wholeScrollRegion = "\x1b[r";    // homes the cursor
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

const std::uint8_t* rowStart(const Cells& cells, int row) { return cells.data() + (row - 1) * screenColumns; }

console::Row rowOf(const Cells& cells, int row) { return console::Row(rowStart(cells, row), screenColumns); }

bool sameRow(const std::uint8_t* a, const std::uint8_t* b) { return std::memcmp(a, b, screenColumns) == 0; }

// Byte 0 shows as a space too, and neither can be half of a pair.
bool blankByte(std::uint8_t b) { return b == ' ' || b == 0; }

bool blankRow(const std::uint8_t* bytes) {
  for (int c = 0; c < screenColumns; ++c) {
    if (!blankByte(bytes[c])) return false;
  }
  return true;
}

const Cells& blankCells() {
  static const Cells blank = [] {
    Cells cells;
    cells.fill(' ');
    return cells;
  }();
  return blank;
}

bool isBlank(const Unit& unit) { return unit.cells == 1 && unit.glyph == U' ' && unit.filler == 0; }

std::size_t utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

std::size_t unitLength(const Unit& unit) {
  return utf8Length(unit.glyph) + (unit.filler != 0 ? utf8Length(unit.filler) : 0);
}

std::size_t decimalLength(int n) { return n < 10 ? 1 : n < 100 ? 2 : 3; }

// ESC [ n final, the count left out when it is 1.
std::string csi(int n, char final) {
  std::string s = "\x1b[";
  if (n != 1) s += std::to_string(n);
  s += final;
  return s;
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

// `eraseBelowToo`: every row below is blank in the new frame and some are not yet, so
// erasing to the end of the screen (as short as erasing to the end of the row) does
// them too. True when it did.
bool drawRow(int row, console::Row before, console::Row after, display::AmbiguousWidth width, bool eraseBelowToo,
             std::optional<Position>& cursor, std::string& out) {
  if (sameRow(before.data(), after.data())) return false;

  const RowUnits shown(before, width);
  const RowUnits wanted(after, width);
  auto unchanged = [&](int k) {
    const int s = shown.startingAt[static_cast<std::size_t>(wanted[k].column)];
    return s >= 0 && shown[s] == wanted[k];
  };

  for (int k = 0; k < wanted.count; ++k) {
    if (unchanged(k)) continue;
    if (!isBlank(wanted[k])) {
      drawUnit(wanted, row, k, cursor, out);
      continue;
    }
    // A run of blanks from here: written as spaces, or erased where that is shorter.
    int end = k, last = k;
    for (; end < wanted.count && isBlank(wanted[end]); ++end) {
      if (!unchanged(end)) last = end;
    }
    const std::optional<Position> from = cursor;
    std::string spaces;
    for (int j = k; j <= last; ++j) {
      if (!unchanged(j)) drawUnit(wanted, row, j, cursor, spaces);
    }
    const std::optional<Position> afterSpaces = cursor;
    const Position start{row, wanted[k].column};
    std::string erase = approach(from, wanted, start);

    if (end == wanted.count) {  // blank to the end of the row
      erase += eraseBelowToo ? eraseBelow : eraseToRowEnd;
      if (eraseBelowToo || erase.size() < spaces.size()) {
        out += erase;
        cursor = start;
        return eraseBelowToo;
      }
      out += spaces;
      return false;
    }

    erase += csi(wanted[last].column - start.column + 1, 'X');  // ECH, which keeps the cursor where it is
    // The next change is reached from where each way leaves the cursor.
    int next = last + 1;
    while (next < wanted.count && unchanged(next)) ++next;
    std::size_t spacesCost = spaces.size(), eraseCost = erase.size();
    if (next < wanted.count) {
      const Position nextStart{row, wanted[next].column};
      spacesCost += approach(afterSpaces, wanted, nextStart).size();
      eraseCost += approach(start, wanted, nextStart).size();
    }
    if (eraseCost < spacesCost) {
      out += erase;
      cursor = start;
    } else {
      out += spaces;
    }
    k = last;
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
    if (drawRow(row, rowOf(from, row), to.row(row), width, eraseBelowToo[static_cast<std::size_t>(row)], cursor, out))
      break;
  }
}

std::size_t nonBlankCells(const Cells& cells) {
  std::size_t n = 0;
  for (std::uint8_t b : cells) n += blankByte(b) ? 0 : 1;
  return n;
}

// ---- Scrolling ----

// Rows top..bottom move up by `by` rows (down when it is negative); the rows that
// come in are blank.
struct Scroll {
  int top, bottom, by;
};

std::size_t scrollLength(const Scroll& s) {
  const int n = std::abs(s.by);
  return (2 + decimalLength(s.top) + 1 + decimalLength(s.bottom) + 1) + (n == 1 ? 3 : 3 + decimalLength(n)) +
         wholeScrollRegion.size();
}

void appendScroll(const Scroll& s, std::string& out) {
  // An explicit region even for rows 1-25: the terminal may have more rows than the game.
  out += "\x1b[" + std::to_string(s.top) + ';' + std::to_string(s.bottom) + 'r';  // DECSTBM
  out += s.by > 0 ? csi(s.by, 'S') : csi(-s.by, 'T');                             // SU, SD
  out += wholeScrollRegion;
}

Cells scrolled(const Cells& cells, const Scroll& s) {
  Cells out = cells;
  for (int row = s.top; row <= s.bottom; ++row) {
    std::uint8_t* to = out.data() + (row - 1) * screenColumns;
    const int source = row + s.by;
    if (source >= s.top && source <= s.bottom) {
      std::memcpy(to, rowStart(cells, source), screenColumns);
    } else {
      std::memset(to, ' ', screenColumns);
    }
  }
  return out;
}

// A rough count of the bytes that turn one row into another, enough to rank the ways
// of scrolling: the best is then drawn for real and kept only when it is shorter.
int roughCost(const std::uint8_t* from, const std::uint8_t* to) {
  int cost = 0, sameFor = screenColumns;
  for (int c = 0; c < screenColumns; ++c) {
    if (from[c] == to[c]) {
      ++sameFor;
      continue;
    }
    if (sameFor > 4) cost += 6;  // a cursor move
    cost += blankByte(to[c]) ? 1 : 2;
    sameFor = 0;
  }
  return cost;
}

// The scroll that saves the most, roughly, when rows of `shown` are wanted higher or
// lower in `wanted`; none when nothing is saved.
std::optional<Scroll> likelyScroll(const Cells& shown, const Cells& wanted) {
  std::array<int, screenRows + 1> inPlace{};    // rough cost of each row drawn over itself
  std::array<int, screenRows + 1> blankGain{};  // and what blanking it first saves
  int changedRows = 0;
  for (int r = 1; r <= screenRows; ++r) {
    const auto i = static_cast<std::size_t>(r);
    inPlace[i] = roughCost(rowStart(shown, r), rowStart(wanted, r));
    blankGain[i] = inPlace[i] - roughCost(rowStart(blankCells(), r), rowStart(wanted, r));
    changedRows += inPlace[i] != 0 ? 1 : 0;
  }
  if (changedRows < 2) return std::nullopt;

  std::optional<Scroll> best;
  long bestGain = 0;
  for (int by = 1 - screenRows; by < screenRows; ++by) {
    if (by == 0) continue;
    // Worth a look only when some row that needs drawing is found exactly where it comes to.
    bool lands = false;
    for (int r = std::max(1, 1 - by); r <= std::min(screenRows, screenRows - by) && !lands; ++r) {
      lands = inPlace[static_cast<std::size_t>(r)] != 0 && !blankRow(rowStart(wanted, r)) &&
              sameRow(rowStart(shown, r + by), rowStart(wanted, r));
    }
    if (!lands) continue;
    // Prefix sums: moved[r] saves by rows before r arriving from `by` rows away, blanked[r] by their blanking.
    std::array<long, screenRows + 2> moved{}, blanked{};
    for (int r = 1; r <= screenRows; ++r) {
      const auto i = static_cast<std::size_t>(r);
      const int source = r + by;
      const int gain = source >= 1 && source <= screenRows
                           ? inPlace[i] - roughCost(rowStart(shown, source), rowStart(wanted, r))
                           : 0;
      moved[i + 1] = moved[i] + gain;
      blanked[i + 1] = blanked[i] + blankGain[i];
    }
    auto sum = [](const std::array<long, screenRows + 2>& prefix, int first, int last) {
      return prefix[static_cast<std::size_t>(last + 1)] - prefix[static_cast<std::size_t>(first)];
    };
    const int n = std::abs(by);
    for (int top = 1; top + n <= screenRows; ++top) {
      for (int bottom = top + n; bottom <= screenRows; ++bottom) {
        const Scroll s{top, bottom, by};
        const long gain = (by > 0 ? sum(moved, top, bottom - n) + sum(blanked, bottom - n + 1, bottom)
                                  : sum(moved, top + n, bottom) + sum(blanked, top, top + n - 1)) -
                          static_cast<long>(scrollLength(s));
        if (gain > bestGain) {
          bestGain = gain;
          best = s;
        }
      }
    }
  }
  return best;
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
  if (const auto scroll = likelyScroll(*shown_, frame.cells)) {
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
  if (colours_ == Colours::game) out += "\x1b[0m";
  appendCursorMove(out, cursor_, at);
  cursor_ = at;
  out += showCursor;
  cursorVisible_ = true;
}

}  // namespace polity::terminal
