// SPDX-License-Identifier: MIT
// How many bytes the renderer sends, against the bound the byte-lean design aims at:
// the UTF-8 of the changed units plus one cursor position (ESC [ row ; column H) per run.

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "content/levels.h"
#include "terminal/expected_screen.h"
#include "support/scenario.h"
#include "host/terminal/output/frame_renderer.h"
#include "terminal/rendered_terminal.h"
#include "support/screen_match.h"
#include "support/terminal_model.h"

namespace polity::terminal {
namespace {

std::size_t lowerBound(const Cells& before, const Frame& after,
                       display::AmbiguousWidth width = display::AmbiguousWidth::narrow) {
  std::size_t bytes = 0;
  for (int row = 1; row <= console::screenRows; ++row) {
    const console::Row old = console::rowOf(before, row);
    const auto shown = display::layoutRow(old, width);
    bool inRun = false;
    for (const auto& unit : display::layoutRow(after.row(row), width)) {
      bool same = false;
      for (const auto& s : shown) same = same || s == unit;
      if (same) {
        inRun = false;
        continue;
      }
      if (!inRun) bytes += ("\x1b[" + std::to_string(row) + ";" + std::to_string(unit.column) + "H").size();
      inRun = true;
      std::string text;
      display::appendUtf8(text, unit.glyph);
      if (unit.filler) display::appendUtf8(text, unit.filler);
      bytes += text.size();
    }
  }
  return bytes;
}

TEST(OutputBytes, PrefaceFromAClearedScreenAndOneEchoedKey) {
  const Frame preface = testing::runGameOn("").lastFrame;
  const Frame echoed = testing::runGameOn("a").lastFrame;
  Cells blank;
  blank.fill(' ');

  FrameRenderer renderer(display::AmbiguousWidth::narrow, Colours::game);
  std::string first;
  renderer.render(preface, first);
  std::string echo;
  renderer.render(echoed, echo);

  testing::TerminalModel terminal(25, 80);
  terminal.feed(first);
  ASSERT_EQ(testing::screenMismatch(terminal, preface.cells), "");
  terminal.feed(echo);
  ASSERT_EQ(testing::screenMismatch(terminal, echoed.cells), "");

  const std::size_t bound = lowerBound(blank, preface);
  std::printf("preface from a cleared screen: %zu bytes (bound %zu; colours, clear and cursor included)\n",
              first.size(), bound);
  std::printf("one echoed key: %zu bytes (bound %zu)\n", echo.size(), lowerBound(preface.cells, echoed));
  RecordProperty("prefaceBytes", static_cast<int>(first.size()));
  RecordProperty("echoBytes", static_cast<int>(echo.size()));
  // The colour setting, the clear, hiding and showing the cursor are all the overhead there is.
  EXPECT_LE(first.size(), bound + std::string_view("\x1b[0;37;40m\x1b[H\x1b[2J\x1b[?25l\x1b[?25h").size());
  EXPECT_EQ(echo, "a");
}

// Every screen of the perfect game and of the game answered wrongly throughout, each
// drawn over the one before as the game waits for a key, in every setting: shown
// exactly, and none over 1.15 times the bound (which erasing and scrolling can beat).
TEST(OutputBytes, WholeGamesScreenByScreenInEverySetting) {
  std::vector<std::vector<testing::Reply>> wrong;
  for (const auto& level : content::LevelCatalogue) wrong.push_back(testing::wrongLevel(level));
  const std::pair<const char*, std::vector<testing::Reply>> games[] = {{"perfect game", testing::perfectGame()},
                                                                       {"wrong answers", testing::wholeGame(wrong)}};
  for (const auto& [name, replies] : games) {
    const testing::Outcome outcome = testing::play(replies);
    ASSERT_GT(outcome.readScreens.size(), 10u) << name;  // the wrong answers end at the first level
    for (const testing::Setting& setting : testing::everySetting) {
      testing::Drawn drawn(setting);
      Cells before;
      before.fill(' ');
      std::size_t sent = 0, bound = 0;
      for (std::size_t i = 0; i < outcome.readScreens.size(); ++i) {
        const Frame frame = Frame::of(outcome.readScreens[i], true);
        const std::string out = drawn.draw(frame);
        const std::string where =
            std::string(name) + ", " + testing::describe(setting) + ", screen " + std::to_string(i);
        ASSERT_EQ(drawn.mismatch(frame), "") << where;
        const std::size_t screenBound = lowerBound(before, frame, setting.width);
        if (i > 0) {  // the first has the colours and the clear besides, as above
          EXPECT_LE(out.size() * 100, screenBound * 115)
              << where << ": " << out.size() << " bytes, bound " << screenBound;
          sent += out.size();
          bound += screenBound;
        }
        before = frame.cells;
      }
      std::printf("%s, %s: %zu bytes after the first screen (bound %zu)\n", name, testing::describe(setting).c_str(),
                  sent, bound);
    }
  }
}

}  // namespace
}  // namespace polity::terminal
