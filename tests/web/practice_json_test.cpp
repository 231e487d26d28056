// SPDX-License-Identifier: MIT
// What the page is told at a practised level's end: its score and verdict, the next level,
// a round stopped before its review, and a key no level has.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/web/practice_json.h"

namespace polity::web {
namespace {

TEST(PracticeJson, TheEndAsThePageReadsIt) {
  struct Case {
    std::string key;
    std::optional<study::PracticeResult> result;
    std::string told;
  };
  const Case cases[] = {
      {"united-kingdom", study::PracticeResult{"united-kingdom", 50, 60, 25, "china"},
       R"j({"key":"united-kingdom","title":{"zh":"(英國政制)","en":"(The political system of the United Kingdom)"},"next":"china","nextTitle":{"zh":"(中國政制)","en":"(The political system of China)"},"result":{"score":50,"outOf":60,"passMark":25,"passed":true}})j"},
      {"china", study::PracticeResult{"china", 30, 80, 35, "france"},
       R"j({"key":"china","title":{"zh":"(中國政制)","en":"(The political system of China)"},"next":"france","nextTitle":{"zh":"法 國 政 制 方 案","en":"Scheme of the French political system"},"result":{"score":30,"outOf":80,"passMark":35,"passed":false}})j"},
      {"proposal-190", study::PracticeResult{"proposal-190", 0, 100, std::nullopt, ""},
       R"j({"key":"proposal-190","title":{"zh":"190 方 案","en":"The Group of 190 proposal"},"next":"","nextTitle":null,"result":{"score":0,"outOf":100,"passMark":null,"passed":true}})j"},
      // Stopped before its review: the way on, without a score.
      {"hong-kong-1989", std::nullopt, R"j({"key":"hong-kong-1989","title":{"zh":"香港政制(1989)","en":"Hong Kong's political system (1989)"},"next":"hong-kong-1991","nextTitle":{"zh":"香港政制(1991)","en":"Hong Kong's political system (1991)"},"result":null})j"},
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
  EXPECT_NE(told.find(R"j({"key":"united-states","title":{"zh":"( 美國政制)","en":"(The political system of the United States)"}})j"),
            std::string::npos) << told;
  EXPECT_EQ(told.substr(told.size() - 2), "]}");
}

}  // namespace
}  // namespace polity::web
