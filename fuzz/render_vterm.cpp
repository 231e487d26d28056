// SPDX-License-Identifier: MIT
// Any byte grids, one after another, through the terminal host's renderer into libvterm,
// in both ambiguous-width settings: after every frame the terminal shows exactly the
// units the display lays out (glyph, filler, width, colours), nothing outside rows 1-25
// and columns 1-80, and the cursor mark as the frame asks; after the release, the
// terminal's own colours and a visible cursor at the game's cursor.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>

#include "check.h"
#include "display/display.h"
#include "host/terminal/output/frame_renderer.h"
#include "support/terminal_model.h"

namespace {

using polity::display::AmbiguousWidth;
using polity::terminal::Colours;
using polity::terminal::Frame;
using polity::testing::TerminalModel;

constexpr int terminalRows = 28;
constexpr int terminalColumns = 96;

// Checks rows 1-25 as the display lays out `frame`, the rows below and the columns to
// the right blank. A row already seen right is read again only when the terminal
// changed it or the frame wants something else there; outside the grid, only the cells
// the terminal changed since they were last read (it was blank at the reset).
class ShownChecker {
 public:
  void check(TerminalModel& terminal, const Frame& frame, AmbiguousWidth width, Colours colours, int step) {
    const auto changedTo = terminal.takeChanges();
    for (int row = 1; row <= terminalRows; ++row) {
      const auto r = static_cast<std::size_t>(row - 1);
      const int changedEnd = std::min(changedTo[r], terminalColumns);
      if (row > 25) {
        for (int column = 1; column <= changedEnd; ++column) {
          POLITY_CHECK(terminal.cell(row, column).glyph == U' ', "frame %d: cell %d,%d below the grid written", step,
                       row, column);
        }
        continue;
      }
      for (int column = 81; column <= changedEnd; ++column) {
        POLITY_CHECK(terminal.cell(row, column).glyph == U' ', "frame %d: cell %d,%d outside the grid written", step,
                     row, column);
      }
      const bool sameWanted = std::equal(frame.row(row).begin(), frame.row(row).end(),
                                         checked_.begin() + static_cast<std::ptrdiff_t>(r * 80));
      if (seenRight_[r] && changedEnd == 0 && sameWanted) continue;
      checkRow(terminal, frame, row, width, colours, step);
      seenRight_[r] = true;
    }
    checked_ = frame.cells;
    POLITY_CHECK(terminal.cursorVisible() == frame.cursorVisible, "frame %d: cursor mark %s", step,
                 terminal.cursorVisible() ? "shown" : "hidden");
    if (frame.cursorVisible) {
      POLITY_CHECK(terminal.cursorRow() == frame.cursor.row && terminal.cursorColumn() == frame.cursor.column,
                   "frame %d: cursor at %d,%d, expected %d,%d", step, terminal.cursorRow(), terminal.cursorColumn(),
                   frame.cursor.row, frame.cursor.column);
    }
  }

 private:
  // Each cell of the row read from the terminal once; the layout taken from the last one
  // made for the same bytes at that row, as most rows stay as they were from frame to frame.
  void checkRow(const TerminalModel& terminal, const Frame& frame, int row, AmbiguousWidth width, Colours colours,
                int step) {
    std::array<polity::testing::CellView, 80> shown;
    for (int column = 1; column <= 80; ++column) {
      shown[static_cast<std::size_t>(column - 1)] = terminal.cell(row, column);
    }
    auto& layout = layoutCache()[width == AmbiguousWidth::wide][static_cast<std::size_t>(row - 1)];
    const auto bytes = frame.row(row);
    if (layout.count < 0 || !std::equal(bytes.begin(), bytes.end(), layout.bytes.begin())) {
      std::copy(bytes.begin(), bytes.end(), layout.bytes.begin());
      layout.count = polity::display::layoutRow(bytes, width, layout.units);
    }
    for (int k = 0; k < layout.count; ++k) {
      const auto& unit = layout.units[static_cast<std::size_t>(k)];
      const auto& cell = shown[static_cast<std::size_t>(unit.column - 1)];
      const int columns = unit.cells == 2 && unit.filler == 0 ? 2 : 1;
      POLITY_CHECK(cell.glyph == unit.glyph && cell.width == columns,
                   "frame %d, row %d, column %d: shows U+%04X width %d, expected U+%04X width %d", step, row,
                   unit.column, static_cast<unsigned>(cell.glyph), cell.width, static_cast<unsigned>(unit.glyph),
                   columns);
      if (unit.filler != 0) {
        const auto& filler = shown[static_cast<std::size_t>(unit.column)];
        POLITY_CHECK(filler.glyph == unit.filler && filler.width == 1,
                     "frame %d, row %d, column %d: filler U+%04X, expected U+%04X", step, row, unit.column + 1,
                     static_cast<unsigned>(filler.glyph), static_cast<unsigned>(unit.filler));
      }
    }
    for (int column = 1; column <= 80; ++column) {
      const auto& cell = shown[static_cast<std::size_t>(column - 1)];
      POLITY_CHECK(colours == Colours::game ? cell.gameColours : cell.terminalColours,
                   "frame %d, cell %d,%d in the wrong colours", step, row, column);
    }
  }

