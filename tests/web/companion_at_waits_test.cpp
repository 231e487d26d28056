// SPDX-License-Identifier: MIT
// The companion against the screen it stands beside: games played on the in-memory host
// to every wait, where each text the companion lists must be on the screen, and each text
// of the screen's table that it leaves out must not be.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "content/english.h"
#include "content/screen_keys.h"
#include "display/display.h"
#include "english/content_texts.h"
#include "game/game.h"
#include "host/web/companion_json.h"
#include "support/scenario.h"

namespace polity::web {
namespace {

using english::Rendering;
using english::testing::compact;
using english::testing::pieces;
using game::ContentShown;

// The screen at a wait, and the content the game last said it drew.
struct Wait {
  std::vector<std::u32string> rows;  // without their spaces
  std::string key;
  ContentShown content;  // its key is `key`
  std::string where;
};

class WaitingHost final : public testing::ScriptedHost, public game::ContentObserver {
 public:
  explicit WaitingHost(const std::vector<testing::Reply>& replies) {
    setTimeOfDay(10, 0, 0);
    for (const auto& r : replies) testing::pressKeys(*this, r);
    onReadStart = [this](const console::Screen& screen) {
      if (!last_) return;
      Wait wait{{}, last_key_, *last_, last_key_ + " (read " + std::to_string(waits.size() + 1) + ")"};
      const std::string text = display::screenText(screen, display::AmbiguousWidth::narrow);
      for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        wait.rows.push_back(compact(std::string_view(text).substr(from, end - from)));
        from = end + 1;
      }
      waits.push_back(std::move(wait));
    };
  }

  void contentShown(const ContentShown& content) override {
    last_key_ = std::string(content.key);
    last_ = content;
  }

  std::vector<Wait> waits;

 private:
  std::string last_key_;
  std::optional<ContentShown> last_;
};

std::vector<Wait> waitsOf(std::vector<testing::Reply> replies) {
  replies.push_back("N\r");  // no second game
  WaitingHost host(replies);
  game::startProgram(host, host);
  return std::move(host.waits);
}

// Every piece of the text on one of the rows, spaces not counting.
bool onScreen(const Rendering& text, const std::vector<std::u32string>& rows) {
  const auto parts = pieces(text.chinese);
  return std::all_of(parts.begin(), parts.end(), [&](std::string_view piece) {
    const std::u32string wanted = compact(piece);
    return std::any_of(rows.begin(), rows.end(), [&](const std::u32string& row) { return row.find(wanted) != row.npos; });
  });
}

// A level's chart title heads the companion throughout the level, though the score line
// written over its row can cover it, and the score line's suffix ("/80 分") is shown only
// in the companion's result line: what it lists as on the chart are the texts between.
std::span<const Rendering> listedAsShown(const english::ScreenEnglish& screen, const std::vector<Rendering>& listed) {
  std::span<const Rendering> all(listed);
  if (screen.kind != english::ScreenKind::level || all.size() < 2) return all;
  return all.subspan(1, all.size() - 2);
}

void checkWaits(const std::vector<Wait>& waits, std::vector<std::string>& keysSeen) {
  for (const auto& wait : waits) {
    const auto* screen = english::findScreen(wait.key);
    ASSERT_NE(screen, nullptr) << wait.where;
    keysSeen.push_back(wait.key);
    ContentShown content = wait.content;
    content.key = wait.key;
    const auto listed = companionTexts(content);
    for (const auto& text : listedAsShown(*screen, listed)) {
      EXPECT_TRUE(onScreen(text, wait.rows)) << wait.where << ": listed but not on the screen: " << text.english;
    }
    for (const auto& candidate : screen->candidates) {
      EXPECT_TRUE(onScreen(candidate.label, wait.rows)) << wait.where << ": candidate " << candidate.slot << " not on the screen";
    }
    for (const auto& text : screen->texts) {
      const bool kept = std::any_of(listed.begin(), listed.end(), [&](const Rendering& l) { return english::sameText(l, text); });
      if (!kept) {
        EXPECT_FALSE(onScreen(text, wait.rows)) << wait.where << ": on the screen but left out: " << text.english;
      }
    }
  }
}

TEST(CompanionAtEveryWait, ListsWhatTheScreenShowsAndNothingItHasScrolledAway) {
  std::vector<std::string> keys;
  checkWaits(waitsOf(testing::perfectGame()), keys);
  // A game lost at its first level, for a wrong answer's mark and the report after it.
  checkWaits(waitsOf(testing::wholeGame({testing::wrongLevel(content::LevelCatalogue[0])})), keys);
  for (const auto& screen : english::screens()) {
    if (screen.key == content::keys::marks) continue;  // written on a chart, under the chart's key
    EXPECT_NE(std::find(keys.begin(), keys.end(), screen.key), keys.end()) << "no wait at " << screen.key;
  }
}

// The mainstream table is written from row 1 to its foot on row 24: its first rows have
// scrolled off by the wait, and the notes column's heading with them.
TEST(CompanionAtEveryWait, TheMainstreamTableListsFirstWhatStaysOnTheScreen) {
  const auto texts = companionTexts({.key = content::keys::mainstreamTable});
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front().english, "Composition of the Legislative Council");
  EXPECT_TRUE(std::none_of(texts.begin(), texts.end(), [](const Rendering& r) { return r.english == "* Notes"; }));
}

}  // namespace
}  // namespace polity::web
