// SPDX-License-Identifier: MIT
// The renderer's shorter ways to a frame (erasing blank runs, scrolling rows that
// moved, rewriting the cells before the cursor's place), each fed through a terminal in
// memory in both ambiguous-width forms and both colour settings: exact bytes, every
// cell, every cell's colours, nothing outside the grid, the cursor.

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "host/terminal/output/vt.h"
#include "terminal/frame_building.h"
#include "terminal/rendered_terminal.h"

namespace polity::terminal {
namespace {

using display::AmbiguousWidth;
using testing::blankFrame;
using testing::describe;
using testing::Drawn;
using testing::everySetting;
using testing::put;
using testing::putText;
using testing::Setting;

void clearRow(Frame& frame, int row) { put(frame, row, 1, std::string(console::screenColumns, ' ')); }

// A chart-like line that only line `n` has: text, then box strokes and characters.
void chartLine(Frame& frame, int row, int n) {
  // Cleared first, so nothing of a longer line drawn here before shows beside the new one.
  clearRow(frame, row);
  put(frame, row, 1,
      "line " + std::to_string(n) + " " + std::string(static_cast<std::size_t>(n % 7 + 3), static_cast<char>('a' + n)));
  putText(frame, row, 30, n % 2 == 0 ? "┌───┬───┐" : "│ 中│ 國│");
  putText(frame, row, 50 + n % 5, "← 立 法 局");
}

// One step between two frames and the exact bytes it must send. An empty `expectedWide` falls back
// to `expected`, so a case cannot use it to say that the wide form sends nothing.
struct Rule {
  const char* name;
  std::function<void(Frame&)> before;
  std::function<void(Frame&)> after;  // applied to the frame `before` made
  std::string expected;               // narrow form, either colour setting
  std::string expectedWide = {};      // empty: the same as narrow
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name where it would
// otherwise dump the struct's bytes.
void PrintTo(const Rule& rule, std::ostream* os) { *os << rule.name; }

class FrameRendererRule : public ::testing::TestWithParam<Rule> {};

TEST_P(FrameRendererRule, SendsTheShorterWayAndShowsTheFrame) {
  const Rule& rule = GetParam();
  for (const Setting& setting : everySetting) {
    Drawn drawn(setting);
    Frame frame = blankFrame();
    // Text that stays, so that clearing and drawing afresh is never the shorter way.
    putText(frame, 1, 1, "香港政制 立法局議員 行政局 布政司 最高法院法官 選舉團 功能團體 各政府部門");
    put(frame, 2, 1, std::string(console::screenColumns, '-'));
    rule.before(frame);
    // The bytes of this first draw are not compared. It sets the cells and the cursor position
    // that the second draw starts from, and many expected strings depend on that position.
    drawn.draw(frame);
    // A wrong starting screen would make the byte comparison below meaningless, so the test stops
    // here.
    ASSERT_EQ(drawn.mismatch(frame), "") << describe(setting);
    rule.after(frame);
    const std::string out = drawn.draw(frame);
    const std::string& expected =
        setting.width == AmbiguousWidth::wide && !rule.expectedWide.empty() ? rule.expectedWide : rule.expected;
    // Expectations that carry on, so one run reports wrong bytes and wrong cells together, and for
    // every setting.
    EXPECT_EQ(out, expected) << describe(setting);
    EXPECT_EQ(drawn.mismatch(frame), "") << describe(setting);
  }
}

// Showing the cursor here is why each FinalCursorMove string ends in ESC[?25h.
void promptAt24(Frame& f, int cursorColumn) {
  put(f, 24, 1, "?");
  f.cursor = {24, cursorColumn};
  f.cursorVisible = true;
}

// Each case sets the cost of spaces against that of an erase sequence. In the first, 13 characters
// go from column 6 on, and ESC[K takes 3 bytes where spaces would take 13. In the second a single
// space is cheaper than ESC[K, and \b is enough to get from column 3, after "ab", back to column
// 2.
INSTANTIATE_TEST_SUITE_P(
    Erasing, FrameRendererRule,
    ::testing::Values(Rule{"TailOfARowErased", [](Frame& f) { put(f, 5, 1, "question text here"); },
                           [](Frame& f) { put(f, 5, 6, std::string(13, ' ')); }, "\x1b[6G\x1b[K"},
                      Rule{"ShortTailWrittenAsSpaces", [](Frame& f) { put(f, 5, 1, "ab"); },
                           [](Frame& f) { put(f, 5, 2, " "); }, "\b "},
                      Rule{"TailErasedAfterTheLastColumn", [](Frame& f) { put(f, 9, 71, "0123456789"); },
                           [](Frame& f) { put(f, 9, 75, "      "); },
                           "\x1b[9;75H\x1b[K"},  // the cursor waits to wrap: an absolute move
                      Rule{"MidRowRunErased", [](Frame& f) { put(f, 7, 1, "abcdefghijklmnopqrstuvwxyz"); },
                           [](Frame& f) { put(f, 7, 2, std::string(18, ' ')); }, "\x1b[2G\x1b[18X"},
                      Rule{"PairsErasedMidRow", [](Frame& f) { putText(f, 6, 1, "中國人民 abc"); },
                           [](Frame& f) { put(f, 6, 1, std::string(8, ' ')); }, "\r\x1b[8X"},
                      Rule{"ShortMidRowRunWrittenAsSpaces", [](Frame& f) { put(f, 7, 1, "abcdefghij"); },
                           [](Frame& f) { put(f, 7, 4, "  "); }, "\x1b[4G  "},
                      Rule{"ErasingThatNeedsAMoveAfterItIsNotShorter", [](Frame& f) { put(f, 8, 1, "aaaaaaaaaa"); },
                           [](Frame& f) { put(f, 8, 2, "        b"); },
                           "\x1b[2G        b"},  // ESC[8X then ESC[8C would be as long
                      Rule{"RowsBelowErasedAtOnce",
                           [](Frame& f) {
                             put(f, 20, 1, "one");
                             put(f, 21, 1, "two");
                             put(f, 22, 1, "three");
                           },
                           [](Frame& f) {
                             // The rows under 22 are blank already, so ESC[J from row 20 wipes
                             // nothing that the frame keeps.
                             for (int row = 20; row <= 22; ++row) clearRow(f, row);
                           },
                           "\x1b[20H\x1b[J"},
                      Rule{"ErasingBelowKeepsTheRowStart",
                           [](Frame& f) {
                             put(f, 20, 1, "keep this");
                             put(f, 21, 1, "gone!");
                           },
                           [](Frame& f) {
                             // Column 5 is already the space after "keep", so the first cell that
                             // changes is column 6. The cursor stands in that column one row down,
                             // after the five letters of "gone!", so a bare ESC[A reaches it.
                             put(f, 20, 5, "     ");
                             clearRow(f, 21);
                           },
                           "\x1b[A\x1b[J"}),  // up from the end of "gone!", in column 6
    [](const auto& info) { return std::string(info.param.name); });

// After "?" the cursor is in column 2, and it gets to its place either by a move or by writing the
// cells between again. For column 5, a space and 中 take 1 + 3 = 4 bytes, as many as ESC[5G, and
// the tie goes to rewriting. With 中國 the rewrite grows to 7 bytes and the move wins. Column 4 is
// the second half of 中, where no rewrite can stop.
INSTANTIATE_TEST_SUITE_P(
    FinalCursorMove, FrameRendererRule,
    ::testing::Values(Rule{"SpaceBeforeThePromptRewritten", [](Frame&) {}, [](Frame& f) { promptAt24(f, 3); },
                           "\x1b[24H? \x1b[?25h"},
                      Rule{"PairBeforeThePromptRewrittenWhenNoLonger", [](Frame& f) { putText(f, 24, 3, "中"); },
                           [](Frame& f) { promptAt24(f, 5); }, "\r? 中\x1b[?25h"},
                      Rule{"LongerRewriteLeftToAMove", [](Frame& f) { putText(f, 24, 3, "中國"); },
                           [](Frame& f) { promptAt24(f, 7); }, "\r?\x1b[7G\x1b[?25h"},
                      Rule{"CursorInsideAPairIsMovedTo", [](Frame& f) { putText(f, 24, 3, "中"); },
                           [](Frame& f) { promptAt24(f, 4); }, "\r?\x1b[4G\x1b[?25h"},
                      Rule{"StrokeWithItsFillerIsLongerThanTheMove", [](Frame& f) { putText(f, 24, 3, "─"); },
                           [](Frame& f) { promptAt24(f, 5); }, "\r?\x1b[5G\x1b[?25h",
                           "\r? ─\x1b[?25h"}),  // wide: one glyph, no filler
    [](const auto& info) { return std::string(info.param.name); });

// The expected strings set a scroll region, scroll it and reset it before any text is sent. What
// follows the reset starts with an absolute move, since the cursor is then at home.
INSTANTIATE_TEST_SUITE_P(
    Scrolling, FrameRendererRule,
    ::testing::Values(Rule{"RowsMovedUpAreScrolled",
                           [](Frame& f) {
                             for (int row = 1; row <= 24; ++row) chartLine(f, row, row);
                           },
                           [](Frame& f) {
                             for (int row = 1; row <= 23; ++row) chartLine(f, row, row + 1);
                             clearRow(f, 24);
                             put(f, 24, 1, "new bottom");
                           },
                           "\x1b[1;24r\x1b[S\x1b[r\x1b[24Hnew bottom"},  // the region's reset homes the cursor
                      Rule{"RowsMovedDownInARegionAreScrolled",
                           [](Frame& f) {
                             for (int row = 1; row <= 11; ++row) chartLine(f, row, row);
                           },
                           [](Frame& f) {
                             for (int row = 4; row <= 10; ++row) chartLine(f, row, row - 1);
                             clearRow(f, 3);
                             put(f, 3, 1, "top");
                           },
                           "\x1b[3;10r\x1b[T\x1b[r\x1b[3Htop"},
                      Rule{"RowsMovedTwoUpWithChangesAround",
                           [](Frame& f) {
                             for (int row = 1; row <= 20; ++row) chartLine(f, row, row);
                           },
                           [](Frame& f) {
                             for (int row = 1; row <= 18; ++row) chartLine(f, row, row + 2);
                             put(f, 5, 1, "LINE");
                             // Rows 19 and 20 are what a scroll by two leaves blank, so clearing
                             // them adds no bytes.
                             clearRow(f, 19);
                             clearRow(f, 20);
                           },
                           "\x1b[1;20r\x1b[2S\x1b[r\x1b[5HLINE"},
                      Rule{"NoScrollWhereDrawingIsShorter", [](Frame& f) { put(f, 12, 1, "a"); },
                           [](Frame& f) {
                             put(f, 11, 1, "a");
                             put(f, 12, 1, " ");
                           },
                           "\x1b[11Ha\x1b[12H "}),  // a scroll would take 12 bytes
    [](const auto& info) { return std::string(info.param.name); });

// Random frames with rows moved about and runs blanked, in every setting: the terminal
// shows each frame, however the renderer chose to get there.
TEST(FrameRendererRules, RandomFramesWithMovedRowsAndBlankRunsAreShownExactly) {
  // Bytes that pair into box strokes, CJK characters, lone halves and ASCII.
  const std::string alphabet = std::string(" a?") + "\xa2\x77\x78\x7a\x7b\xa4\xb0\xea";
  for (const Setting& setting : everySetting) {
    // Seeded afresh with the same number, so every setting gets the same frames and a failing step
    // can be repeated.
    std::mt19937 random(20260214);
    // Gives 0 to n - 1. `n` must be above zero, which the ranges below take care to keep.
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    Drawn drawn(setting);
    Frame frame = blankFrame();
    for (std::size_t at = 0; at < frame.cells.size(); ++at)
      frame.cells[at] = static_cast<std::uint8_t>(alphabet[random() % alphabet.size()]);
    // The frame carries over from step to step, so each draw starts from whatever the one before
    // left on the terminal.
    for (int step = 0; step < 300; ++step) {
      const int kind = below(6);
      if (kind == 0) {  // a few cells
        for (int w = below(6) + 1; w > 0; --w) {
          // Cells are picked singly, so this can split a two-byte character or form a new one with
          // its neighbour.
          frame.cells[random() % frame.cells.size()] = static_cast<std::uint8_t>(alphabet[random() % alphabet.size()]);
        }
      } else if (kind == 1 || kind == 2) {  // rows top..bottom moved by some rows, those coming in new
        // `top` is 1-24 and `bottom` at least one row further, at most 25. With `top` 24, below(1)
        // is 0 and `bottom` is 25.
        const int top = below(24) + 1, bottom = top + below(console::screenRows - top) + 1;
        // The distance is at most bottom - top, so at least one row survives the move. A positive
        // `by` reads from further down, which moves the rows up.
        const int by = (below(bottom - top) + 1) * (kind == 1 ? 1 : -1);
        // Rows are overwritten in place, so the sources come from a copy. Without it a downward
        // move would read rows already replaced.
        const Frame old = frame;
        for (int row = top; row <= bottom; ++row) {
          const int source = row + by;
          if (source >= top && source <= bottom) {
            put(frame, row, 1,
                std::string(reinterpret_cast<const char*>(old.row(source).data()), console::screenColumns));
          } else {
            clearRow(frame, row);
            // At most nine letters from column 70 at the latest, so they end by column 78, inside
            // the row.
            put(frame, row, below(70) + 1, std::string(static_cast<std::size_t>(below(10)), 'n'));
          }
        }
        // Half of the moves also get one stray cell, so a scroll may not be enough by itself.
        if (below(2) == 0) frame.cells[random() % frame.cells.size()] = 'x';
      } else if (kind == 3) {  // a blank run, mid-row or to the row's end
        const int row = below(console::screenRows) + 1, column = below(console::screenColumns) + 1;
        // Either the whole rest of the row or a random part of it, never less than one cell: at
        // column 80 both give 1.
        const int length =
            below(2) == 0 ? console::screenColumns - column + 1 : below(console::screenColumns - column + 1) + 1;
        // One run in four is made of zero bytes, so blank runs of both kinds get drawn.
        put(frame, row, column, std::string(static_cast<std::size_t>(length), below(4) == 0 ? '\0' : ' '));
      } else if (kind == 4) {  // every row from one on blank
        // The starting row is picked once, in the loop's initialiser. A 1 blanks the whole grid.
        for (int row = below(console::screenRows) + 1; row <= console::screenRows; ++row) clearRow(frame, row);
      } else {  // a row of text
        const int row = below(console::screenRows) + 1, column = below(console::screenColumns) + 1;
        std::string text;
        // The length is between 1 and the cells left from `column`, so the text never runs into
        // the next row.
        for (int n = below(console::screenColumns - column + 1) + 1; n > 0; --n)
          text += alphabet[random() % alphabet.size()];
        put(frame, row, column, text);
      }
      // Any cell will do, the second half of a character included, and the cursor is hidden about
      // half the time.
      frame.cursor = {below(console::screenRows) + 1, below(console::screenColumns) + 1};
      frame.cursorVisible = below(2) == 0;
      drawn.draw(frame);
      // Stops at the first bad step, since later draws would build on a screen that is already
      // wrong.
      ASSERT_EQ(drawn.mismatch(frame), "") << describe(setting) << ", after step " << step;
    }
  }
}

// A full screen followed by one of scattered cells: clearing and drawing the few cells
// afresh is shorter than erasing around each, and is what is sent.
TEST(FrameRendererRules, AFrameOfFewCellsAfterAFullOneIsDrawnAfresh) {
  for (const Setting& setting : everySetting) {
    Drawn drawn(setting);
    Frame full = blankFrame();
    for (int row = 1; row <= 25; ++row) chartLine(full, row, row);
    drawn.draw(full);
    Frame sparse = blankFrame();
    for (int row = 1; row <= 25; row += 3) put(sparse, row, 10 + row, "*");
    const std::string out = drawn.draw(sparse);
    EXPECT_EQ(out.rfind(std::string(vt::clearWholeTerminal), 0), 0u) << describe(setting) << ": " << out.size() << " bytes";
    EXPECT_LT(out.size(), 150u) << describe(setting);
    EXPECT_EQ(drawn.mismatch(sparse), "") << describe(setting);
  }
}

}  // namespace
}  // namespace polity::terminal
