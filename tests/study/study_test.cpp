// SPDX-License-Identifier: MIT
// The catalogue's shape beside the content, and practice's verdict at the pass mark.
#include <gtest/gtest.h>

#include <string>

#include "content/levels.h"
#include "study/catalogue.h"
#include "study/practice.h"

namespace polity::study {
namespace {

TEST(PracticeSummary, TheVerdictAtThePassMarkAndTheNextLevel) {
  struct Case {
    PracticeResult result;
    std::string said;
  };
  const Case cases[] = {
      {{"china", 35, 80, 35, "france"}, "china: 35/80 points; pass mark 35: passed\n"
                                        "the next level: polity --practice=france"},
      {{"china", 30, 80, 35, "france"}, "china: 30/80 points; pass mark 35: not passed\n"
                                        "the next level: polity --practice=france"},
      {{"proposal-89", 0, 100, std::nullopt, "proposal-190"}, "proposal-89: 0/100 points; no pass mark\n"
                                                              "the next level: polity --practice=proposal-190"},
      {{"proposal-190", 100, 100, std::nullopt, ""}, "proposal-190: 100/100 points; no pass mark"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(practiceSummary(c.result), c.said);
    EXPECT_EQ(c.result.passed(), c.said.find("not passed") == std::string::npos) << c.said;
  }
}

// The level after each in the game's order; none after the last, nor after what is no level.
TEST(Practice, TheLevelAfter) {
  const auto levels = content::LevelCatalogue;
  for (std::size_t i = 0; i + 1 < levels.size(); ++i) EXPECT_EQ(levelAfter(levels[i].key), levels[i + 1].key);
  EXPECT_EQ(levelAfter(levels.back().key), "");
  EXPECT_EQ(levelAfter("preface"), "");
  EXPECT_EQ(levelAfter(""), "");
}

// A level's entry has a key line for every box the content asks, and its candidates
// numbered as its chart lists them.
TEST(Catalogue, ALevelsKeyHasEveryBoxItAsks) {
  for (const auto& level : content::LevelCatalogue) {
    SCOPED_TRACE(level.key);
    const StudyScreen* screen = findStudyScreen(level.key);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->kind, Kind::level);
    EXPECT_EQ(screen->answers.size() * 3 + 3, level.answerKey.size());
    // Numbered 1 to the last listed, each a label to read.
    ASSERT_EQ(screen->candidates.size(), static_cast<std::size_t>(level.candidatesListed));
    for (std::size_t i = 0; i < screen->candidates.size(); ++i) {
      EXPECT_EQ(screen->candidates[i].number, static_cast<int>(i) + 1);
      EXPECT_FALSE(screen->candidates[i].chinese.empty());
      EXPECT_FALSE(screen->candidates[i].english.empty());
    }
    for (std::size_t i = 0; i < screen->answers.size(); ++i) {
      EXPECT_EQ(screen->answers[i].row, level.answerKey[i * 3]);
      EXPECT_EQ(screen->answers[i].column, level.answerKey[i * 3 + 1]);
    }
  }
  EXPECT_EQ(findStudyScreen("marks"), nullptr);  // written onto a chart, no screen of its own
  EXPECT_EQ(findStudyScreen("list"), nullptr);
}

}  // namespace
}  // namespace polity::study
