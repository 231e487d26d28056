// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "content/levels.h"
#include "game/final_report.h"
#include "support/scenario.h"
#include "support/row_bytes.h"

namespace polity::testing {
namespace {

using content::LevelCatalogue;

// Leading spaces survive rowTrimmed, so the report's eight-column margin is part of what the tests
// compare.
std::string reportLine(const Outcome& o, int row) { return rowTrimmed(o.finalScreen, row); }

TEST(GameFlow, PerfectGameIsCompleteWithSixHundredSixty) {
  auto replies = perfectGame();
  replies.push_back("N\r");
  const Outcome o = play(replies);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(reportLine(o, 10), "        COMPLETE");
  EXPECT_EQ(reportLine(o, 12), "        " + big5Bytes("總 分 =") + " 660");
  EXPECT_EQ(reportLine(o, 14), "        TRY AGAIN? (Y/N)");
  EXPECT_EQ(reportLine(o, 15), "? N");
  // A game without a wrong answer sounds no tones, and the scripted clock shows no time spent;
  // wrong answers are what add seconds in EachReportTakesItsBorrowsAfresh.
  EXPECT_EQ(reportLine(o, 5), "        TOTAL TIME USED  0  HOUR  0  MIN  0  SEC");
}

// Each level with a pass mark, played perfectly up to it: the right answers its pass mark
// needs, the level number the report gives, and the totals one answer short of the mark
// (the game over there) and at the mark (the game goes on, perfect to the end).
struct PassMarkCase {
  std::size_t position;
  int rightToPass;
  const char* reported;  // the number text brings its own leading space: "LEVEL", a space, " 1 "
  int totalWhenShort, totalAtTheMark;
};
const PassMarkCase passMarkCases[] = {
    {1, 5, "  1", 40, 630},   // Hong Kong 1989: 45 of 80
    {2, 4, "  2", 110, 610},  // Hong Kong 1991: 35 of 90
    {3, 3, "  3", 190, 620},  // United States: 25 of 70
    {4, 3, "  4", 260, 630},  // United Kingdom: 25 of 60
    {5, 4, "  6", 330, 620},  // China: 35 of 80
    {6, 2, "  5", 400, 620},  // France: 40 of 80
};

std::vector<std::vector<Reply>> perfectUpTo(std::size_t position) {
  std::vector<std::vector<Reply>> levels;
  for (std::size_t p = 1; p < position; ++p) levels.push_back(perfectLevel(LevelCatalogue[p - 1]));
  return levels;
}

TEST(GameFlow, GameOverAtEachLevelWithAPassMark) {
  for (const auto& c : passMarkCases) {
    auto levels = perfectUpTo(c.position);
    // One right answer fewer than the pass mark needs; its points still count.
    levels.push_back(levelWithRight(LevelCatalogue[c.position - 1], c.rightToPass - 1));
    auto replies = wholeGame(levels);
    replies.push_back("N\r");
    const Outcome o = play(replies);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(reportLine(o, 10), std::string("        GAME OVER AT LEVEL") + c.reported) << c.position;
    EXPECT_EQ(reportLine(o, 12), "        " + big5Bytes("總 分 =") + " " + std::to_string(c.totalWhenShort))
        << c.position;
  }
}

TEST(GameFlow, TheRightAnswersEachPassMarkNeedsGoOn) {
  for (const auto& c : passMarkCases) {
    auto levels = perfectUpTo(c.position);
    levels.push_back(levelWithRight(LevelCatalogue[c.position - 1], c.rightToPass));
    for (std::size_t p = c.position + 1; p <= 8; ++p) levels.push_back(perfectLevel(LevelCatalogue[p - 1]));
    auto replies = wholeGame(levels);
    replies.push_back("N\r");
    const Outcome o = play(replies);
    EXPECT_EQ(reportLine(o, 10), "        COMPLETE") << c.position;
    EXPECT_EQ(reportLine(o, 12), "        " + big5Bytes("總 分 =") + " " + std::to_string(c.totalAtTheMark))
        << c.position;
  }
}

TEST(GameFlow, AScoreEqualToThePassMarkGoesOn) {
  // France: 2 of 4 right gives 40, its pass mark; then the game goes on to the end.
  std::vector<std::vector<Reply>> levels;
  for (std::size_t p = 1; p <= 8; ++p) levels.push_back(perfectLevel(LevelCatalogue[p - 1]));
  // Index 5 is position 6. Two missed answers of 20 points take 40 from the perfect 660, which
  // leaves the 620 expected below.
  levels[5] = levelWithRight(LevelCatalogue[5], 2);
  auto replies = wholeGame(levels);
  replies.push_back("N\r");
  const Outcome o = play(replies);
  EXPECT_EQ(reportLine(o, 10), "        COMPLETE");
  EXPECT_EQ(reportLine(o, 12), "        " + big5Bytes("總 分 =") + " 620");
}

TEST(GameFlow, ProposalLevelsNeverEndTheGame) {
  std::vector<std::vector<Reply>> levels;
  for (std::size_t p = 1; p <= 6; ++p) levels.push_back(perfectLevel(LevelCatalogue[p - 1]));
  // All blanks of both proposals are answered wrong, so the total stays at the 460 of the first
  // six levels. The 20 tones are two for each of the ten wrong answers.
  levels.push_back(wrongLevel(LevelCatalogue[6]));
  levels.push_back(wrongLevel(LevelCatalogue[7]));
  auto replies = wholeGame(levels);
  replies.push_back("N\r");
  const Outcome o = play(replies);
  EXPECT_EQ(reportLine(o, 10), "        COMPLETE");
  EXPECT_EQ(reportLine(o, 12), "        " + big5Bytes("總 分 =") + " 460");
  EXPECT_EQ(o.tones, 20u);
}

TEST(GameFlow, EveryReplyButCapitalNStartsANewGameAtTheFirstBlank) {
  // Only an exact capital N declines. Lower case counts as another reply, and so does a space
  // after the letter, with or without quotes.
  for (const char* reply : {"n\r", "Y\r", "N \r", "\r", "NO\r", "\"N \"\r"}) {
    auto replies = wholeGame({wrongLevel(LevelCatalogue[0])});
    replies.push_back(reply);
    replies.push_back("\r");  // the new game's preface
    replies.push_back("5\r"); // its first blank, right
    const Outcome o = play(replies);
    // This guards the subtraction below, which would wrap round on an empty list.
    ASSERT_GE(o.readPositions.size(), 3u);
    // The last read is the new game's second blank: the first was asked at row 3, column 41.
    const auto& firstBlankRead = o.readPositions[o.readPositions.size() - 2];
    EXPECT_EQ(firstBlankRead, std::make_pair(3, 43)) << reply;
    // The last read began after the right answer was judged, so the label already stands over the
    // first blank's prompt and the reply typed there.
    const console::Screen& s = o.readScreens.back();
    EXPECT_EQ(rowBytes(s, 3, 41, 48), big5Bytes("英 女 皇")) << reply;
    EXPECT_EQ(rowBytes(s, 2, 1, 10), " 10 " + big5Bytes("/80 分")) << reply;  // the score starts afresh
  }
}

TEST(GameFlow, TheReplyIsTakenAsATextItem) {
  // Each of these reads as a plain N: spaces before the item are dropped, a comma ends it, and
  // quotes are taken off even when the closing one is absent.
  for (const char* reply : {"N\r", " N\r", "N,X\r", "\"N\",\r", "\"N\r"}) {
    auto replies = wholeGame({wrongLevel(LevelCatalogue[0])});
    replies.push_back(reply);
    replies.push_back("\r");  // would answer a new game's preface
    const Outcome o = play(replies);
    EXPECT_EQ(o.status, 0) << reply;
    // One screen is recorded for each read. A new game would also read the spare Enter, so one
    // screen fewer than there are replies shows that the reply ended the program.
    EXPECT_EQ(o.readScreens.size(), replies.size() - 1) << reply << ": the program ended at the reply";
  }
}

TEST(GameFlow, TypedTextAtANarrativeWaitChangesNothing) {
  const Outcome plain = play({"\r"});
  const Outcome typed = play({"anything at all\r"});
  // One reply makes two reads: the preface's wait and the first blank, where input runs out. The
  // second screen would show any trace the typed text had left.
  ASSERT_EQ(plain.readScreens.size(), 2u);
  ASSERT_EQ(typed.readScreens.size(), 2u);
  EXPECT_EQ(plain.readScreens[1].cells(), typed.readScreens[1].cells());
}

TEST(GameFlow, NarrativeWaitsStandBelowTheLastText) {
  // preface row 13; after a perfect Hong Kong pair, the foreign-systems interlude row 10.
  std::vector<Reply> replies{"\r"};
  // Each perfect level brings its own review Enters. The list stops short of the interlude's
  // Enter, so the last read recorded is that wait; column 3 follows the two columns of the prompt.
  for (std::size_t p = 1; p <= 2; ++p) {
    auto l = perfectLevel(LevelCatalogue[p - 1]);
    replies.insert(replies.end(), l.begin(), l.end());
  }
  const Outcome o = play(replies);
  EXPECT_EQ(o.readPositions.front(), std::make_pair(13, 3));
  EXPECT_EQ(o.readPositions.back(), std::make_pair(10, 3));
}

struct ElapsedCase {
  const char* start;
  const char* end;
  double h, m, s;
};

TEST(FinalReport, ElapsedTime) {
  // Worked by hand, the first case gives 10 - 50 seconds, so a minute is borrowed and 20 remain;
  // the minutes are then 0 - 59 - 1, which borrows the hour. In the 08:09:59 case the minutes are
  // equal and go below zero only through the seconds' borrow, giving 59.
  const ElapsedCase cases[] = {
      {"10:59:50", "11:00:10", 0, 0, 20},
      {"12:00:00", "12:00:00", 0, 0, 0},
      {"23:59:30", "00:00:15", 0, 0, 45},  // past midnight: 24 hours added back
      {"10:00:00", "10:05:30", 0, 5, 30},
      {"08:09:59", "09:09:00", 0, 59, 1},
      {"22:30:00", "01:15:00", 2, 45, 0},
  };
  for (const auto& c : cases) {
    const auto t = game::elapsedTime(c.start, c.end);
    EXPECT_EQ(t.hours, c.h) << c.start << " " << c.end;
    EXPECT_EQ(t.minutes, c.m) << c.start << " " << c.end;
    EXPECT_EQ(t.seconds, c.s) << c.start << " " << c.end;
  }
}

TEST(FinalReport, EachReportTakesItsBorrowsAfresh) {
  // First game 10:59:50 → a report with both borrows; the next game is timed on its own.
  auto replies = wholeGame({wrongLevel(LevelCatalogue[0])});
  replies.push_back("y\r");
  const auto secondGame = wholeGame({wrongLevel(LevelCatalogue[0])});
  // The second game's replies begin with its own preface, so they can follow the "y" directly.
  replies.insert(replies.end(), secondGame.begin(), secondGame.end());
  replies.push_back("N\r");
  const Outcome o = play(replies, 10, 59, 50);
  // Each game of eight wrong answers waits 8 beeps of 15-16 ticks: about 7 seconds.
  const std::string report = reportLine(o, 5);
  // The first 41 characters are the fixed text up to the space after MIN. stod then skips the
  // spaces before the seconds and stops at SEC.
  EXPECT_EQ(report.substr(0, 41), "        TOTAL TIME USED  0  HOUR  0  MIN ");
  const double seconds = std::stod(report.substr(41));
  // The bounds leave a second on either side of the expected 7, as whole seconds depend on where
  // in a second the game starts and ends.
  EXPECT_GE(seconds, 6);
  EXPECT_LE(seconds, 8);
}

}  // namespace
}  // namespace polity::testing
