// SPDX-License-Identifier: MIT
#include "study/practice.h"

#include "console/console.h"
#include "console/program_end.h"
#include "content/levels.h"
#include "game/content_shown.h"
#include "game/game_state.h"
#include "game/level_play.h"
#include "study/label_slots.h"

namespace polity::study {

namespace {

// Plays a single level through the game's own playLevel and turns its score into a result and a
// line of text. The caller checks the key with isLevel first, since practiseLevel looks it up
// unchecked. Candidate slots and answer keys are put in the state before play starts, and a
// ProgramEnd exception carries the exit status out. The observer here ignores what it is told and
// stands in when the caller gives none.
class NoObserver final : public game::ContentObserver {
 public:
  void contentShown(const game::ContentShown&) override {}
};

// Counts groups of three up to the marker: six groups before it give 6, which at 10 points each
// makes `outOf` 60.
int boxesOf(const content::LevelSpec& level) {
  int boxes = 0;
  for (std::size_t i = 0; i < level.answerKey.size() && level.answerKey[i] != content::endMarker; i += 3) ++boxes;
  return boxes;
}

}  // namespace

bool isLevel(std::string_view key) { return content::findLevel(key) != nullptr; }

std::string_view levelAfter(std::string_view key) {
  const content::LevelSpec* level = content::findLevel(key);
  if (level == nullptr) return {};
  const auto levels = content::LevelCatalogue;
  // The subtraction gives an index only because `level` points into this same array. Of three
  // levels the last has index 2, so `at` is 3, no longer below the size, and the key comes back
  // empty.
  const auto at = static_cast<std::size_t>(level - levels.data()) + 1;
  return at < levels.size() ? levels[at].key : std::string_view{};
}

std::string knownLevelNames() {
  std::string names;
  for (const auto& level : content::LevelCatalogue) {
    if (!names.empty()) names += ", ";
    names.append("'").append(level.key).append("'");
  }
  return names;
}

PracticeEnd practiseLevel(console::Host& host, std::string_view key, game::ContentObserver* observer) {
  const content::LevelSpec& level = *content::findLevel(key);
  console::Console console(host);
  game::GameState state;
  state.candidateList = labelSlotsAt(level);
  state.answerKeys = content::AnswerKeyReader(level);
  NoObserver nobody;
  PracticeEnd end;
  try {
    game::playLevel(console, state, level, observer != nullptr ? *observer : nobody);
    // Stored before endProgram, so a ProgramEnd thrown there adds the status and leaves the result
    // in place. One thrown during playLevel skips this, and `result` stays empty.
    end.result = PracticeResult{.key = level.key,
                                .score = static_cast<int>(state.levelScore),
                                .outOf = boxesOf(level) * level.pointsPerRight,
                                .passMark = level.passMark,
                                .next = levelAfter(level.key)};
    console.endProgram();
  } catch (const console::ProgramEnd& programEnd) {
    end.status = programEnd.status;
  }
  return end;
}

std::string practiceSummary(const PracticeResult& result) {
  std::string line = std::string(result.key) + ": " + std::to_string(result.score) + "/" +
                     std::to_string(result.outOf) + " points; ";
  line += result.passMark ? "pass mark " + std::to_string(*result.passMark) + ": " +
                                (result.passed() ? "passed" : "not passed")
                          : std::string("no pass mark");
  if (!result.next.empty()) line += "\nthe next level: polity --practice=" + std::string(result.next);
  return line;
}

}  // namespace polity::study
