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
#include "host/terminal/frame_renderer.h"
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
// changed it or the frame wants something else there.
class ShownChecker {
 public:
  void check(TerminalModel& terminal, const Frame& frame, AmbiguousWidth width, Colours colours, int step) {
    const auto changed = terminal.takeChangedRows();
    for (int row = 1; row <= terminalRows; ++row) {
      const auto r = static_cast<std::size_t>(row - 1);
      const bool sameWanted = row > 25 || std::equal(frame.row(row).begin(), frame.row(row).end(),
                                                     checked_.begin() + static_cast<std::ptrdiff_t>(r * 80));
      if (seenRight_[r] && !changed[r] && sameWanted) continue;
      if (row <= 25) {
        checkRow(terminal, frame, row, width, colours, step);
      } else {
        for (int column = 1; column <= terminalColumns; ++column) {
          POLITY_CHECK(terminal.cell(row, column).glyph == U' ', "frame %d: cell %d,%d below the grid written", step,
                       row, column);
        }
      }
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
  static void checkRow(const TerminalModel& terminal, const Frame& frame, int row, AmbiguousWidth width,
                       Colours colours, int step) {
    std::array<polity::display::Unit, 80> units;
    const int count = polity::display::layoutRow(frame.row(row), width, units);
    for (int k = 0; k < count; ++k) {
      const auto& unit = units[static_cast<std::size_t>(k)];
      const auto shown = terminal.cell(row, unit.column);
      const int columns = unit.cells == 2 && unit.filler == 0 ? 2 : 1;
      POLITY_CHECK(shown.glyph == unit.glyph && shown.width == columns,
                   "frame %d, row %d, column %d: shows U+%04X width %d, expected U+%04X width %d", step, row,
                   unit.column, static_cast<unsigned>(shown.glyph), shown.width, static_cast<unsigned>(unit.glyph),
                   columns);
      if (unit.filler != 0) {
        const auto filler = terminal.cell(row, unit.column + 1);
        POLITY_CHECK(filler.glyph == unit.filler && filler.width == 1,
                     "frame %d, row %d, column %d: filler U+%04X, expected U+%04X", step, row, unit.column + 1,
                     static_cast<unsigned>(filler.glyph), static_cast<unsigned>(unit.filler));
      }
    }
    for (int column = 1; column <= 80; ++column) {
      const auto shown = terminal.cell(row, column);
      POLITY_CHECK(colours == Colours::game ? shown.gameColours : shown.terminalColours,
                   "frame %d, cell %d,%d in the wrong colours", step, row, column);
    }
    for (int column = 81; column <= terminalColumns; ++column) {
      POLITY_CHECK(terminal.cell(row, column).glyph == U' ', "frame %d: cell %d,%d outside the grid written", step,
                   row, column);
    }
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
