// SPDX-License-Identifier: MIT
// The host is told which content the game draws, in the order a game draws it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/english.h"
#include "content/levels.h"
#include "game/game.h"
#include "support/scenario.h"

namespace polity::testing {
namespace {

using game::ContentShown;
using Part = ContentShown::Part;
using content::LevelCatalogue;

// The scripted host, with a record of the notifications and of how many had come when
// each read began.
class RecordingHost final : public ScriptedHost, public game::ContentObserver {
 public:
  struct Note {
    std::string key;
    Part part;
    bool right;
    double score;
  };

  explicit RecordingHost(const std::vector<Reply>& replies) {
    setTimeOfDay(10, 0, 0);
    for (const Reply& r : replies) pressKeys(*this, r);
    onReadStart = [this](const console::Screen&) { notesAtRead.push_back(notes.size()); };
  }

  void contentShown(const ContentShown& c) override {
    notes.push_back({std::string(c.key), c.part, c.right, c.score});
  }

  std::vector<Note> notes;
  std::vector<std::size_t> notesAtRead;
};

std::string describe(const RecordingHost::Note& n) {
  switch (n.part) {
    case Part::screen: return n.key;
    case Part::questionChart: return n.key + " question";
    case Part::answered: return n.key + (n.right ? " right " : " wrong ") + std::to_string(static_cast<int>(n.score));
    case Part::answerChart: return n.key + " answer";
    case Part::report: return n.key + " " + std::to_string(static_cast<int>(n.score));
  }
  return "?";
}

std::vector<std::string> describeAll(const std::vector<RecordingHost::Note>& notes) {
  std::vector<std::string> out;
  for (const auto& n : notes) out.push_back(describe(n));
  return out;
}

RecordingHost playRecorded(const std::vector<Reply>& replies) {
  RecordingHost host(replies);
  game::startProgram(host, host);
  return host;
}

TEST(ContentShown, AGameLostAtTheFirstLevelNamesEachScreenAndEachMark) {
  // Hong Kong 1989: the first answer right, the rest wrong; below the pass mark, so the
  // report follows the answer chart.
  const auto& level = LevelCatalogue[0];
  auto replies = wholeGame({levelWithRight(level, 1)});
  replies.push_back("N\r");
  const RecordingHost host = playRecorded(replies);

  // Eight blanks, ten points for the one right answer.
  std::vector<std::string> expected{"preface", "hong-kong-1989 question", "hong-kong-1989 right 10"};
  for (int b = 2; b <= 8; ++b) expected.push_back("hong-kong-1989 wrong 10");
  expected.push_back("hong-kong-1989 answer");
  expected.push_back("report 10");
  EXPECT_EQ(describeAll(host.notes), expected);
}

TEST(ContentShown, APerfectGameNamesEveryScreenInOrderBeforeItsWait) {
  auto replies = perfectGame();
  replies.push_back("N\r");
  const RecordingHost host = playRecorded(replies);

  std::vector<std::string> screens;
  for (const auto& n : host.notes) {
    if (n.part != Part::answered) screens.push_back(describe(n));
  }
  const std::vector<std::string> expected{
      "preface",
      "hong-kong-1989 question", "hong-kong-1989 answer",
      "hong-kong-1991 question", "hong-kong-1991 answer",
      "foreign-interlude",
      "united-states question", "united-states answer",
      "united-kingdom question", "united-kingdom answer",
      "china question", "china answer",
      "france question", "france answer",
      "interlude-1997",
      "proposal-89 question", "proposal-89 answer",
      "proposal-190 question", "proposal-190 answer",
      "mainstream-title", "mainstream-table", "conclusion",
      "report 660"};
  EXPECT_EQ(screens, expected);

  // Every key is one the English table has, of the kind the notification says.
  for (const auto& n : host.notes) {
    const auto* entry = english::findScreen(n.key);
    ASSERT_NE(entry, nullptr) << n.key;
    const bool isLevel = n.part == Part::questionChart || n.part == Part::answered || n.part == Part::answerChart;
    EXPECT_EQ(entry->kind == english::ScreenKind::level, isLevel) << describe(n);
  }

  // Each read's screen was named before the read began: the first read (the preface's
  // Enter) after one notification, and no read before a new screen's notification.
  ASSERT_FALSE(host.notesAtRead.empty());
  EXPECT_EQ(host.notesAtRead.front(), 1u);
  for (std::size_t i = 1; i < host.notesAtRead.size(); ++i) {
    EXPECT_GT(host.notesAtRead[i], host.notesAtRead[i - 1]) << "read " << i + 1;
  }
}

}  // namespace
}  // namespace polity::testing
