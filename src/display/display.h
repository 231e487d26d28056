// SPDX-License-Identifier: MIT
#pragma once
// How a byte grid looks: Big5 pairing per row, the glyph of every cell, and the text a
// terminal must be sent so that every row covers exactly 80 columns. One place, used by
// every host (terminal, browser) and by the tests' golden files.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen_model.h"
#include "utf8/utf8.h"

namespace polity::display {

// How the terminal draws East-Asian-ambiguous characters (─ │ ┌ ← ...).
enum class AmbiguousWidth { narrow, wide };

// One thing shown on a row.
struct Unit {
  int column;        // first cell, 1..80
  int cells;         // 1 or 2 cells of the byte grid it covers
  char32_t glyph;    // the character shown
  char32_t filler;   // 0, or the character drawn after a one-column glyph so the unit still covers its cells
  friend bool operator==(const Unit&, const Unit&) = default;
};

// The glyph of a Big5 pair that has no Unicode character (user-defined area, gaps in the
// mapping, and the pairs glibc maps into the Private Use Area): GETA MARK 〓, full width.
inline constexpr char32_t unmappedPairGlyph = U'\u3013';

// The row as a Big5 display pairs it, read from column 1. In the setting it was laid out
// for, every unit's text (glyph and filler) takes exactly `cells` terminal columns, so a
// unit's `column` is also its terminal column: a host may redraw a row from any unit.
std::vector<Unit> layoutRow(console::Row bytes, AmbiguousWidth width);
// The same without allocating: fills `out` from the front and returns the number of units.
int layoutRow(console::Row bytes, AmbiguousWidth width, std::span<Unit, console::screenColumns> out);

// UTF-8 text of the row as a terminal in that setting must be sent it: glyphs plus
// fillers, exactly 80 terminal columns wide, no line end.
std::string rowText(console::Row bytes, AmbiguousWidth width);
// The same, appended to `out` (no allocation once `out` has grown).
void appendRowText(std::string& out, console::Row bytes, AmbiguousWidth width);

// The UTF-8 text of one unit (glyph, then filler if any), appended to `out`.
void appendUnitText(std::string& out, const Unit& unit);

// 25 rowText lines, each ended by '\n' (golden files use the narrow form).
std::string screenText(const console::Screen& screen, AmbiguousWidth width);

// 1 or 2: how many columns a terminal in that setting gives the glyph (East Asian Width:
// W and F two, A by the setting, everything else one).
int terminalColumns(char32_t glyph, AmbiguousWidth width);
// The columns of a UTF-8 text: its characters' summed (a stray byte counts as U+FFFD).
int textColumns(std::string_view utf8, AmbiguousWidth width);

// --- The pieces, for hosts that draw cells themselves and for tests. ---

// The character of a Big5 pair (lead and trail already checked): glibc's "BIG5", FA 42 is 金,
// a pair it does not map (or maps into the Private Use Area) is unmappedPairGlyph.
char32_t pairGlyph(std::uint8_t lead, std::uint8_t trail);
// The PC's glyph of a single byte: 32-126 itself, 0 a space, the rest code page 437.
char32_t singleByteGlyph(std::uint8_t byte);
// A single cell's glyph as shown in the setting: singleByteGlyph, replaced in the wide
// form by a one-column stand-in when the terminal would draw it two columns wide.
char32_t singleCellGlyph(std::uint8_t byte, AmbiguousWidth width);
// What follows a one-column glyph in a two-cell unit: ─ after ─ ┌ └ ├ ┬ ┴ ┼ ←, else a space.
char32_t fillerFor(char32_t glyph);

using utf8::appendUtf8;

}  // namespace polity::display
