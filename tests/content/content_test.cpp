// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "blank_places.h"
#include "big5/encode_big5.h"
#include "content/charts.h"
#include "content/levels.h"
#include "content/screen_texts.h"
#include "game/screen_drawing.h"
#include "support/console_run.h"
#include "support/row_bytes.h"

namespace polity::content {
namespace {

using polity::testing::ConsoleRun;
using polity::testing::rowBytes;

// Bytes can stand for columns because a Big5 Chinese character is two bytes and two columns wide,
// and an ASCII character one of each.
int width(std::string_view bytes) { return static_cast<int>(bytes.size()); }

std::string big5Bytes(std::string_view utf8) { return big5::encodeBig5(utf8).value(); }

void expectWidths(std::span<const TextLine> lines, const std::string& where) {
  for (const auto& line : lines) {
    EXPECT_EQ(width(line.text), line.width) << where << " row " << line.row;
  }
}

TEST(Content, EveryLineHasItsStatedWidth) {
  expectWidths(preface.lines, "preface");
  expectWidths(foreignInterlude.lines, "foreign-systems interlude");
  expectWidths(interlude1997.lines, "1997 interlude");
  expectWidths(conclusion.lines, "conclusion");
  expectWidths(mainstreamTitle.lines, "mainstream title");
  expectWidths(mainstreamTable.lines, "mainstream table");
  for (const auto& level : LevelCatalogue) {
    const std::string name(level.chartTitle);
    expectWidths(level.questionChart.lines, name + " QuestionChart");
    expectWidths(level.answerChart.lines, name + " AnswerChart");
  }
}

// A narrative's English goes by rows: each line in exactly one text, the texts in order.
TEST(Content, EveryNarrativeLineHasOneTranslation) {
  for (const NarrativeScreen* screen : {&preface, &foreignInterlude, &interlude1997, &conclusion, &mainstreamTitle}) {
    SCOPED_TRACE(std::string(screen->key));
    for (std::size_t t = 0; t < screen->translations.size(); ++t) {
      const auto& rows = screen->translations[t];
      EXPECT_LE(rows.firstRow, rows.lastRow);
      EXPECT_FALSE(rows.english.empty());
      if (t == 0) continue;
      // Strictly less, so two texts cannot share a row. A gap between texts is allowed here; the
      // count below fails if a line falls into one.
      EXPECT_LT(screen->translations[t - 1].lastRow, rows.firstRow) << "in reading order";
    }
    for (const auto& line : screen->lines) {
      int texts = 0;
      // Adds one for each text whose rows include this line: 0 means the line has no translation,
      // 2 that two texts claim it.
      for (const auto& rows : screen->translations) texts += line.row >= rows.firstRow && line.row <= rows.lastRow;
      EXPECT_EQ(texts, 1) << "row " << line.row;
      EXPECT_FALSE(line.chinese.empty()) << "row " << line.row << " keeps its UTF-8 for the companion";
    }
  }
}

TEST(Content, NoScreenLineIsWiderThanSeventyNineColumns) {
  for (const auto& level : LevelCatalogue) {
    for (const auto* chart : {&level.questionChart, &level.answerChart}) {
      for (const auto& line : chart->lines) EXPECT_LE(line.width, 79);
    }
  }
}

TEST(Content, TheUserDefinedPairIsWrittenAsFA42) {
  // The index counts the table's entries from 0, so 6 is the seventh line; likewise substr counts
  // from 0, so offset 15 is column 16.
  const std::string_view line7 = mainstreamTable.lines[6].text;
  EXPECT_EQ(line7.substr(15, 2), "\xFA\x42");  // columns 16 and 17
  const std::string_view line17 = mainstreamTable.lines[16].text;
  EXPECT_EQ(line17.substr(13, 2), "\xFA\x42");  // columns 14 and 15
}

TEST(Content, AnswerKeyStoreHoldsFiftyTwoBlanksAndEightMarkers) {
  int blanks = 0, markers = 0;
  // Steps by whole triples and looks only at the first value, which is a row for a blank and
  // endMarker for the end of a key.
  for (std::size_t i = 0; i < AnswerKeyStore.size(); i += 3) {
    (AnswerKeyStore[i] == endMarker ? markers : blanks)++;
  }
  EXPECT_EQ(blanks, 52);
  EXPECT_EQ(markers, 8);
  EXPECT_EQ(AnswerKeyStore[0], 3);
  EXPECT_EQ(AnswerKeyStore[1], 41);
  EXPECT_EQ(AnswerKeyStore[2], 5);
}

TEST(Content, EachLevelReadsExactlyItsOwnKey) {
  // One reader serves all the levels without a rewind between them, so it must arrive at each key
  // exactly as the previous one ends. A key one triple too long or too short would put every later
  // comparison out of step.
  AnswerKeyReader reader;
  for (const auto& level : LevelCatalogue) {
    ASSERT_EQ(level.answerKey.size() % 3, 0u);
    // Includes the closing triple: readBlank hands the end marker back like a blank, with
    // endMarker as its row, and it is the caller who has to recognise it.
    for (std::size_t i = 0; i < level.answerKey.size(); i += 3) {
      const auto blank = reader.readBlank();
      ASSERT_TRUE(blank);
      EXPECT_EQ(blank->row, level.answerKey[i]);
      EXPECT_EQ(blank->column, level.answerKey[i + 1]);
      EXPECT_EQ(blank->correct, level.answerKey[i + 2]);
    }
    EXPECT_EQ(level.answerKey[level.answerKey.size() - 3], endMarker);
  }
  EXPECT_EQ(reader.position(), 180u);
  // After the last triple the reader returns nothing instead of starting over; only rewindKeys
  // takes it back to the first blank, whose column is 41.
  EXPECT_FALSE(reader.readBlank());
  reader.rewindKeys();
  EXPECT_EQ(reader.readBlank()->column, 41);
}

TEST(Content, KeysAreInReadingOrderWithDistinctListedSlots) {
  for (const auto& level : LevelCatalogue) {
    const std::size_t blanks = level.answerKey.size() / 3 - 1;
    // Collects the correct slots, so a candidate that answers two blanks of one level is caught.
    // Not every candidate need be used: the first level lists 9 for 8 blanks.
    std::set<int> slots;
    for (std::size_t b = 0; b < blanks; ++b) {
      const int row = level.answerKey[3 * b], column = level.answerKey[3 * b + 1];
      const int correct = level.answerKey[3 * b + 2];
      EXPECT_GE(correct, 1);
      EXPECT_LE(correct, level.candidatesListed);
      EXPECT_TRUE(slots.insert(correct).second) << level.chartTitle;
      // The first blank has no predecessor, and 3 * b - 3 would wrap below zero for it.
      if (b > 0) {
        const int prevRow = level.answerKey[3 * b - 3], prevColumn = level.answerKey[3 * b - 2];
        EXPECT_TRUE(row > prevRow || (row == prevRow && column > prevColumn)) << level.chartTitle;
      }
    }
    EXPECT_EQ(level.maxAnswer, level.candidatesListed);
    // The suffix names the most the level can give: blanks times points.
    std::string suffix = std::to_string(static_cast<int>(blanks) * level.pointsPerRight);
    suffix.insert(0, 1, '/');
    suffix.append(" 分");
    // The expected suffix is worked out from the key, so adding a blank or changing the points
    // without the suffix fails: 8 blanks at 10 points must read "/80 分".
    EXPECT_EQ(level.scoreSuffix.text, big5Bytes(suffix));
  }
}

// The keys of the levels past the first `rows`: those a table written per level lacks.
std::string levelsPast(std::size_t rows) {
  // With a table of 7 rows for 8 levels this names the eighth. When the table is long enough the
  // loop does not run and the string is empty, so a failure message that ends in no name means the
  // table has too many rows.
  std::string keys;
  for (std::size_t l = rows; l < LevelCatalogue.size(); ++l) keys.append(" ").append(LevelCatalogue[l].key);
  return keys;
}

// Draws a level's QuestionChart the way level play does, with its own labels in place.
console::Screen questionChartScreen(const LevelSpec& level) {
  ConsoleRun run;
  game::CandidateList candidates{};
  for (const auto& label : level.candidateLabels) {
    // Slots count from 1 and the list from 0, so slot 9 goes to index 8. Slots without a label
    // keep the value-initialised entry.
    candidates[static_cast<std::size_t>(label.slot - 1)] = label.text;
  }
  run([&](console::Console& c) { game::drawQuestionChart(c, level.questionChart, candidates); });
  // Returned by value, because the console that owns the screen ends with this function.
  return run.console.screen();
}

console::Screen answerChartScreen(const LevelSpec& level) {
  ConsoleRun run;
  run([&](console::Console& c) { game::drawAnswerChart(c, level.answerChart); });
  return run.console.screen();
}

TEST(Content, EveryBlankLiesInSpacesOfItsBox) {
  // Must stop on a mismatch, since the loop uses one index for both the catalogue and the
  // hand-written places.
  ASSERT_EQ(testing::blankPlaces.size(), LevelCatalogue.size())
      << "blank places of no level, or none for:" << levelsPast(testing::blankPlaces.size());
  for (std::size_t l = 0; l < LevelCatalogue.size(); ++l) {
    const LevelSpec& level = LevelCatalogue[l];
    const console::Screen screen = questionChartScreen(level);
    const auto& places = testing::blankPlaces[l];
    ASSERT_EQ(places.size(), level.answerKey.size() / 3 - 1);
    for (std::size_t b = 0; b < places.size(); ++b) {
      const auto& place = places[b];
      EXPECT_EQ(place.row, level.answerKey[3 * b]);
      EXPECT_EQ(place.column, level.answerKey[3 * b + 1]);
      // The third value of a blank's triple is its correct slot, counted from 1.
      const auto& label = level.candidateLabels[static_cast<std::size_t>(level.answerKey[3 * b + 2] - 1)];
      EXPECT_EQ(label.text, big5Bytes(place.label));
      EXPECT_EQ(width(label.text), place.labelWidth);
      EXPECT_EQ(rowBytes(screen, place.row, place.boxFrom, place.boxTo),
                std::string(static_cast<std::size_t>(place.boxTo - place.boxFrom + 1), ' '))
          << level.chartTitle << " blank " << b + 1;
      EXPECT_NE(screen.at(place.row, place.boxTo + 1), ' ') << "a border follows the box";
      // Counts from the blank's own column up to the border: a blank at column 5 in a box that
      // ends at column 16 has 16 + 1 - 5 = 12 columns.
      EXPECT_EQ(place.boxTo + 1 - place.column, place.toBorder);
      // The label's last column is its first plus its width less one; a longer label would
      // overwrite the border.
      EXPECT_LE(place.column + place.labelWidth - 1, place.boxTo) << level.chartTitle;
    }
  }
}

// A run of spaces on a chart's line with a box-drawing character either side: a box's
// empty inside, or the gap between two of its lines.
struct BoxSpace {
  // Columns count from 1 and both ends are included, unlike the zero-based offsets used to search
  // a line.
  int row, from, to;  // columns from..to
};

bool boxCharacterAt(std::string_view line, std::size_t at) {
  static const std::string drawing = big5Bytes("│─┌┐└┘├┤┬┴┼");
  // Lets callers ask about an offset at or past the end of a line and get false, where substr
  // could throw or return a shorter piece.
  if (at + 2 > line.size()) return false;
  // Goes through the list two bytes at a time, so that a pair is always one whole character of it.
  for (std::size_t i = 0; i + 2 <= drawing.size(); i += 2) {
    if (line.substr(at, 2) == drawing.substr(i, 2)) return true;
  }
  return false;
}

std::vector<BoxSpace> boxSpaces(const TextLine& line) {
  std::vector<BoxSpace> out;
  const std::string_view text = line.text;
  // Looks for a border, runs over the spaces after it and keeps them if another border follows.
  // For a border at offset 2 and spaces at offsets 4 to 15, end is 16 and the result is columns 5
  // to 16: i + 3 turns the first offset into a column, while end is already the column of the last
  // space.
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    if (!boxCharacterAt(text, i) || text[i + 2] != ' ') continue;
    std::size_t end = i + 2;
    while (end < text.size() && text[end] == ' ') ++end;
    // A run that stops at a word or at the end of the line is no box space and is dropped.
    if (boxCharacterAt(text, end)) {
      out.push_back({line.row, static_cast<int>(i) + 3, static_cast<int>(end)});
    }
    // The loop's increment then lands on end, so the border that closes this run can also open the
    // next. That is why the gap between two boxes is returned as well.
    i = end - 1;
  }
  return out;
}

// The same box space on another chart's line: the same borders, nothing of a box between.
bool sameBoxOn(const TextLine& line, const BoxSpace& space) {
  const std::string_view text = line.text;
  // Turns columns into offsets: for columns 5 to 16, from is 4 and to is 16, so the borders are
  // expected at offsets 2 and 16. The check of from below keeps from - 2 from wrapping.
  const auto from = static_cast<std::size_t>(space.from - 1), to = static_cast<std::size_t>(space.to);
  if (from < 2 || !boxCharacterAt(text, from - 2) || !boxCharacterAt(text, to)) return false;
  // Words may stand between the borders, but a box-drawing character there means the line is
  // divided differently and this is not the same box.
  for (std::size_t at = from; at + 2 <= to; ++at) {
    if (boxCharacterAt(text, at)) return false;
  }
  return true;
}

// Where the charts differ: the box spaces of the QuestionChart that the AnswerChart fills
// with words, its same box found on the same row or else the next (an answer chart may
// draw a line more above it).
std::vector<BoxSpace> blanksOfTheCharts(const LevelSpec& level) {
  std::vector<BoxSpace> blanks;
  for (const auto& question : level.questionChart.lines) {
    for (const BoxSpace& space : boxSpaces(question)) {
      // The box's own row is tried first, and the next row only if no line there has the same
      // borders.
      for (const int row : {space.row, space.row + 1}) {
        const auto& lines = level.answerChart.lines;
        const auto answer = std::find_if(lines.begin(), lines.end(), [&](const TextLine& line) {
          return line.row == row && sameBoxOn(line, space);
        });
        if (answer == lines.end()) continue;
        // The range cannot run past the line, because sameBoxOn has found the closing border right
        // after it.
        const std::string_view inside = answer->text.substr(static_cast<std::size_t>(space.from - 1),
                                                             static_cast<std::size_t>(space.to - space.from + 1));
        // Gaps between boxes and boxes left empty hold only spaces on the answer chart too, so
        // they drop out here.
        if (inside.find_first_not_of(' ') != std::string_view::npos) blanks.push_back(space);
        // Stops once the box is found, filled or not. Otherwise an empty line of a box would count
        // as a blank whenever the line below it held words.
        break;
      }
    }
  }
  return blanks;
}

// How the key disagrees with the charts, one line a fault: none when every box the answer
// chart fills is one blank of the key, in order, on its row and around its column.
std::vector<std::string> keyAgainstCharts(const LevelSpec& level) {
  std::vector<std::string> faults;
  const auto blanks = blanksOfTheCharts(level);
  const std::size_t keyed = level.answerKey.size() / 3 - 1;
  if (blanks.size() != keyed) {
    faults.push_back(std::to_string(blanks.size()) + " boxes filled, " + std::to_string(keyed) + " blanks keyed");
  }
  // A different count is reported above, but the blanks that both sides have are still compared;
  // the smaller count keeps both indexes in range.
  for (std::size_t b = 0; b < std::min(blanks.size(), keyed); ++b) {
    const int row = level.answerKey[3 * b], column = level.answerKey[3 * b + 1];
    // The key may put the blank at any column of the space, both ends included.
    if (blanks[b].row != row || column < blanks[b].from || column > blanks[b].to) {
      faults.push_back("blank " + std::to_string(b + 1) + " keyed at " + std::to_string(row) + "," +
                       std::to_string(column) + ", the box's space at " + std::to_string(blanks[b].row) + "," +
                       std::to_string(blanks[b].from) + "-" + std::to_string(blanks[b].to));
    }
  }
  return faults;
}

TEST(Content, TheChartsDifferExactlyAtTheBlanksOfTheKey) {
  for (const auto& level : LevelCatalogue) {
    // Compared with an empty list rather than by size, so that a failure prints the faults
    // themselves.
    EXPECT_EQ(keyAgainstCharts(level), std::vector<std::string>{}) << level.key;
  }
}

// Two boxes on row 4, the answer chart filling both; on rows 6 to 8 words where one chart
// or the other lacks a border, which are no blanks.
constexpr TextLine twoBoxesAsked[] = {
    {3, 42, "  ┌──────┐        ┌──────┐"_big5},
    {4, 42, "  │            │        │            │"_big5},
    {5, 42, "  └──────┘        └──────┘"_big5},
    {6, 16, "  │            "_big5},
    {7, 18, "  │            │"_big5},
    {8, 18, "  │            │"_big5},
};
// Row 7 lacks the left border here and row 8 the right one, so sameBoxOn rejects both. Row 6 fails
// earlier: its question line has no closing border, so boxSpaces finds nothing there.
constexpr TextLine twoBoxesAnswered[] = {
    {3, 42, "  ┌──────┐        ┌──────┐"_big5},
    {4, 42, "  │  AB CD     │        │  DE FG HI  │"_big5},
    {5, 42, "  └──────┘        └──────┘"_big5},
    {6, 18, "  │  AB CD     │"_big5},
    {7, 18, "      AB CD     │"_big5},
    {8, 18, "  │  AB CD       "_big5},
};
const ChartScreen twoBoxesQuestion{ChartStart::emptyFirstRow, twoBoxesAsked, {}};
const ChartScreen twoBoxesAnswer{ChartStart::emptyFirstRow, twoBoxesAnswered, {}};

TEST(Content, KeyAgainstChartsNamesEachDisagreement) {
  struct Case {
    std::vector<int> key;
    std::vector<std::string> faults;
  };
  // The last triple of each key only takes the marker's place; keyAgainstCharts counts it but does
  // not read its values. Columns 16 and 40 are the last inside the boxes and pass, while 4 and 41
  // lie one column outside and are named.
  const Case cases[] = {
      {{4, 5, 1, 4, 29, 2, 100, 100, 100}, {}},
      {{4, 5, 1, 100, 100, 100}, {"2 boxes filled, 1 blanks keyed"}},
      {{3, 5, 1, 4, 29, 2, 100, 100, 100}, {"blank 1 keyed at 3,5, the box's space at 4,5-16"}},
      {{4, 5, 1, 5, 29, 2, 100, 100, 100}, {"blank 2 keyed at 5,29, the box's space at 4,29-40"}},
      {{4, 4, 1, 4, 41, 2, 100, 100, 100},
       {"blank 1 keyed at 4,4, the box's space at 4,5-16", "blank 2 keyed at 4,41, the box's space at 4,29-40"}},
      {{4, 16, 1, 4, 40, 2, 100, 100, 100}, {}},
  };
  for (const auto& c : cases) {
    // Only the key and the two charts affect the result; the other fields just complete the level.
    const LevelSpec level{.key = "two-boxes", .levelNumber = 1, .chartTitle = {}, .chartTitleEnglish = {},
                          .englishName = {}, .candidateLabels = {}, .candidatesListed = 2, .maxAnswer = 2,
                          .pointsPerRight = 10, .scoreSuffix = {"/20"_text, "/20 points"}, .passMark = std::nullopt, .answerKey = c.key,
                          .questionChart = twoBoxesQuestion, .answerChart = twoBoxesAnswer};
    EXPECT_EQ(keyAgainstCharts(level), c.faults) << c.key[0] << "," << c.key[1];
  }
}

TEST(Content, AnswerChartsShowTheCorrectWordsInEachBox) {
  ASSERT_EQ(testing::blankPlaces.size(), LevelCatalogue.size())
      << "blank places of no level, or none for:" << levelsPast(testing::blankPlaces.size());
  for (std::size_t l = 0; l < LevelCatalogue.size(); ++l) {
    const console::Screen screen = answerChartScreen(LevelCatalogue[l]);
    for (const auto& place : testing::blankPlaces[l]) {
      EXPECT_EQ(rowBytes(screen, place.shownRow, place.shownFrom, place.shownTo), big5Bytes(place.shown))
          << LevelCatalogue[l].chartTitle << " row " << place.shownRow;
      // Removes the spaces, because a chart may space or pad the words differently from the label:
      // "AB CD" and "ABCD" count as the same words.
      auto words = [](std::string_view s) {
        std::string w;
        for (char c : s) if (c != ' ') w += c;
        return w;
      };
      EXPECT_EQ(words(place.shown), words(place.label));
    }
  }
}

TEST(Content, ChartsThatListTheirOwnCandidatesShowTheSlotLabels) {
  for (const auto& level : LevelCatalogue) {
    // A chart with its own candidates entries is skipped; only charts that have the list written
    // into their lines are searched.
    if (!level.questionChart.candidates.empty()) continue;
    for (const auto& label : level.candidateLabels) {
      const std::string item = std::to_string(label.slot) + ".";
      bool found = false;
      for (const auto& line : level.questionChart.lines) {
        const std::string_view text = line.text;
        // Charts write an item with or without a space after the point, so either form will do.
        for (const std::string& form : {item + std::string(label.text), item + " " + std::string(label.text)}) {
          found = found || text.find(form) != std::string_view::npos;
        }
      }
      EXPECT_TRUE(found) << level.chartTitle << " slot " << label.slot;
    }
  }
}

TEST(Content, ChartsLeaveTheCursorWhereLevelPlayExpects) {
  struct Case {
    int questionRow, answerRow;
  };
  // Rows at which each chart leaves the cursor (column 1), in play order.
  const Case cases[] = {{23, 24}, {24, 24}, {24, 22}, {23, 24}, {24, 21}, {23, 23}, {24, 24}, {23, 23}};
  ASSERT_EQ(std::size(cases), LevelCatalogue.size())
      << "cursor rows of no level, or none for:" << levelsPast(std::size(cases));
  for (std::size_t l = 0; l < LevelCatalogue.size(); ++l) {
    // Reads the cursor after a real drawing instead of working it out from the chart's lines, so a
    // change in the drawing code shows up here as well as a change in the chart.
    EXPECT_EQ(questionChartScreen(LevelCatalogue[l]).row(), cases[l].questionRow) << l;
    EXPECT_EQ(answerChartScreen(LevelCatalogue[l]).row(), cases[l].answerRow) << l;
  }
}

}  // namespace
}  // namespace polity::content
