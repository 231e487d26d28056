// SPDX-License-Identifier: MIT
// The JSON the browser host hands the page's English companion.
#include <gtest/gtest.h>

#include <string>

#include "content/english.h"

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

// One entry per text a reader sees: 委 任 written downwards and 委任 written across on
// the 89's chart are one "appoints"; 任 命 is another word and stays.
TEST(CompanionJson, ListsEachTextOfAScreenOnce) {
  for (const auto& screen : english::screens()) {
    const auto texts = companionTexts({.key = screen.key});
    for (std::size_t i = 0; i < texts.size(); ++i) {
      for (std::size_t j = i + 1; j < texts.size(); ++j) {
        EXPECT_FALSE(english::sameText(texts[i], texts[j])) << screen.key << ": " << texts[i].english << " twice";
      }
    }
  }
  const std::string json = companionJson({.key = "proposal-89", .part = Part::questionChart});
  EXPECT_NE(json.find(R"({"zh":"委\n任","en":"appoints"})"), std::string::npos) << json;
  EXPECT_NE(json.find(R"({"zh":"任\n命","en":"appoints"})"), std::string::npos) << json;
  EXPECT_EQ(json.find(R"({"zh":"委任","en":"appoints"})"), std::string::npos) << json;
}

// The heading the page shows is the screen's own title where it has one: a narrative's
// first text, never the table's name for the screen.
TEST(CompanionJson, ANarrativeIsHeadedByItsTitle) {
  int narratives = 0;
  for (const auto& screen : english::screens()) {
    if (screen.kind != english::ScreenKind::narrative) continue;
    ++narratives;
    const std::string json = companionJson({.key = screen.key});
    const std::string heading = "\"heading\":\"" + std::string(screen.texts.front().english) + "\"";
    EXPECT_NE(json.find(heading), std::string::npos) << json;
  }
  EXPECT_EQ(narratives, 5);
}

TEST(CompanionJson, NothingForAKeyTheTableLacks) {
  EXPECT_EQ(companionJson({.key = "no-such-screen"}), "");
}

}  // namespace
}  // namespace polity::web
