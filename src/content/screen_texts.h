// SPDX-License-Identifier: MIT
#pragma once
// The fixed screens of the game. Texts are their Big5 bytes, written as UTF-8 literals
// (content/big5_literal.h), one per screen line, with every leading and trailing space.
// `width` is the line's width in screen columns (Big5 bytes), kept as a check.

#include <span>
#include <string_view>

#include "content/big5_literal.h"

namespace polity::content {

struct TextLine {
  constexpr TextLine(int row, int width, std::string_view text) : row(row), width(width), text(text) {}
  // A line the companion translates keeps the UTF-8 it was written in.
  constexpr TextLine(int row, int width, ScreenText written)
      : row(row), width(width), text(written.big5), chinese(written.utf8) {}

  int row;  // the row the line is written on
  int width;
  std::string_view text;
  std::string_view chinese;  // UTF-8, for the companion; empty on a chart's lines
};

// The English of a narrative's text: the lines of rows firstRow to lastRow, read as one.
struct TranslatedRows {
  int firstRow, lastRow;
  std::string_view english;
};

// A narrative screen: written after clearScreen, one text or empty line per row.
struct NarrativeScreen {
  std::string_view key;  // content/screen_keys.h
  std::span<const TextLine> lines;
  std::span<const TranslatedRows> translations;  // the companion's, in reading order
};

// A table screen: written after clearScreen, its lines one after another from row 1.
struct TableScreen {
  std::string_view key;
  std::span<const TextLine> lines;
};

// One piece of a candidate line: a fixed text, or the label in a CandidateList slot.
struct CandidateItem {
  std::string_view text;
  int slot = 0;  // 1..9 for a slot, 0 for the fixed text
};

// Written at (row, column) piece by piece, the line ended after the last piece.
struct CandidateLine {
  int row;
  int column;
  std::span<const CandidateItem> items;
};

enum class ChartStart {
  moveToRow2,     // clearScreen, then moveCursor to row 2, column 1
  emptyFirstRow,  // clearScreen, then one bare endLine
  fromRow1,       // clearScreen only
};

struct ChartScreen {
  ChartStart start;
  std::span<const TextLine> lines;
  std::span<const CandidateLine> candidates;  // empty where the chart lists its own candidates
};

// The narrative screens.
extern const NarrativeScreen preface;
extern const NarrativeScreen foreignInterlude;
extern const NarrativeScreen interlude1997;
extern const NarrativeScreen conclusion;

// The mainstream table stage: a title line after four empty rows, then the 25-line table.
extern const NarrativeScreen mainstreamTitle;
extern const TableScreen mainstreamTable;

}  // namespace polity::content
