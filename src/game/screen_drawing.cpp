// SPDX-License-Identifier: MIT
#include "game/screen_drawing.h"

namespace polity::game {

// Whatever is typed before Enter is discarded.
void waitEnter(console::Console& console) { console.readText(); }

// Walks the rows from 1 to the last line's row, writing a text where one is due and an empty line
// elsewhere: texts at rows 1 and 4 have two line ends between them. `lines` must not be empty, and
// its rows must start at 1 or later and rise strictly, because a line whose row has already gone
// by would hold up all those after it.
void drawNarrative(console::Console& console, const content::NarrativeScreen& screen) {
  console.clearScreen();
  auto line = screen.lines.begin();
  const int lastRow = screen.lines.back().row;
  for (int row = 1; row <= lastRow; ++row) {
    if (line != screen.lines.end() && line->row == row) {
      console.writeLine(line->text);
      ++line;
    } else {
      console.endLine();
    }
  }
}

void showNarrative(console::Console& console, const content::NarrativeScreen& screen,
                   ContentObserver& observer) {
  drawNarrative(console, screen);
  observer.contentShown({.key = screen.key});
  waitEnter(console);
}

namespace {

// The switch settles only where the first line goes. The lines then follow one another without
// further cursor moves, so their order in the chart decides their rows.
void drawChartLines(console::Console& console, const content::ChartScreen& chart) {
  console.clearScreen();
  switch (chart.start) {
    case content::ChartStart::moveToRow2:
      console.moveCursor(2, 1);
      break;
    case content::ChartStart::emptyFirstRow:
      console.endLine();
      break;
    case content::ChartStart::fromRow1:
      break;
  }
  for (const auto& line : chart.lines) console.writeLine(line.text);
}

}  // namespace

// The chart comes first because drawing it clears the screen; the candidates are then written over
// it at their own positions.
void drawQuestionChart(console::Console& console, const content::ChartScreen& chart,
                       const CandidateList& candidates) {
  drawChartLines(console, chart);
  for (const auto& candidateLine : chart.candidates) {
    console.moveCursor(candidateLine.row, candidateLine.column);
    for (std::size_t i = 0; i < candidateLine.items.size(); ++i) {
      const auto& item = candidateLine.items[i];
      // A nonzero slot takes the label from the shared list, slot 3 being candidates[2]; slot 0
      // means the item brings its own text. The labels must therefore be stored before this is
      // called.
      const std::string_view text =
          item.slot ? candidates[static_cast<std::size_t>(item.slot - 1)] : item.text;
      // Only the last item ends the line, so the items of one candidate line run on side by side.
      if (i + 1 == candidateLine.items.size()) {
        console.writeLine(text);
      } else {
        console.writeText(text);
      }
    }
  }
}

void drawAnswerChart(console::Console& console, const content::ChartScreen& chart) {
  drawChartLines(console, chart);
}

void drawMainstreamTable(console::Console& console) {
  console.clearScreen();
  for (const auto& line : content::mainstreamTable.lines) console.writeLine(line.text);
}

StageEnd showMainstreamTable(console::Console& console, GameState& state, ContentObserver& observer) {
  // Marks the game as complete for finalReport, which treats any lower number as a game over.
  state.levelNumber = 8;
  showNarrative(console, content::mainstreamTitle, observer);
  drawMainstreamTable(console);
  observer.contentShown({.key = content::mainstreamTable.key});
  waitEnter(console);
  return StageEnd::goOn;
}

}  // namespace polity::game
