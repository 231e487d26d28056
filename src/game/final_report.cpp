// SPDX-License-Identifier: MIT
#include "game/final_report.h"

#include "console/line_items.h"
#include "content/screen_keys.h"
#include "content/texts.h"

namespace polity::game {

namespace {

// Hours, minutes and seconds stand at characters 1, 4 and 7 of a clock text.
double clockField(std::string_view clock, std::size_t firstCharacter) {
  // Character positions count from 1, so character 7 is offset 6. The clock text must reach that
  // far, or substr throws.
  return console::numberItem(clock.substr(firstCharacter - 1, 2));
}

}  // namespace

// Works from seconds up to hours, since each borrow lowers the next field. From 23:59:50 to
// 00:01:05, seconds give -45, so 15 and a borrow; minutes give 1-59-1 = -59, so 1 and a borrow;
// hours give 0-23-1 = -24, so 0. Whole days are lost: exactly 24 hours reads as zero.
ElapsedTime elapsedTime(std::string_view startClock, std::string_view endClock) {
  ElapsedTime t;
  double secondsBorrow = 0;
  double minutesBorrow = 0;
  t.seconds = clockField(endClock, 7) - clockField(startClock, 7);
  if (t.seconds < 0) {
    t.seconds += 60;
    secondsBorrow = 1;
  }
  t.minutes = clockField(endClock, 4) - clockField(startClock, 4) - secondsBorrow;
  if (t.minutes < 0) {
    t.minutes += 60;
    minutesBorrow = 1;
  }
  t.hours = clockField(endClock, 1) - clockField(startClock, 1) - minutesBorrow;
  if (t.hours < 0) t.hours += 24;
  return t;
}

void finalReport(console::Console& console, GameState& state, ContentObserver& observer) {
  console.clearScreen();
  // The clock is read before anything is written, so time spent at the question below does not
  // count.
  const ElapsedTime used = elapsedTime(state.startTime, console.clockText());

  console.moveCursor(5, 9);
  console.writeText(content::totalTimeUsed);
  console.writeNumber(used.hours);
  console.writeText(content::hoursUnit);
  console.writeNumber(used.minutes);
  console.writeText(content::minutesUnit);
  console.writeNumber(used.seconds);
  console.writeLine(content::secondsUnit);

  console.moveCursor(10, 9);
  // showMainstreamTable sets levelNumber to 8, so a game that got that far counts as complete.
  // After a game over the number is still that of the level just failed.
  if (state.levelNumber < 8) {
    console.writeText(content::gameOverAtLevel);
    console.writeNumberLine(state.levelNumber);
  } else {
    console.writeLine(content::complete);
  }

  console.moveCursor(12, 9);
  console.writeText(content::totalScoreLabel.text);
  console.writeNumberLine(state.totalScore);

  console.moveCursor(14, 9);
  console.writeLine(content::tryAgain);
  observer.contentShown(
      {.key = content::keys::report, .part = ContentShown::Part::report, .score = state.totalScore});

  if (console.readText() == content::declineReply) console.endProgram();
  // Quiz steps read the keys in one running sequence, so without this the next game would go on
  // from where this one stopped.
  state.answerKeys.rewindKeys();
}

}  // namespace polity::game
