// SPDX-License-Identifier: MIT
#include "study/catalogue.h"

#include <variant>

#include "console/console.h"
#include "console/host.h"
#include "content/english.h"
#include "content/levels.h"
#include "content/screen_texts.h"
#include "game/game_state.h"
#include "game/screen_drawing.h"
#include "game/stage_table.h"
#include "study/label_slots.h"

namespace polity::study {

namespace {

// The console drawn on here never waits, sounds or reads a key: the drawing routines
// used write text and move the cursor only.
class DrawingOnly final : public console::Host {
 public:
  void present(const console::Screen&, bool) override {}
  std::optional<console::Key> waitKey() override { return std::nullopt; }
  void sleepUntil(console::Nanos) override {}
  console::Nanos monotonicNow() override { return 0; }
  console::TimeOfDay timeOfDay() override { return {}; }
  void startTone(const console::ToneEntry&, console::Nanos) override {}
  bool takeBreak() override { return false; }
  void dropTypedAhead() override {}
};

// Runs `draw` on a console that lasts for this call alone. The screen is returned by value, so it
// outlives both the console and its host, and no cursor position or text passes from one drawing
// to the next. The host is declared first because the console uses it and must be destroyed before
// it.
template <typename Draw>
console::Screen drawn(Draw draw) {
  DrawingOnly host;
  console::Console console(host);
  draw(console);
  return console.screen();
}

const english::ScreenEnglish& englishOf(std::string_view key) {
  // The English table has an entry for every screen key (a test holds it to that).
  return *english::findScreen(key);
}

// Keeps the table's order, which is the reading order the header promises. The entries are views,
// so the table's text must outlive them.
std::vector<Translation> translations(std::string_view key) {
  std::vector<Translation> out;
  for (const auto& text : englishOf(key).texts) out.push_back({text.chinese, text.english});
  return out;
}

StudyScreen narrative(const content::NarrativeScreen& screen) {
  const auto& english = englishOf(screen.key);
  StudyScreen out;
  out.key = screen.key;
  out.kind = Kind::narrative;
  // The first text serves as the Chinese title, so a narrative needs at least one text: `front()`
  // on an empty list is undefined.
  out.chineseTitle = english.texts.front().chinese;
  out.englishTitle = english.heading;
  out.shown = drawn([&](console::Console& c) { game::drawNarrative(c, screen); });
  out.english = translations(screen.key);
  return out;
}

StudyScreen table() {
  const auto key = content::mainstreamTable.key;
  // The table's name is the title screen's text before it.
  const auto& title = englishOf(content::mainstreamTitle.key);
  StudyScreen out;
  out.key = key;
  out.kind = Kind::table;
  out.chineseTitle = title.texts.front().chinese;
  out.englishTitle = englishOf(key).heading;
  out.shown = drawn([](console::Console& c) { game::drawMainstreamTable(c); });
  out.english = translations(key);
  return out;
}

// `part` picks the language, so one search serves both. The first label with that slot wins, and a
// slot with no label gives an empty view.
std::string_view labelOf(const content::LevelSpec& level, int slot, std::string_view content::CandidateLabel::*part) {
  for (const auto& label : level.candidateLabels) {
    if (label.slot == slot) return label.*part;
  }
  return {};
}

StudyScreen levelScreen(const content::LevelSpec& level) {
  const game::CandidateList candidates = labelSlotsAt(level);
  StudyScreen out;
  out.key = level.key;
  out.kind = Kind::level;
  out.chineseTitle = level.chartTitle;
  out.englishTitle = level.chartTitleEnglish;
  // The two charts are drawn on separate consoles, so nothing of the filled answer chart shows
  // through on the question chart.
  out.shown = drawn([&](console::Console& c) { game::drawAnswerChart(c, level.answerChart); });
  out.questions = drawn([&](console::Console& c) { game::drawQuestionChart(c, level.questionChart, candidates); });
  out.pointsPerRight = level.pointsPerRight;
  out.passMark = level.passMark;
  // A slot past the listed ones is one the level empties, never shown as a candidate.
  for (const auto& label : level.candidateLabels) {
    if (label.slot <= level.candidatesListed) out.candidates.push_back({label.slot, label.chinese, label.english});
  }
  // The level's part of the answer keys: three values a box, up to the end marker.
  const auto key = level.answerKey;
  // A box needs all three values, so an incomplete group at the end is ignored. The marker is
  // looked for only where a row would stand: {3, 10, 7, 5, 10, 2, marker} gives number 7 at row 3,
  // column 10, then number 2 at row 5, column 10.
  for (std::size_t i = 0; i + 2 < key.size() && key[i] != content::endMarker; i += 3) {
    const int number = key[i + 2];
    out.answers.push_back({.row = key[i],
                           .column = key[i + 1],
                           .number = number,
                           .chinese = labelOf(level, number, &content::CandidateLabel::chinese),
                           .english = labelOf(level, number, &content::CandidateLabel::english)});
  }
  return out;
}

std::vector<StudyScreen> build() {
  std::vector<StudyScreen> screens;
  for (const auto& stage : game::stageTable()) {
    if (const auto* n = std::get_if<game::Narrative>(&stage)) {
      screens.push_back(narrative(*n->screen));
    } else if (const auto* l = std::get_if<game::Level>(&stage)) {
      // The result is dereferenced unchecked, so every level stage must carry a key that findLevel
      // knows.
      screens.push_back(levelScreen(*content::findLevel(l->key)));
    } else {
      // The remaining kind of stage yields two screens, the title before the table, so positions
      // here need not match those in the stage table.
      screens.push_back(narrative(content::mainstreamTitle));
      screens.push_back(table());
    }
  }
  return screens;
}

}  // namespace

std::span<const StudyScreen> catalogue() {
  // Built on the first call and kept until the program ends, so the span and pointers into it stay
  // good. `build` must not call back into `catalogue` while this is being initialised.
  static const std::vector<StudyScreen> screens = build();
  return screens;
}

const StudyScreen* findStudyScreen(std::string_view key) {
  for (const auto& screen : catalogue()) {
    if (screen.key == key) return &screen;
  }
  return nullptr;
}

}  // namespace polity::study
