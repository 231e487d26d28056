// SPDX-License-Identifier: MIT
// Whole games compared with expected screens in golden/*.txt (UTF-8, the narrow form).
// After an intended change, regenerate them with:
//   POLITY_UPDATE_GOLDEN=1 ctest --test-dir build -R Golden
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>

#include "content/levels.h"
#include "support/scenario.h"

namespace polity::testing {
namespace {

using content::LevelCatalogue;

std::string goldenPath(const std::string& name) { return std::string(POLITY_GOLDEN_DIR) + "/" + name; }

void compareWithGolden(const std::string& name, const Outcome& outcome) {
  const std::string path = goldenPath(name);
  if (std::getenv("POLITY_UPDATE_GOLDEN")) {
    std::ofstream(path, std::ios::binary) << outcome.transcript;
    GTEST_SKIP() << "wrote " << path;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "missing " << path << " (POLITY_UPDATE_GOLDEN=1 writes it)";
  std::stringstream expected;
  expected << in.rdbuf();
  // Compare block by block so a failure names the read that differs.
  std::istringstream want(expected.str()), got(outcome.transcript);
  std::string wantLine, gotLine;
  int line = 0;
  while (std::getline(want, wantLine)) {
    ++line;
    ASSERT_TRUE(std::getline(got, gotLine)) << name << ": transcript ends early at line " << line;
    ASSERT_EQ(gotLine, wantLine) << name << " line " << line;
  }
  EXPECT_FALSE(std::getline(got, gotLine)) << name << ": transcript goes on past the golden file";
}

TEST(Golden, PerfectGame) {
  auto replies = perfectGame();
  replies.push_back("N\r");
  const Outcome outcome = play(replies);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.tones, 0u);
  compareWithGolden("perfect_game.txt", outcome);
}

// The preface and the Hong Kong 1989 level with right, wrong, edited and refused answers,
// ending in a game over and "N".
std::vector<Reply> hongKong1989Mixed() {
  return {
      "abc\r",                    // preface: text before Enter is thrown away
      "0\r", "10\r", "6\r",       // blank 1: two refused, then a wrong label wider than the box
      "9\b7\r",                   // blank 2: edited to the right answer
      "3.0\r",                    // blank 3: right
      "2.5\r",                    // blank 4: slot 2, wrong
      "1\r",                      // blank 5: right
      "abc\r", "4\r",             // blank 6: refused as 0, then the filled box's label, wrong
      "12\x1b" "2\r",             // blank 7: cleared with Esc, then right
      "0.6\r", "-1\r", "5\r",     // blank 8: refused twice, then wrong
      "\r", "\r",                 // review: 40 is below the pass mark 45
      "N\r",
  };
}

// The same level with only the keys of the page's keypad (digits, Backspace, Esc, Enter,
// Y, N): refused, wrong, edited and cleared answers, ending in a game over and "N".
std::vector<Reply> hongKong1989Keypad() {
  return {
      "\r",                       // preface
      "0\r", "10\r", "6\r",       // blank 1: two refused, then wrong
      "9\b7\r",                   // blank 2: edited to the right answer
      "3\r",                      // blank 3: right
      "2\r",                      // blank 4: wrong
      "1\r",                      // blank 5: right
      "4\r",                      // blank 6: wrong
      "12\x1b" "2\r",             // blank 7: cleared with Esc, then right
      "5\r",                      // blank 8: wrong
      "\r", "\r",                 // review: 40 is below the pass mark 45
      "N\r",
  };
}

// The Hong Kong 1989 level, by any keys and by the keypad's keys: four wrong answers of
// two tones each, a game over, "N".
struct LevelGame {
  const char* label;  // the test's name
  const char* name;   // the golden file
  std::vector<Reply> (*replies)();
};

void PrintTo(const LevelGame& game, std::ostream* out) { *out << game.name; }

class GoldenHongKong1989 : public ::testing::TestWithParam<LevelGame> {};

TEST_P(GoldenHongKong1989, MatchesGolden) {
  const Outcome outcome = play(GetParam().replies());
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.tones, 8u);
  compareWithGolden(GetParam().name, outcome);
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenHongKong1989,
                         ::testing::Values(LevelGame{"MixedAnswers", "hong_kong_1989_mixed.txt", hongKong1989Mixed},
                                           LevelGame{"ByKeypad", "hong_kong_1989_keypad.txt", hongKong1989Keypad}),
                         [](const ::testing::TestParamInfo<LevelGame>& info) { return std::string(info.param.label); });

TEST(Golden, GameOverAtChinaThenPlayAgain) {
  std::vector<std::vector<Reply>> levels;
  for (int i = 0; i < 4; ++i) levels.push_back(perfectLevel(LevelCatalogue[static_cast<std::size_t>(i)]));
  levels.push_back(levelWithRight(LevelCatalogue[4], 3));  // 30 < 35
  auto replies = wholeGame(levels);
  replies.push_back("n\r");  // lower case: another game
  replies.push_back("\r");   // its preface; input then ends at the first blank
  const Outcome outcome = play(replies);
  EXPECT_EQ(outcome.status, 0);
  compareWithGolden("game_over_at_china_then_again.txt", outcome);
}

}  // namespace
}  // namespace polity::testing
