// SPDX-License-Identifier: MIT
#include "game/level_play.h"

#include <cfloat>
#include <cmath>

#include "content/texts.h"
#include "game/screen_drawing.h"

namespace polity::game {

namespace {

using Part = ContentShown::Part;

// Labels go into the shared list before the chart is drawn, because drawQuestionChart reads its
// candidates from there. Label slots count from 1.
void drawStep(console::Console& console, GameState& state, const content::LevelSpec& level,
              ContentObserver& observer) {
  state.levelNumber = level.levelNumber;
  for (const auto& label : level.candidateLabels) {
    state.candidateList[static_cast<std::size_t>(label.slot - 1)] = label.text;
  }
  // Only the level played first clears the total; later levels add to it in quizStep.
  if (level.playPosition == 1) state.totalScore = 0;
  drawQuestionChart(console, level.questionChart, state.candidateList);
  observer.contentShown({.key = level.key, .part = Part::questionChart});
}

// Asks again at the same blank until the number lies from 1 to maxAnswer. Fractions within the
// range are accepted as they are, so the caller has to round before using the answer as a slot.
float askUntilInRange(console::Console& console, const content::BlankSpec& blank, int maxAnswer) {
  for (;;) {
    console.moveCursor(blank.row, blank.column);
    const auto answer = storedAnswer(console.readNumber());
    if (answer && *answer >= 1 && *answer <= static_cast<float>(maxAnswer)) return *answer;
  }
}

void writeScoreLine(console::Console& console, const GameState& state,
                    const content::LevelSpec& level) {
  console.moveCursor(2, 1);
  console.writeLine(content::scoreLineBlank);
  console.moveCursor(2, 1);
  console.writeNumber(state.levelScore);
  console.writeLine(level.scoreSuffix.text);
}

// Takes blanks from the shared key reader up to the end marker, which is consumed too, leaving the
// reader at the next level's first blank. Nothing here looks keys up by level, so levels must be
// played in the order the keys are stored.
void quizStep(console::Console& console, GameState& state, const content::LevelSpec& level,
              ContentObserver& observer) {
  state.levelScore = 0;
  for (;;) {
    const auto blank = state.answerKeys.readBlank();
    if (!blank) console.stopOnFault(console::faultOutOfData);
    if (blank->row == content::endMarker) break;

    const float answer = askUntilInRange(console, *blank, level.maxAnswer);
    // Half-way answers go to the even slot, as the default rounding does.
    const auto slot = static_cast<std::size_t>(std::nearbyint(answer));
    console.moveCursor(blank->row, blank->column);
    // Slots count from 1: 2.5 rounds to 2 and shows candidateList[1], 3.5 rounds to 4. The range
    // check keeps the slot between 1 and maxAnswer, which must not exceed the list's size.
    console.writeLine(state.candidateList[slot - 1]);

    // The unrounded answer is compared, so 2.4 shows label 2 but does not match key 2.
    const bool right = answer == static_cast<float>(blank->correct);
    if (right) {
      state.levelScore += level.pointsPerRight;
      console.moveCursor(3, 1);
      console.writeLine(content::rightMark.text);
    } else {
      console.beep(2);
      console.moveCursor(3, 1);
      console.writeLine(content::wrongMark.text);
    }
    writeScoreLine(console, state, level);
    observer.contentShown(
        {.key = level.key, .part = Part::answered, .right = right, .score = state.levelScore});
  }
  // Added before the pass mark is looked at, so a failed level's points still count in the final
  // report.
  state.totalScore += state.levelScore;
}

StageEnd reviewStep(console::Console& console, const GameState& state,
                    const content::LevelSpec& level, ContentObserver& observer) {
  // This wait keeps the last mark and score visible, since drawing the answer chart clears the
  // screen.
  waitEnter(console);
  drawAnswerChart(console, level.answerChart);
  observer.contentShown({.key = level.key, .part = Part::answerChart});
  waitEnter(console);
  // A score equal to the pass mark passes, and a level without one cannot end the game. The test
  // comes after the second wait, so the answers are shown either way.
  if (level.passMark && state.levelScore < *level.passMark) return StageEnd::gameOver;
  return StageEnd::goOn;
}

}  // namespace

std::optional<float> storedAnswer(double typed) {
  // Written as a negated <= so that NaN, which fails every comparison, is refused along with
  // infinities and values such as 1e39. Checking first matters because casting a double beyond
  // float's range is undefined.
  if (!(std::fabs(typed) <= FLT_MAX)) return std::nullopt;
  return static_cast<float>(typed);
}

StageEnd playLevel(console::Console& console, GameState& state, const content::LevelSpec& level,
                   ContentObserver& observer) {
  drawStep(console, state, level, observer);
  quizStep(console, state, level, observer);
  return reviewStep(console, state, level, observer);
}

}  // namespace polity::game
