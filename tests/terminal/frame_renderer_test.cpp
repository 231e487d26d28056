// SPDX-License-Identifier: MIT
// The renderer's bytes fed through a terminal in memory: what a user sees, and how
// few bytes it took.

#include "host/terminal/output/frame_renderer.h"

#include <gtest/gtest.h>

#include <random>

#include "terminal/frame_building.h"
#include "support/screen_match.h"
#include "support/terminal_model.h"
#include "utf8/utf8.h"

namespace polity::terminal {
namespace {

using testing::blankFrame;
using testing::put;
using testing::putText;
using testing::TerminalModel;

// Each call's bytes depend on the frames the same renderer was given before, because it sends only
// the difference from what it last drew. So every result has to reach the same terminal, in order,
// or the renderer's idea of the screen and the real screen part.
std::string render(FrameRenderer& renderer, const Frame& frame) {
  std::string out;
  renderer.render(frame, out);
  return out;
}

// Box rows whose strokes must line up and whose boxes must close.
Frame boxFrame() {
  // Rows 3 to 8 each hold five Big5 pairs, ten cells, so they fill columns 11 to 20 and the odd
  // columns are the left halves. "ab" takes one pair's room as two single bytes.
  Frame frame = blankFrame();
  putText(frame, 3, 11, "┌─┬─┐");
  putText(frame, 4, 11, "│中│國│");
  putText(frame, 5, 11, "├─┼─┤");
  putText(frame, 6, 11, "│ab│∣│");
  putText(frame, 7, 11, "└─┴─┘");
  putText(frame, 8, 11, "←─→↑↓");
  putText(frame, 9, 79, "│");  // a pair in the last two columns
  return frame;
}

// In this form a box stroke covers one column of its two-cell pair, so the renderer has to fill
// the second: with another stroke where the line runs on to the right, otherwise with a space.
TEST(FrameRenderer, BoxesCloseAndStrokesAlignInTheNarrowForm) {
  FrameRenderer renderer(display::AmbiguousWidth::narrow, Colours::game);
  TerminalModel terminal(25, 80);
  terminal.feed(render(renderer, boxFrame()));

  // Columns 11-20, as the terminal shows them.
  auto shown = [&](int row) {
    std::string text;
    for (int column = 11; column <= 20; ++column) {
      // The second column of a wide character holds no glyph and is skipped, so the text can have
      // fewer than ten characters. Row 4 gives eight: six of one column plus 中 and 國 of two, which
      // makes ten columns.
      if (const char32_t glyph = terminal.cell(row, column).glyph) utf8::appendUtf8(text, glyph);
    }
    return text;
  };
  EXPECT_EQ(shown(3), "┌───┬───┐ ");
  EXPECT_EQ(shown(4), "│ 中│ 國│ ");
  EXPECT_EQ(shown(5), "├───┼───┤ ");
  EXPECT_EQ(shown(6), "│ ab│ ∣ │ ");
  EXPECT_EQ(shown(7), "└───┴───┘ ");
  // The left arrow is joined to the line on its right, so its filler is a stroke; the other arrows
  // get a space.
  EXPECT_EQ(shown(8), "←───→ ↑ ↓ ");
  // Every vertical stroke in the left column of its pair, in every row.
  for (int row = 3; row <= 7; ++row) {
    for (int column : {11, 15, 19}) EXPECT_NE(terminal.cell(row, column).glyph, U' ') << row << "," << column;
  }
  // The stroke's filler belongs in column 80, the last one, and must neither be lost nor spill
  // into row 10.
  EXPECT_EQ(terminal.cell(9, 79).glyph, U'│');
  EXPECT_EQ(terminal.cell(9, 80).glyph, U' ');
  EXPECT_EQ(testing::screenMismatch(terminal, boxFrame().cells), "");
}

// Here the terminal itself spreads an ambiguous glyph over two columns, so a filler would push the
// rest of the row out of place. Finding each row as one unbroken string also shows that no cursor
// move is sent between its glyphs. No row of the box has two strokes ─ side by side, so a doubled
// one could only be a filler.
TEST(FrameRenderer, WideFormSendsEveryAmbiguousGlyphOnceWithoutFiller) {
  FrameRenderer renderer(display::AmbiguousWidth::wide, Colours::game);
  const std::string out = render(renderer, boxFrame());
  EXPECT_NE(out.find("┌─┬─┐"), std::string::npos);
  EXPECT_NE(out.find("│中│國│"), std::string::npos);
  EXPECT_NE(out.find("←─→↑↓"), std::string::npos);
  EXPECT_EQ(out.find("──"), std::string::npos);
  EXPECT_EQ(out.find("┐ "), std::string::npos);
}

TEST(FrameRenderer, FirstFrameSetsColoursAndClearsTheWholeTerminal) {
  FrameRenderer renderer(display::AmbiguousWidth::narrow, Colours::game);
  // Larger than the 80 by 25 grid on purpose: the text at row 28, column 90 lies outside it, and
  // goes only if the whole terminal is cleared rather than the grid's cells overwritten.
  TerminalModel terminal(30, 100);
  terminal.feed("old text everywhere");
  terminal.feed("\x1b[28;90Hstill old");
  terminal.feed(render(renderer, boxFrame()));
  EXPECT_EQ(terminal.rowText(1, 100), std::string(100, ' '));
  EXPECT_EQ(terminal.rowText(28, 100), std::string(100, ' '));
  EXPECT_TRUE(terminal.cell(3, 11).gameColours);
  EXPECT_TRUE(terminal.cell(1, 1).gameColours);  // cleared cells take the game's colours too
  EXPECT_FALSE(terminal.cursorVisible());
}

TEST(FrameRenderer, TerminalColoursLeaveTheTerminalsOwn) {
  FrameRenderer renderer(display::AmbiguousWidth::narrow, Colours::terminal);
  TerminalModel terminal(25, 80);
  terminal.feed(render(renderer, boxFrame()));
  EXPECT_TRUE(terminal.cell(3, 11).terminalColours);
  EXPECT_TRUE(terminal.cell(1, 1).terminalColours);
}

// Exact bytes of small changes: one cursor move per run, none when the cursor is
// already there, and whole display units.
struct SmallChange {
  const char* name;
  // Applied to a blank frame, which is drawn first to bring renderer and terminal into step.
  std::function<void(Frame&)> before;
  // Applied to the frame that `before` left, so whatever it doesn't touch stays, the cursor
  // included.
  std::function<void(Frame&)> after;
  std::string expected;
};

// GoogleTest calls this to print the parameter; without it a failure would show the struct's raw
// bytes.
void PrintTo(const SmallChange& change, std::ostream* os) { *os << change.name; }

class FrameRendererSmallChange : public ::testing::TestWithParam<SmallChange> {};

TEST_P(FrameRendererSmallChange, SendsOnlyWhatChanged) {
  const SmallChange& change = GetParam();
  FrameRenderer renderer(display::AmbiguousWidth::narrow, Colours::game);
  Frame frame = blankFrame();
  change.before(frame);
  TerminalModel terminal(25, 80);
  terminal.feed(render(renderer, frame));
  change.after(frame);
  const std::string out = render(renderer, frame);
  EXPECT_EQ(out, change.expected);
  terminal.feed(out);
  EXPECT_EQ(testing::screenMismatch(terminal, frame.cells), "");
  // A hidden cursor may stay wherever the last write left it, so its place is compared only when
  // it is visible. CursorHiddenAfterEnter relies on this: the frame's cursor goes to row 14, yet
  // only the hiding is sent.
  if (frame.cursorVisible) {
    EXPECT_EQ(terminal.cursorRow(), frame.cursor.row);
    EXPECT_EQ(terminal.cursorColumn(), frame.cursor.column);
  }
  EXPECT_EQ(terminal.cursorVisible(), frame.cursorVisible);
}

void promptAt13(Frame& f) {
  put(f, 13, 1, "? ");
  f.cursor = {13, 3};
  f.cursorVisible = true;
}

// The expected bytes depend on where the first drawing left the cursor. In
// HalfAPairOverwrittenChangesBothUnits, 中國 is A4 A4 B0 EA in columns 20 to 23, so the cursor waits
// in column 24 and goes back four. Then x takes column 20, A4 B0 columns 21 and 22, and the lone
// EA column 23.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameRendererSmallChange,
    ::testing::Values(
        SmallChange{"EchoOfOneKey", promptAt13,
                    [](Frame& f) {
                      // Writing the digit moves the cursor from column 3 to 4, just where the
                      // frame wants it, so no move follows.
                      put(f, 13, 3, "7");
                      f.cursor = {13, 4};
                    },
                    "7"},
        SmallChange{"Backspace",
                    [](Frame& f) {
                      promptAt13(f);
                      put(f, 13, 3, "7");
                      f.cursor = {13, 4};
                    },
                    [](Frame& f) {
                      // The cursor starts in column 4: one step back, a space over the digit,
                      // which advances it again, and another step back to column 3.
                      put(f, 13, 3, " ");
                      f.cursor = {13, 3};
                    },
                    "\b \b"},
        SmallChange{"NothingChanged", promptAt13, [](Frame&) {}, ""},
        SmallChange{"CursorHiddenAfterEnter", promptAt13,
                    [](Frame& f) {
                      f.cursor = {14, 1};
                      f.cursorVisible = false;
                    },
                    "\x1b[?25l"},
        SmallChange{"TwoRunsTwoMoves", [](Frame&) {},
                    [](Frame& f) {
                      put(f, 2, 1, "score");
                      put(f, 3, 40, "x");
                    },
                    "\x1b[Bscore\x1b[3;40Hx"},  // down one from the top left, where the clear left it
        SmallChange{"ShortGapIsRewrittenNotJumped", [](Frame& f) { put(f, 5, 10, "abcdef"); },
                    [](Frame& f) { put(f, 5, 10, "Xbcdef"), put(f, 5, 13, "Y"); },
                    "\x1b[6DXbcY"},  // back from the end of "abcdef"; "bc" is shorter than a move
        SmallChange{"HalfAPairOverwrittenChangesBothUnits",
                    [](Frame& f) { putText(f, 4, 20, "中國"); },
                    [](Frame& f) { put(f, 4, 20, "x"); },
                    "\x1b[4Dx\u4ec0\u03a9"},  // A4 now pairs with B0 (什), and EA is left alone (Ω)
        SmallChange{"ChangedTrailByteRewritesThePair",
                    [](Frame& f) { putText(f, 4, 20, "中"); },
                    [](Frame& f) { put(f, 4, 21, "\xa5"); },
                    "\x1b[2D\u4e30"}),  // A4 A5: 丰
    [](const auto& info) { return std::string(info.param.name); });

// Any sequence of frames ends with the terminal showing the last one, however the
// renderer chose to get there.
TEST(FrameRenderer, RandomSequencesOfFramesAlwaysShowTheLastFrame) {
  // Bytes that pair into box strokes, CJK characters, lone halves and ASCII.
  const std::string alphabet = std::string(" a?") + "\xa2\x77\x78\x7a\x7b\xa4\xb0\xea";
  // The fixed seed makes a failing step come up again on the next run.
  std::mt19937 random(20260101);
  {
    FrameRenderer renderer(display::AmbiguousWidth::narrow, Colours::game);
    TerminalModel terminal(25, 80);
    Frame frame = blankFrame();
    for (int step = 0; step < 400; ++step) {
      // One step in ten blanks the frame, one in ten makes 300 writes, and the others make one to
      // six, so both large and small differences occur.
      const int kind = static_cast<int>(random() % 10);
      if (kind == 0) {
        frame = blankFrame();
      } else {
        const int writes = kind == 1 ? 300 : static_cast<int>(random() % 6) + 1;
        for (int w = 0; w < writes; ++w) {
          // Single bytes are replaced without regard to pairs, so a write can split a pair, form a
          // new one or shift how the bytes after it pair up.
          const std::size_t at = random() % frame.cells.size();
          frame.cells[at] = static_cast<std::uint8_t>(alphabet[random() % alphabet.size()]);
        }
      }
      frame.cursor = {static_cast<int>(random() % 25) + 1, static_cast<int>(random() % 80) + 1};
      frame.cursorVisible = random() % 2 == 0;
      terminal.feed(render(renderer, frame));
      // Stops at the first mismatch, since each later step draws on top of this screen.
      ASSERT_EQ(testing::screenMismatch(terminal, frame.cells), "") << "after step " << step;
      ASSERT_EQ(terminal.cursorVisible(), frame.cursorVisible) << "after step " << step;
      if (frame.cursorVisible) {
        ASSERT_EQ(terminal.cursorRow(), frame.cursor.row) << "after step " << step;
        ASSERT_EQ(terminal.cursorColumn(), frame.cursor.column) << "after step " << step;
      }
    }
  }
}

TEST(FrameRenderer, ForgettingRedrawsEverything) {
  FrameRenderer renderer(display::AmbiguousWidth::narrow, Colours::game);
  TerminalModel terminal(25, 80);
  terminal.feed(render(renderer, boxFrame()));
  // Changes the terminal without the renderer knowing. Without forget() the same frame would count
  // as already shown, and nothing would be sent.
  terminal.feed("\x1b[0m\x1b[2J\x1b[Hshell was here");
  renderer.forget();
  terminal.feed(render(renderer, boxFrame()));
  EXPECT_EQ(testing::screenMismatch(terminal, boxFrame().cells), "");
  // This cell is blank in the frame but held the "s" in the terminal's own colours, so it shows
  // that the colours were set again too.
  EXPECT_TRUE(terminal.cell(1, 1).gameColours);
}

TEST(FrameRenderer, ReleaseResetsColoursAndShowsTheCursorWhereAsked) {
  FrameRenderer renderer(display::AmbiguousWidth::narrow, Colours::game);
  TerminalModel terminal(25, 80);
  terminal.feed(render(renderer, boxFrame()));
  std::string out;
  renderer.appendRelease(Position{13, 3}, out);
  terminal.feed(out);
  // Stands in for a shell's prompt: where it lands and in which colours show the state the release
  // left behind.
  terminal.feed("$");
  EXPECT_TRUE(terminal.cursorVisible());
  EXPECT_EQ(terminal.cell(13, 3).glyph, U'$');
  EXPECT_TRUE(terminal.cell(13, 3).terminalColours);
  // The frame plus the "$" alone: releasing leaves the rest of the picture on the screen.
  EXPECT_EQ(testing::screenMismatch(terminal, [] {
              Frame f = boxFrame();
              put(f, 13, 3, "$");
              return f.cells;
            }()),
            "");
  // The renderer knows the cursor shown: a frame without one hides it again.
  Frame hidden = boxFrame();
  hidden.cursorVisible = false;
  // The last frame drawn had no visible cursor either, so comparing frames alone would find
  // nothing to hide; the release must have been recorded.
  terminal.feed(render(renderer, hidden));
  EXPECT_FALSE(terminal.cursorVisible());
}

}  // namespace
}  // namespace polity::terminal
