// SPDX-License-Identifier: MIT
// The JSON the browser host hands the page's English companion.
#include <gtest/gtest.h>

#include <string>

#include "host/web/companion_json.h"

namespace polity::web {
namespace {

using game::ContentShown;
using Part = ContentShown::Part;

TEST(CompanionJson, HoldsTheScreensEntriesAndWhatTheGameAdds) {
  struct Case {
    ContentShown content;
    std::vector<std::string> held;
    std::vector<std::string> absent;
  };
  const Case cases[] = {
      {{.key = "hong-kong-1989", .part = Part::questionChart},
       {R"({"key":"hong-kong-1989","kind":"level","heading":"Hong Kong, 1989","part":"question",)",
        R"({"slot":1,"label":{"zh":"14 名 民 選","en":"14 elected members"}})",
        R"({"slot":9,"label":{"zh":"選 舉 團","en":"Electoral college"}}]})",
        R"({"zh":"/80 分","en":"/80 points"}])"},
       {"\"score\"", "\"mark\"", "\"right\""}},
      {{.key = "hong-kong-1989", .part = Part::answered, .right = true, .score = 10},
       {R"("part":"answered","score":10,"right":true,"mark":{"zh":"對","en":"Right"},)"}, {}},
      {{.key = "china", .part = Part::answered, .right = false, .score = 0},
       {R"("score":0,"right":false,"mark":{"zh":"錯","en":"Wrong"},)"}, {}},
      {{.key = "report", .part = Part::report, .score = 660},
       {R"("part":"report","score":660,)", R"({"zh":"總 分 =","en":"Total score ="})"}, {"\"mark\"", "\"right\""}},
      // Quotes and the breaks between a text's pieces are escaped.
      {{.key = "preface"},
       {R"("en":"In step with \"one country, two systems\" after 1997,)", R"(的\n過 度 期)",
        R"("candidates":[]})"},
       {"\n"}},
  };
  for (const auto& c : cases) {
    const std::string json = companionJson(c.content);
    for (const auto& piece : c.held) EXPECT_NE(json.find(piece), std::string::npos) << piece << "\nin " << json;
    for (const auto& piece : c.absent) EXPECT_EQ(json.find(piece), std::string::npos) << piece << "\nin " << json;
  }
}

TEST(CompanionJson, NothingForAKeyTheTableLacks) {
  EXPECT_EQ(companionJson({.key = "no-such-screen"}), "");
}

}  // namespace
}  // namespace polity::web