  struct RowLayout {
    std::array<std::uint8_t, 80> bytes{};
    int count = -1;  // none made yet
    std::array<polity::display::Unit, 80> units{};
  };
  // For each width, kept from input to input: the first frame of most inputs is blank rows again.
  static std::array<std::array<RowLayout, 25>, 2>& layoutCache() {
    static std::array<std::array<RowLayout, 25>, 2> cache;
    return cache;
  }

  std::array<bool, terminalRows> seenRight_{};
  polity::terminal::Cells checked_{};
};

// One terminal for each form, kept from input to input and reset before each.
TerminalModel& terminalFor(AmbiguousWidth width) {
  static TerminalModel narrow(terminalRows, terminalColumns, AmbiguousWidth::narrow);
  static TerminalModel wide(terminalRows, terminalColumns, AmbiguousWidth::wide);
  TerminalModel& terminal = width == AmbiguousWidth::wide ? wide : narrow;
  terminal.reset();
  terminal.takeChanges();  // blank: the checker reads outside the grid only what changes after this
  return terminal;
}

std::uint8_t cellByte(FuzzedDataProvider& in) {
  // Mostly Big5 lead and trail bytes and ASCII, so pairs form often; any byte at times.
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: return in.ConsumeIntegralInRange<std::uint8_t>(0xA1, 0xF9);
    case 1: return in.ConsumeIntegralInRange<std::uint8_t>(0x40, 0x7E);
    case 2: return ' ';
    default: return in.ConsumeIntegral<std::uint8_t>();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const AmbiguousWidth width = in.ConsumeBool() ? AmbiguousWidth::wide : AmbiguousWidth::narrow;
  const Colours colours = in.ConsumeBool() ? Colours::terminal : Colours::game;
  polity::terminal::FrameRenderer renderer(width, colours);
  TerminalModel& terminal = terminalFor(width);
  ShownChecker shows;
  Frame frame;
  frame.cells.fill(' ');
  std::string out;
  for (int step = 1; step <= 6 && in.remaining_bytes() > 0; ++step) {
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
      case 0:  // a new grid
        for (auto& b : frame.cells) b = in.remaining_bytes() > 0 ? cellByte(in) : ' ';
        break;
      case 1: {  // a run of cells rewritten, as a write does
        std::size_t at = in.ConsumeIntegralInRange<std::size_t>(0, frame.cells.size() - 1);
        const auto count = in.ConsumeIntegralInRange<std::size_t>(1, 120);
        for (std::size_t i = 0; i < count && at < frame.cells.size(); ++i, ++at) frame.cells[at] = cellByte(in);
        break;
      }
      case 2: {  // the terminal was used meanwhile (suspended, resized): it shows something else
        const std::string junk = in.ConsumeRandomLengthString(64);
        std::string printable;
        for (char c : junk) printable += c >= 32 && c < 127 ? c : '#';  // the shell's text, no controls
        terminal.feed("\x1b[0m\x1b[" + std::to_string(in.ConsumeIntegralInRange<int>(1, terminalRows)) + "H" +
                      printable);
        renderer.forget();
        break;
      }
      default:  // only the cursor changes
        break;
    }
    frame.cursor = {in.ConsumeIntegralInRange<int>(1, 25), in.ConsumeIntegralInRange<int>(1, 80)};
    frame.cursorVisible = in.ConsumeBool();
    out.clear();
    renderer.render(frame, out);
    terminal.feed(out);
    shows.check(terminal, frame, width, colours, step);
  }
  out.clear();
  renderer.appendRelease(frame.cursor, out);
  terminal.feed(out);
  POLITY_CHECK(terminal.cursorVisible(), "cursor hidden after the release");
  POLITY_CHECK(terminal.cursorRow() == frame.cursor.row && terminal.cursorColumn() == frame.cursor.column,
               "released at %d,%d, expected %d,%d", terminal.cursorRow(), terminal.cursorColumn(), frame.cursor.row,
               frame.cursor.column);
  terminal.feed("$");  // the shell's prompt
  POLITY_CHECK(terminal.cell(frame.cursor.row, frame.cursor.column).terminalColours, "colours not reset");
  return 0;
}
