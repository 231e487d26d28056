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
       R"({"key":"united-kingdom","next":"china","result":{"score":50,"outOf":60,"passMark":25,"passed":true}})"},
      {"china", study::PracticeResult{"china", 30, 80, 35, "france"},
       R"({"key":"china","next":"france","result":{"score":30,"outOf":80,"passMark":35,"passed":false}})"},
      {"proposal-190", study::PracticeResult{"proposal-190", 0, 100, std::nullopt, ""},
       R"({"key":"proposal-190","next":"","result":{"score":0,"outOf":100,"passMark":null,"passed":true}})"},
      // Stopped before its review: the way on, without a score.
      {"hong-kong-1989", std::nullopt, R"({"key":"hong-kong-1989","next":"hong-kong-1991","result":null})"},
  };
  for (const auto& c : cases) EXPECT_EQ(practiceJson(c.key, c.result), c.told);
}

TEST(PracticeJson, AnUnknownKeyIsToldWithEveryLevelInTheGamesOrder) {
  EXPECT_EQ(practiceJson("preface\"\\", std::nullopt),
            R"({"key":"preface\"\\","unknown":true,"levels":["hong-kong-1989","hong-kong-1991","united-states",)"
            R"("united-kingdom","china","france","proposal-89","proposal-190"]})");
}

}  // namespace
}  // namespace polity::web
