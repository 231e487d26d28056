// SPDX-License-Identifier: MIT
#include "soak/game_model.h"

#include <cfloat>
#include <cmath>

#include "console/line_items.h"
#include "console/number_text.h"
#include "content/texts.h"

namespace polity::soak {

namespace {

// The stage table: 0 a narrative (one wait), 1..8 a level, 9 the mainstream table (two waits).
constexpr int stageTable[13] = {0, 1, 2, 0, 3, 4, 5, 6, 0, 7, 8, 9, 0};
// One past the table's last index, 12. startStage() must test for it before looking a stage up,
// and ++stage_ at stage 12 leads to it.
constexpr int reportStage = 13;

// Levels count from 1. A level of 0 would wrap to a huge index, so level_ must be set before this
// is called.
const content::LevelSpec& levelAt(int level) { return content::LevelCatalogue[static_cast<std::size_t>(level - 1)]; }

}  // namespace

GameModel::GameModel() { startStage(); }

int GameModel::maxAnswer() const { return level_ ? levelAt(level_).maxAnswer : 0; }

void GameModel::startStage() {
  substep_ = 0;
  level_ = 0;
  if (stage_ == reportStage) {
    ++gamesReported_;
    next_ = NextRead{NextRead::Kind::report, 15, 1, 0, 0};
    return;
  }
  const int what = stageTable[stage_];
  if (what >= 1 && what <= 8) {
    level_ = what;
    startLevel();
  } else {
    next_ = NextRead{};
  }
}

void GameModel::startLevel() {
  const auto& level = levelAt(level_);
  for (const auto& label : level.candidateLabels) slots_[static_cast<std::size_t>(label.slot - 1)] = label.text;
  // The total is cleared when the first level starts, not when the report is answered, so it still
  // holds the finished game's score while the report waits.
  if (level.playPosition == 1) totalScore_ = 0;
  levelScore_ = 0;
  readBlank();
}

void GameModel::readBlank() {
  // The reader must never pass the last stored value.
  if (keyAt_ + 3 > content::AnswerKeyStore.size()) throw std::logic_error("the answer keys are used up");
  blankRow_ = content::AnswerKeyStore[keyAt_];
  blankColumn_ = content::AnswerKeyStore[keyAt_ + 1];
  blankCorrect_ = content::AnswerKeyStore[keyAt_ + 2];
  keyAt_ += 3;
  // Keeps the number of values read after a new game has set keyAt_ back to 0, until the next
  // blank is read.
  keyValues_ = keyAt_;
  refusals_ = 0;
  // The marker takes up a whole triple too, so keyAt_ already stands past it. The level's score
  // joins the total even if the pass mark is then missed.
  if (blankRow_ == content::endMarker) {
    totalScore_ += levelScore_;
    next_ = NextRead{NextRead::Kind::firstReview, 3, 1, level_, 0};
    return;
  }
  next_ = NextRead{NextRead::Kind::blank, blankRow_, blankColumn_, level_, blankCorrect_};
}

bool GameModel::complete(const std::string& line) {
  judged_.reset();
  refused_ = false;
  switch (next_.kind) {
    case NextRead::Kind::report:
      if (console::textItem(line) == content::declineReply) return false;
      keyAt_ = 0;
      answers_ = 0;
      stage_ = 0;
      startStage();
      return true;
    case NextRead::Kind::blank: {
      const double typed = console::numberItem(line);
      // Stored as a single-precision real; beyond its range, refused like any other.
      const bool storable = std::fabs(typed) <= FLT_MAX;
      const float answer = storable ? static_cast<float>(typed) : 0;
      // The range is tested after rounding to float: 0.99999999 becomes 1 and is taken. A NaN
      // already fails the storable test and is refused.
      if (!storable || answer < 1 || answer > static_cast<float>(levelAt(level_).maxAnswer)) {
        refused_ = true;
        ++refusals_;
        return true;
      }
      ++answers_;
      const auto& level = levelAt(level_);
      Judged j;
      j.row = blankRow_;
      j.column = blankColumn_;
      // In the default rounding mode halves go to the even slot: 2.5 shows label 2, 3.5 label 4.
      // The comparison below is exact, so 2.5 is never right.
      j.label = slots_[static_cast<std::size_t>(std::nearbyint(answer)) - 1];
      j.right = answer == static_cast<float>(blankCorrect_);
      if (j.right) levelScore_ += level.pointsPerRight;
      j.scoreLine = *console::numberText(levelScore_) + std::string(level.scoreSuffix.text);
      judged_ = j;
      readBlank();
      return true;
    }
    case NextRead::Kind::firstReview:
      next_ = NextRead{};  // the second review wait, where the answer chart leaves the cursor
      substep_ = 1;
      return true;
    case NextRead::Kind::wait:
      // level_ stays set through both review waits, which tells this wait from a narrative one.
      if (level_ != 0) {
        endLevelReview();
        return true;
      }
      if (stageTable[stage_] == 9 && substep_ == 0) {
        substep_ = 1;  // the mainstream table's second screen
        return true;
      }
      ++stage_;
      startStage();
      return true;
  }
  return true;
}

void GameModel::endLevelReview() {
  const auto& level = levelAt(level_);
  // A score equal to the pass mark goes on; a level without a pass mark cannot be lost.
  if (level.passMark && levelScore_ < *level.passMark) {
    stage_ = reportStage;
  } else {
    ++stage_;
  }
  startStage();
}

}  // namespace polity::soak
