// SPDX-License-Identifier: MIT
// A whole game through the real program in a pseudo-terminal, from the preface to "N".

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "terminal/expected_screen.h"
#include "support/scenario.h"
#include "support/pty_session.h"
#include "support/screen_match.h"

namespace polity::testing {
namespace {

::testing::AssertionResult showsEventually(PtySession& session, const terminal::Frame& frame) {
  if (session.waitUntil([&] { return screenMismatch(session.terminal(), frame.cells).empty(); })) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << screenMismatch(session.terminal(), frame.cells);
}

TEST(WholeGame, PerfectGameToTheReportAndOut) {
  std::vector<Reply> replies = perfectGame();
  // Checkpoints: the first QuestionChart (after the preface), the first AnswerChart (after
  // eight answers and the first review wait), and the United States QuestionChart.
  const std::size_t checkpoints[] = {1, 10, 22};
  PtySession session;
  ASSERT_TRUE(showsEventually(session, runGameOn("").lastFrame));  // the preface
  std::size_t sent = 0;
  for (std::size_t upTo : checkpoints) {
    session.send(keysOf(replies, sent, upTo));
    sent = upTo;
    ASSERT_TRUE(showsEventually(session, runGameOn(keysOf(replies, 0, upTo)).lastFrame)) << "after reply " << upTo;
  }
  session.send(keysOf(replies, sent, replies.size()));
  const TerminalModel& t = session.terminal();
  ASSERT_TRUE(session.waitUntil([&] { return t.rowText(14, 80).find("TRY AGAIN? (Y/N)") != std::string::npos; }));
  EXPECT_EQ(t.rowText(10, 16), "        COMPLETE");
  EXPECT_EQ(t.rowText(12, 20), "        總 分 = 660 ");
  EXPECT_EQ(t.rowText(5, 32), "        TOTAL TIME USED  0  HOUR");
  EXPECT_EQ(t.cursorRow(), 15);
  EXPECT_EQ(t.cursorColumn(), 3);

  session.send("N\r");
  const auto status = session.waitForExit();
  ASSERT_TRUE(status);
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_TRUE(sameAttributes(session.attributes(), session.attributesAtStart()));
  EXPECT_EQ(t.rowText(15, 5), "? N  ");
  EXPECT_TRUE(t.cursorVisible());
  EXPECT_EQ(t.cursorRow(), 16);
  EXPECT_EQ(t.cursorColumn(), 1);
  EXPECT_EQ(session.errors(), "");
}

// Game over at China (four perfect levels, then three right of ten there), another game,
// and that one perfect: its report counts its own levels only.
TEST(WholeGame, SecondGameScoresFromNothing) {
  std::vector<std::vector<Reply>> levels;
  for (std::size_t i = 0; i < 4; ++i) levels.push_back(perfectLevel(content::LevelCatalogue[i]));
  levels.push_back(levelWithRight(content::LevelCatalogue[4], 3));
  const std::vector<Reply> first = wholeGame(levels);
  const std::vector<Reply> second = perfectGame();
  PtySession session;
  const TerminalModel& t = session.terminal();
  const auto atReport = [&] { return t.rowText(14, 80).find("TRY AGAIN? (Y/N)") != std::string::npos; };
  ASSERT_TRUE(showsEventually(session, runGameOn("").lastFrame));
  session.send(keysOf(first, 0, first.size()));
  ASSERT_TRUE(session.waitUntil(atReport));
  EXPECT_EQ(t.rowText(10, 17), "        GAME OVER");
  const std::string firstTotal = t.rowText(12, 20);
  session.send("Y\r");
  ASSERT_TRUE(session.waitUntil([&] { return !atReport(); }));
  session.send(keysOf(second, 0, second.size()));
  ASSERT_TRUE(session.waitUntil([&] { return atReport() && t.rowText(10, 16) == "        COMPLETE"; }));
  EXPECT_EQ(t.rowText(12, 20), "        總 分 = 660 ") << "the first game's " << firstTotal;
  session.send("N\r");
  const auto status = session.waitForExit();
  ASSERT_TRUE(status && WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
}

}  // namespace
}  // namespace polity::testing
