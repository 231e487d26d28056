// SPDX-License-Identifier: MIT
// What the page is told at a practised level's end: its score and verdict, the next level,
// a round stopped before its review, and a key no level has.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "content/levels.h"
#include "host/web/practice_json.h"

namespace polity::web {
namespace {

// A level's title as the content gives it, which the study view names it by.
std::string title(std::string_view key) {
  const auto* level = content::findLevel(key);
  // No title holds a character JSON escapes.
  return R"j({"zh":")j" + std::string(level->chartTitle) + R"j(","en":")j" + std::string(level->chartTitleEnglish) + "\"}";
}

TEST(PracticeJson, TheEndAsThePageReadsIt) {
  struct Case {
    std::string key;
    std::optional<study::PracticeResult> result;
    std::string told;
  };
  const Case cases[] = {
      {"united-kingdom", study::PracticeResult{"united-kingdom", 50, 60, 25, "china"},
       R"j({"key":"united-kingdom","title":)j" + title("united-kingdom") + R"j(,"next":"china","nextTitle":)j" + title("china") + R"j(,"result":{"score":50,"outOf":60,"passMark":25,"passed":true}})j"},
      {"china", study::PracticeResult{"china", 30, 80, 35, "france"},
       R"j({"key":"china","title":)j" + title("china") + R"j(,"next":"france","nextTitle":)j" + title("france") + R"j(,"result":{"score":30,"outOf":80,"passMark":35,"passed":false}})j"},
      {"proposal-190", study::PracticeResult{"proposal-190", 0, 100, std::nullopt, ""},
       R"j({"key":"proposal-190","title":)j" + title("proposal-190") + R"j(,"next":"","nextTitle":null,"result":{"score":0,"outOf":100,"passMark":null,"passed":true}})j"},
      // Stopped before its review: the way on, without a score.
      {"hong-kong-1989", std::nullopt, R"j({"key":"hong-kong-1989","title":)j" + title("hong-kong-1989") + R"j(,"next":"hong-kong-1991","nextTitle":)j" + title("hong-kong-1991") + R"j(,"result":null})j"},
  };
  for (const auto& c : cases) EXPECT_EQ(practiceJson(c.key, c.result), c.told);
}

TEST(PracticeJson, AnUnknownKeyIsToldWithEveryLevelInTheGamesOrder) {
  const auto told = practiceJson("preface\"\\", std::nullopt);
  EXPECT_EQ(told.substr(0, told.find("\"levels\":")), R"j({"key":"preface\"\\","unknown":true,)j");
  // Each level by its key and title, as the study view names it, in the game's order.
  std::string::size_type at = 0;
  for (const char* level : {"hong-kong-1989", "hong-kong-1991", "united-states", "united-kingdom", "china", "france",
                            "proposal-89", "proposal-190"}) {
    at = told.find(std::string(R"j({"key":")j") + level + R"j(","title":{"zh":")j", at);
    ASSERT_NE(at, std::string::npos) << level << " is not told in its place: " << told;
  }
  EXPECT_NE(told.find(R"j({"key":"united-states","title":)j" + title("united-states") + "}"), std::string::npos) << told;
  EXPECT_EQ(told.substr(told.size() - 2), "]}");
}

}  // namespace
}  // namespace polity::web
