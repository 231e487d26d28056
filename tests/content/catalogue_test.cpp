// SPDX-License-Identifier: MIT
// The level catalogue held to what every level needs (a stage, a key, a chart pair, its
// English), so that a forgotten piece fails by name, and to its published values, written
// out here rather than read from the catalogue they check.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "content/english.h"
#include "content/levels.h"
#include "game/stage_table.h"
#include "support/scenario.h"

namespace polity::content {
namespace {

using polity::testing::big5Bytes;

// Picks the levels out of the stage table and keeps the table's order, so the result can be
// compared whole with the catalogue's keys. For a stage of another kind get_if gives null, and
// that stage is skipped.
std::vector<std::string_view> levelStageKeys() {
  std::vector<std::string_view> out;
  for (const auto& stage : game::stageTable()) {
    if (const auto* level = std::get_if<game::Level>(&stage)) out.push_back(level->key);
  }
  return out;
}

// Each blank takes three values and one more triple ends the key: 27 values make 27 / 3 - 1 = 8
// blanks. The arithmetic is unsigned, so a key of fewer than three values would wrap round to a
// huge count.
std::size_t blanksOf(const LevelSpec& level) { return level.answerKey.size() / 3 - 1; }

TEST(Catalogue, EveryLevelHasOneStageInCatalogueOrder) {
  std::vector<std::string_view> catalogueKeys;
  for (const auto& level : LevelCatalogue) catalogueKeys.push_back(level.key);
  EXPECT_EQ(levelStageKeys(), catalogueKeys) << "the stage table's levels are the catalogue's, in its order";
  for (const auto key : levelStageKeys()) EXPECT_NE(findLevel(key), nullptr) << key << ": a stage without a level";
  // Counts the stages of every kind: with the eight levels published below, five stages are
  // something else.
  EXPECT_EQ(game::stageTable().size(), 13u);
}

TEST(Catalogue, EveryLevelHasItsPlaceKeyChartsAndEnglish) {
  for (std::size_t i = 0; i < LevelCatalogue.size(); ++i) {
    const LevelSpec& level = LevelCatalogue[i];
    SCOPED_TRACE(std::string(level.key));
    EXPECT_EQ(level.playPosition, static_cast<int>(i) + 1);
    // Compares addresses, not contents: if two levels shared a key, findLevel could return only
    // one of them and the other would fail here.
    EXPECT_EQ(findLevel(level.key), &level) << "keys are unique";

    // Has to stop the test on a short key, because the marker check below subtracts 3 from an
    // unsigned size.
    ASSERT_GE(level.answerKey.size(), 6u) << "a key: at least one blank and its end marker";
    EXPECT_EQ(level.answerKey.size() % 3, 0u);
    EXPECT_EQ(level.answerKey[level.answerKey.size() - 3], endMarker);

    EXPECT_FALSE(level.questionChart.lines.empty());
    EXPECT_FALSE(level.answerChart.lines.empty());
    EXPECT_NE(&level.questionChart, &level.answerChart);
    for (const auto& other : LevelCatalogue) {
      if (&other == &level) continue;
      EXPECT_NE(&other.questionChart, &level.questionChart) << "another level's chart";
    }

    const english::ScreenEnglish* screen = english::findScreen(level.key);
    ASSERT_NE(screen, nullptr) << "no English screen";
    EXPECT_EQ(screen->kind, english::ScreenKind::level);
    EXPECT_EQ(screen->heading, level.englishName);
    EXPECT_FALSE(level.englishName.empty());
    EXPECT_FALSE(level.chartTitleEnglish.empty());
    EXPECT_FALSE(level.scoreSuffix.english.empty());
    for (const auto& label : level.candidateLabels) {
      // Both must be empty or both filled, so a slot without a label passes only if it has no
      // translation either.
      EXPECT_EQ(label.english.empty(), label.text.empty()) << "slot " << label.slot << ": English for every label";
      EXPECT_EQ(label.chinese.empty(), label.text.empty()) << "slot " << label.slot;
    }
  }
}

TEST(Catalogue, TheStoreIsTheLevelsKeysOneAfterAnother) {
  std::size_t offset = 0, blanks = 0;
  for (const auto& level : LevelCatalogue) {
    // Equal pointers mean the key is a view into the store that starts where the previous one
    // ended. The first level's 8 blanks and marker take 27 values, so the second must start at
    // offset 27.
    EXPECT_EQ(level.answerKey.data(), AnswerKeyStore.data() + offset) << level.key << " reads another level's values";
    offset += level.answerKey.size();
    blanks += blanksOf(level);
  }
  EXPECT_EQ(offset, AnswerKeyStore.size());
  // With the totals below this is 3 * (52 + 8) = 180.
  EXPECT_EQ(offset, 3 * (blanks + LevelCatalogue.size())) << "one end marker per level";
  EXPECT_EQ(blanks, 52u);
  EXPECT_EQ(AnswerKeyStore.size(), 180u);
}

// The catalogue as published, one row per level in play order.
TEST(Catalogue, EveryLevelHasItsPublishedValues) {
  struct Row {
    std::string_view key;
    int levelNumber;
    std::string_view chartTitle;
    int candidatesListed, maxAnswer, pointsPerRight;
    std::string_view scoreSuffix;
    std::optional<int> passMark;
    std::size_t blanks;
  };
  // Play order and level number differ: china is played fifth as level 6, france sixth as level 5.
  const Row rows[] = {
      {"hong-kong-1989", 1, "香港政制(1989)", 9, 9, 10, "/80 分", 45, 8},
      {"hong-kong-1991", 2, "香港政制(1991)", 9, 9, 10, "/90 分", 35, 9},
      {"united-states", 3, "( 美國政制)", 7, 7, 10, "/70 分", 25, 7},
      {"united-kingdom", 4, "(英國政制)", 6, 6, 10, "/60 分", 25, 6},
      {"china", 6, "(中國政制)", 8, 8, 10, "/80 分", 35, 8},
      {"france", 5, "法 國 政 制 方 案", 4, 4, 20, "/80 分", 40, 4},
      {"proposal-89", 7, "89 人 方 案", 5, 5, 20, "/100 分", std::nullopt, 5},
      {"proposal-190", 8, "190 方 案", 5, 5, 20, "/100 分", std::nullopt, 5},
  };
  ASSERT_EQ(LevelCatalogue.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    const LevelSpec& level = LevelCatalogue[i];
    SCOPED_TRACE(std::string(row.key));
    EXPECT_EQ(level.key, row.key);
    EXPECT_EQ(level.playPosition, static_cast<int>(i) + 1);
    EXPECT_EQ(level.levelNumber, row.levelNumber);
    EXPECT_EQ(level.chartTitle, row.chartTitle);
    EXPECT_EQ(level.candidatesListed, row.candidatesListed);
    EXPECT_EQ(level.maxAnswer, row.maxAnswer);
    EXPECT_EQ(level.pointsPerRight, row.pointsPerRight);
    // One UTF-8 literal checks both forms of the suffix, encoded for the text and as it stands for
    // the Chinese.
    EXPECT_EQ(level.scoreSuffix.text, big5Bytes(row.scoreSuffix));
    EXPECT_EQ(level.scoreSuffix.chinese, row.scoreSuffix);
    // An empty optional equals only another empty one, so a pass mark of 0 would not match
    // nullopt.
    EXPECT_EQ(level.passMark, row.passMark);
    EXPECT_EQ(blanksOf(level), row.blanks);
  }
}

}  // namespace
}  // namespace polity::content
