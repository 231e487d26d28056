// SPDX-License-Identifier: MIT
// When two texts of a screen are one to a reader, as the glossary and the page's
// companion both go by.
#include <gtest/gtest.h>

#include "content/english.h"

namespace polity::english {
namespace {

TEST(SameText, TheSameChineseWhateverItsSpacingWithTheSameEnglish) {
  struct Case {
    Rendering a, b;
    bool same;
  };
  const Case cases[] = {
      {{"委\n任", "appoints"}, {"委任", "appoints"}, true},   // downwards, and across
      {{"委 任", "appoints"}, {"委任", "appoints"}, true},    // spaced as a box allows
      {{"20 名", "20"}, {"20名 ", "20"}, true},
      {{"任\n命", "appoints"}, {"委任", "appoints"}, false},  // another word, the same English
      {{"委任", "appoints"}, {"委任", "appointed"}, false},
      {{"委", "appoints"}, {"委任", "appoints"}, false},      // one the start of the other
      {{"委任", "appoints"}, {"委", "appoints"}, false},
      {{"", "x"}, {" \n", "x"}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sameText(c.a, c.b), c.same) << c.a.chinese << " / " << c.b.chinese;
    EXPECT_EQ(sameText(c.b, c.a), c.same) << c.b.chinese << " / " << c.a.chinese;
  }
}

TEST(SameText, DistinctTextsKeepsTheFirstOfEachInOrder) {
  const Rendering texts[] = {{"任\n命", "appoints"}, {"委\n任", "appoints"}, {"中央", "Centre"}, {"委任", "appoints"}};
  const auto kept = distinctTexts(texts);
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].chinese, "任\n命");
  EXPECT_EQ(kept[1].chinese, "委\n任");
  EXPECT_EQ(kept[2].chinese, "中央");
}

}  // namespace
}  // namespace polity::english
