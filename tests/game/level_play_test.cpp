// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "content/levels.h"
#include "support/scenario.h"
#include "support/row_bytes.h"

namespace polity::testing {
namespace {

using content::LevelCatalogue;

// Replies that play perfectly up to the level at `position`, then `atLevel` there.
std::vector<Reply> reachLevel(std::size_t position, const std::vector<Reply>& atLevel) {
  // A level left below its pass mark would end the game, so the earlier ones are played perfectly.
  // wholeGame also answers the waits outside the levels: for position 1 the list is empty and the
  // replies still get past the preface to the first blank.
  std::vector<std::vector<Reply>> levels;
  for (std::size_t p = 1; p < position; ++p) levels.push_back(perfectLevel(LevelCatalogue[p - 1]));
  auto replies = wholeGame(levels);
  replies.insert(replies.end(), atLevel.begin(), atLevel.end());
  return replies;
}

// The screen when the read after the last reply began (input ends there).
console::Screen screenAfter(const std::vector<Reply>& replies) {
  const Outcome o = play(replies);
  // Each reply feeds one read, and the read that finds the input at its end makes one more.
  // Another count means the game ended early or left replies unread.
  EXPECT_EQ(o.readScreens.size(), replies.size() + 1);
  return o.readScreens.back();
}

TEST(LevelPlay, OutOfRangeAnswersAreAskedAgainSilently) {
  struct Case {
    std::size_t position;
    const char* answer;
  };
  // 0.6 and 4.4 would round to slots 1 and 4, so they show that the range is checked on the value
  // as typed, before any rounding.
  const Case cases[] = {{1, "0"}, {1, "-1"}, {1, "10"}, {1, "0.6"}, {6, "4.4"}, {6, "5"}, {7, "6"}};
  for (const auto& c : cases) {
    const auto replies = reachLevel(c.position, {std::string(c.answer) + "\r"});
    const Outcome o = play(replies);
    const auto& level = LevelCatalogue[c.position - 1];
    // The answer key opens with the row and column of the first blank. The prompt "? " fills two
    // columns, so typing starts two further right: a blank at column 41 is read at column 43.
    const std::pair<int, int> blank{level.answerKey[0], level.answerKey[1] + 2};
    ASSERT_GE(o.readPositions.size(), 2u);
    // The last read but one took the answer and the last found the input at its end. Both standing
    // at one place means the blank was not passed.
    EXPECT_EQ(o.readPositions[o.readPositions.size() - 2], blank) << c.answer;
    EXPECT_EQ(o.readPositions.back(), blank) << c.answer;  // the same blank again
    EXPECT_EQ(o.tones, 0u);
    const console::Screen& s = o.readScreens.back();
    // Prompt and answer are compared together: for "10" at a blank in column 41 the range is 41 to
    // 44, four bytes.
    EXPECT_EQ(rowBytes(s, blank.first, blank.second - 2, blank.second + 1 + static_cast<int>(std::string(c.answer).size()) - 2),
              std::string("? ") + c.answer)
        << "the old answer stays visible under the new prompt";
    EXPECT_EQ(rowTrimmed(s, 2).find(level.scoreSuffix.text), std::string::npos) << "no score line yet";
  }
}

TEST(LevelPlay, HalfwayAnswersShowTheEvenSlotAndAreWrong) {
  struct Case {
    const char* answer;
    int slotShown;
    bool right;
  };
  // Hong Kong 1989, third blank (row 11, column 3), correct slot 3.
  const Case cases[] = {{"2.5", 2, false}, {"3.5", 4, false}, {"3.0", 3, true}, {"1.4", 1, false},
                        {"2.9999999999", 3, true}};
  for (const auto& c : cases) {
    // The first two blanks are answered right for 20 points, so the third decides between 30 and
    // 20 on the score line. Halves go to the even neighbour: 2.5 gives slot 2 and 3.5 gives slot
    // 4, and neither is the correct 3.
    const Outcome o = play(reachLevel(1, {"5\r", "7\r", std::string(c.answer) + "\r"}));
    const console::Screen& s = o.readScreens.back();
    const std::string label(LevelCatalogue[0].candidateLabels[static_cast<std::size_t>(c.slotShown - 1)].text);
    EXPECT_EQ(rowBytes(s, 11, 3, 2 + static_cast<int>(label.size())), label) << c.answer;
    EXPECT_EQ(rowBytes(s, 3, 1, 2), big5Bytes(c.right ? "對" : "錯")) << c.answer;
    EXPECT_EQ(o.tones, c.right ? 0u : 2u) << c.answer;
    EXPECT_EQ(rowBytes(s, 2, 1, 10), (c.right ? " 30 " : " 20 ") + big5Bytes("/80 分")) << c.answer;
  }
}

TEST(LevelPlay, AWideWrongLabelCoversTheBoxBorder) {
  // The label is 17 columns wide, from 41 to 57, and so hides the first two characters of the
  // title too. The rest of the title fills 58 to 67.
  const console::Screen s = screenAfter(reachLevel(1, {"6\r"}));
  // Row 3 from column 39: the left border, the label, then the title from its third character.
  EXPECT_EQ(rowBytes(s, 3, 39, 68), big5Bytes("│各 級 法 院 法 官政制(1989)") + " ");
  EXPECT_EQ(rowBytes(s, 3, 1, 2), big5Bytes("錯"));
}

TEST(LevelPlay, ScoreLineOverTheProposal190Title) {
  struct Case {
    int right;
    std::string row2;  // columns 1-12
  };
  // The title character stands in columns 11-12. Each right answer gives 20 points, and the score
  // line is 10, 11 or 12 columns long for 0, 20 and 100: it leaves the character whole, cuts it to
  // its second byte, or covers it.
  const Case cases[] = {
      {0, " 0 " + big5Bytes("/100 分") + big5Bytes("案")},
      {1, " 20 " + big5Bytes("/100 分") + big5Bytes("案").substr(1)},
      {5, " 100 " + big5Bytes("/100 分")},
  };
  for (const auto& c : cases) {
    std::vector<Reply> atLevel = levelWithRight(LevelCatalogue[7], c.right);
    atLevel.resize(5);  // the answers only; the first review wait follows
    const console::Screen s = screenAfter(reachLevel(8, atLevel));
    EXPECT_EQ(rowBytes(s, 2, 1, 12), c.row2) << c.right;
  }
}

TEST(LevelPlay, ElevenColumnLabelEndsInColumnEighty) {
  // 89-person proposal, third blank at row 13, column 70; slot 4 is 11 columns wide.
  const Outcome before = play(reachLevel(7, {"4\r", "2\r"}));
  // The label fills columns 70 to 80, the last of the row, where a write could run on into the
  // next one. The game stopped one answer earlier supplies the row 14 to compare with.
  const Outcome after = play(reachLevel(7, {"4\r", "2\r", "4\r"}));
  const console::Screen& s = after.readScreens.back();
  EXPECT_EQ(rowBytes(s, 13, 70, 80), big5Bytes("行 政 首 長"));
  // Nothing else changed: row 14 is as the chart left it.
  EXPECT_EQ(rowBytes(s, 14), rowBytes(before.readScreens.back(), 14));
}

TEST(LevelPlay, TheMarkCoversHalfOfTheUnitedStatesCorner) {
  const console::Screen question = screenAfter(reachLevel(3, {}));
  // The mark takes columns 1-2 and the corner 2-3, so they meet in column 2 and the corner loses
  // its first byte.
  const console::Screen s = screenAfter(reachLevel(3, {"1\r"}));
  EXPECT_EQ(rowBytes(question, 3, 2, 3), big5Bytes("┌"));
  EXPECT_EQ(rowBytes(s, 3, 1, 2), big5Bytes("對"));
  EXPECT_EQ(s.at(3, 3), static_cast<std::uint8_t>(big5Bytes("┌")[1]));  // its second byte stays alone
}

TEST(LevelPlay, TheScoreLineCoversHalfOfTheFranceTitle) {
  const console::Screen zero = screenAfter(reachLevel(6, {"1\r"}));   // wrong: score 0, 9 columns
  const console::Screen twenty = screenAfter(reachLevel(6, {"3\r"}));  // right: 20, 10 columns
  const std::string fa = big5Bytes("法");
  EXPECT_EQ(rowBytes(zero, 2, 10, 11), fa);
  EXPECT_EQ(rowBytes(twenty, 2, 1, 10), " 20 " + big5Bytes("/80 分"));
  EXPECT_EQ(twenty.at(2, 11), static_cast<std::uint8_t>(fa[1]));
}

TEST(LevelPlay, FirstReviewWaitStandsOverTheLastMark) {
  auto atLevel = perfectLevel(LevelCatalogue[0]);
  // Keeps the eight answers and drops the review's Enters, so input ends at the first review wait.
  // Its prompt goes to row 3, column 1, where the mark stood.
  atLevel.resize(8);
  const Outcome o = play(reachLevel(1, atLevel));
  EXPECT_EQ(o.readPositions.back(), std::make_pair(3, 3));
  EXPECT_EQ(rowBytes(o.readScreens.back(), 3, 1, 2), "? ");
  EXPECT_EQ(rowBytes(o.readScreens.back(), 2, 1, 10), " 80 " + big5Bytes("/80 分"));
}

TEST(LevelPlay, AnswersBeyondSinglePrecisionAreRefused) {
  // Single precision ends near 3.4E38. The first blank wants 5 and the second 7, so a right mark
  // for 5 also proves that neither refused number used up the first blank.
  const Outcome o = play(reachLevel(1, {"1E39\r", "-1E39\r", "5\r"}));
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(rowBytes(o.readScreens.back(), 3, 1, 2), big5Bytes("對"));
}

TEST(MainstreamTable, ShowsLinesThreeToTwentyFive) {
  std::vector<std::vector<Reply>> levels;
  for (const auto& level : LevelCatalogue) levels.push_back(perfectLevel(level));
  auto replies = wholeGame(levels);
  // The two replies dropped answer the table and the conclusion. The last read is then the table's
  // and the one before it the title's.
  replies.resize(replies.size() - 2);  // stop at the table's wait
  const Outcome o = play(replies);
  const console::Screen& title = o.readScreens[o.readScreens.size() - 2];
  EXPECT_EQ(o.readPositions[o.readPositions.size() - 2], std::make_pair(6, 3));
  EXPECT_EQ(rowBytes(title, 5, 1, 56), content::mainstreamTitle.lines[0].text);
  const console::Screen& table = o.readScreens.back();
  // The index counts from 0, so 2 is the third line. Lines one and two have left the screen: index
  // i stands in row i - 1, which puts index 24 in row 23, just above the wait.
  EXPECT_EQ(rowBytes(table, 1, 1, 78), content::mainstreamTable.lines[2].text);
  EXPECT_EQ(rowBytes(table, 23, 1, 78), content::mainstreamTable.lines[24].text);
  EXPECT_EQ(rowBytes(table, 5, 16, 17), "\xFA\x42");
  EXPECT_EQ(o.readPositions.back(), std::make_pair(24, 3));
}

}  // namespace
}  // namespace polity::testing
