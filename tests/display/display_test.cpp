// SPDX-License-Identifier: MIT
// The display module: pairing, glyphs, fillers, stand-ins and the 80-column invariant.

#include "big5/big5_bytes.h"
#include "display/display.h"
#include "support/utf8_strings.h"
#include "utf8/utf8.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace polity::display {
namespace {

using Bytes = std::array<std::uint8_t, console::screenColumns>;
constexpr auto narrow = AmbiguousWidth::narrow;
constexpr auto wide = AmbiguousWidth::wide;

// A row of spaces holding `text` from `column` on.
Bytes rowWith(std::string_view text, int column = 1) {
  // Columns count from 1 and the array from 0, so two bytes at column 79 fill indexes 78 and 79.
  // The caller keeps column - 1 + text.size() within 80, because the array is indexed without a
  // bounds check. The space fill matters too: 20 is no trail byte, so a lead byte that ends `text`
  // stays unpaired.
  Bytes row;
  row.fill(' ');
  for (std::size_t i = 0; i < text.size(); ++i) row[static_cast<std::size_t>(column - 1) + i] = static_cast<std::uint8_t>(text[i]);
  return row;
}

using test_utf8::encodeUtf8;

// --- Pairing: a row written from column 1 and the text it shows (the rest is spaces). ---

struct RowCase {
  const char* name;
  // A view carries its own length, so a case can hold byte 0: "a\0b" is given with length 3, since
  // a plain literal would end at the zero.
  std::string_view bytes;
  std::u32string_view narrowText;  // what the bytes show in the narrow form
};

// The expected text includes the fillers: A2 7A A2 77 A2 7B is ┌ and ─, ─ and ─, ┐ and a space,
// six characters for six bytes. A literal is split after "\xA4" before "0" because a hex escape
// takes in every hex digit that follows it.
const RowCase rowCases[] = {
    {"plain ascii", "Score 45", U"Score 45"},
    {"box corner and line", "\xA2\x7A\xA2\x77\xA2\x7B", U"┌───┐ "},
    {"label over the first half of ┌", "x\x7A\xA2\x77", U"xz──"},
    {"lone trail byte 7A in column 3 shows z", "ab\x7A\xA2\x77", U"abz──"},
    {"lone lead byte before a space", "\xA4 ", U"ñ "},
    {"lone lead byte before a digit", "\xA4" "0", U"ñ0"},
    {"lead byte pairs with a following lead byte", "\xA4\xA4\x40", U"中@"},
    {"ascii-range trail pairs", "\xA4\x40z", U"一z"},
    {"FA 42 is 金", "\xA4\x75\xB0\xD3\xA1\x42\xFA\x42\xBF\xC4\xAC\xC9", U"工商、金融界"},
    {"user-defined pair without a mapping", "\x81\x40|\xFA\x40|", U"〓|〓|"},
    {"pair glibc maps to private use", "\xC6\xA1", U"〓"},
    {"byte 0 is a space", std::string_view("a\0b", 3), U"a b"},
    {"cp437 controls", "\x01\x02\x08\x1B\x7F", U"☺☻◘←⌂"},
    {"cp437 upper half singles", "\xB3 \xC4 \xFF\x80", U"│ ─ \u00A0Ç"},
    {"two lead bytes pair as the display pairs them", "\xB3\xC4", U"傍"},
    {"right and wrong marks", "\xB9\xEF \xBF\xF9", U"對 錯"},
    {"ascii-range trail after a non-lead stays ascii", "\x80\x40", U"Ç@"},
};

// GoogleTest finds this function by argument-dependent lookup and uses it to print the parameter;
// without it a failure would dump the struct's raw bytes.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class DisplayPairingTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(DisplayPairingTest, NarrowFormShowsTheRowAsTheDisplayPairsIt) {
  const RowCase& c = GetParam();
  const Bytes row = rowWith(c.bytes);
  // The padding is counted in bytes, not characters, because each byte of a row fills one column.
  // The 金 case has 12 bytes that show 6 characters, so 68 spaces follow.
  const std::string expected = encodeUtf8(c.narrowText) + std::string(console::screenColumns - c.bytes.size(), ' ');
  EXPECT_EQ(rowText(row, narrow), expected);
  EXPECT_EQ(textColumns(rowText(row, narrow), narrow), 80);
  EXPECT_EQ(textColumns(rowText(row, wide), wide), 80);
}

INSTANTIATE_TEST_SUITE_P(DisplayRows, DisplayPairingTest, ::testing::ValuesIn(rowCases), [](const auto& info) {
  std::string name;
  // Test names may hold only letters, digits and underscores and must be unique, so other bytes
  // become '_' and the index is appended: "plain ascii" gives plain_ascii_0. The cast is needed
  // because isalnum is undefined for a negative char.
  for (char ch : std::string_view(info.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name + "_" + std::to_string(info.index);
});

TEST(DisplayLayout, UnitsCoverTheRowInOrder) {
  const Bytes row = rowWith("a\xA2\x7A\xA4", 1);
  const std::vector<Unit> units = layoutRow(row, narrow);
  // Four bytes make three units: a, the pair A2 7A, and A4, which stays single because a space
  // follows it. The other 76 columns are one unit each, 79 in all.
  ASSERT_EQ(units.size(), 1u + 1u + 1u + 76u);
  EXPECT_EQ(units[0], (Unit{1, 1, U'a', 0}));
  EXPECT_EQ(units[1], (Unit{2, 2, U'┌', U'─'}));
  EXPECT_EQ(units[2], (Unit{4, 1, U'ñ', 0}));
  EXPECT_EQ(units[3], (Unit{5, 1, U' ', 0}));
  // Each unit must start where the one before it ended, so a gap or an overlap shows at the first
  // wrong unit. The walk ends at 81, one past the last column: 1 + 1 + 2 + 1 + 76.
  int column = 1;
  for (const Unit& u : units) {
    EXPECT_EQ(u.column, column);
    column += u.cells;
  }
  EXPECT_EQ(column, 81);
}

// The bounds of the trail byte, each side of each of its two ranges (40-7E, A1-FE),
// written out rather than taken from the predicate under test.
TEST(DisplayLayout, TrailByteBoundsAfterLeadA4) {
  const struct {
    std::uint8_t trail;
    bool pairs;
  } cases[] = {{0x3F, false}, {0x40, true}, {0x7E, true}, {0x7F, false},
               {0xA0, false}, {0xA1, true}, {0xFE, true}, {0xFF, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "A4 " << std::hex << int{c.trail});
    // The braces build a string of exactly these two bytes. The cell after them is a space, so an
    // unpaired trail byte cannot go on to pair with what follows it.
    const Bytes row = rowWith(std::string{'\xA4', static_cast<char>(c.trail)});
    const std::vector<Unit> units = layoutRow(row, narrow);
    EXPECT_EQ(units.front().cells, c.pairs ? 2 : 1);
    EXPECT_EQ(units[1].column, c.pairs ? 3 : 2);  // unpaired, the trail is a cell of its own
    // A pair folds two bytes into one unit, so the row has 79 units; without a pair each of the 80
    // bytes is its own unit.
    EXPECT_EQ(units.size(), c.pairs ? 79u : 80u);
  }
}

// The last byte of a row has no neighbour, so a lead byte there must be shown by itself. Pairing
// it would need a byte from beyond the row and would give a unit reaching into column 81.
TEST(DisplayLayout, LeadByteInColumn80IsOneCell) {
  const Bytes row = rowWith("\xA4", 80);
  const std::vector<Unit> units = layoutRow(row, narrow);
  EXPECT_EQ(units.back(), (Unit{80, 1, U'ñ', 0}));
  EXPECT_EQ(units.size(), 80u);
  EXPECT_EQ(rowText(row, narrow), std::string(79, ' ') + "ñ");
  EXPECT_EQ(layoutRow(row, wide).back(), (Unit{80, 1, U'ñ', 0}));  // ñ is not ambiguous
}

TEST(DisplayLayout, PairInColumns79And80) {
  const Bytes row = rowWith("\xA2\x77", 79);
  // A unit's column is that of its first cell, so the last pair that fits starts at 79 and ends at
  // 80. In the narrow form ─ fills one cell and its filler the other; in the wide form the glyph
  // fills both and the filler is 0, meaning none.
  EXPECT_EQ(layoutRow(row, narrow).back(), (Unit{79, 2, U'─', U'─'}));
  EXPECT_EQ(layoutRow(row, wide).back(), (Unit{79, 2, U'─', 0}));
}

TEST(DisplayLayout, ArrayFormMatchesVectorForm) {
  const Bytes row = rowWith("\xA2\x7A\xA2\x77 x\x7A\xFA\x42");
  // Room for 80 units is enough for any row, as no unit has fewer than one cell. Only the first n
  // entries belong to the result: this row has three pairs, so n is 77. The same array serves both
  // widths, so what lies past n must not be read.
  std::array<Unit, console::screenColumns> units;
  for (AmbiguousWidth w : {narrow, wide}) {
    const int n = layoutRow(row, w, units);
    EXPECT_EQ(std::vector<Unit>(units.begin(), units.begin() + n), layoutRow(row, w));
  }
}

// --- The 19 ambiguous characters of the charts, each with its filler. ---

struct AmbiguousCase {
  std::string_view big5;
  char32_t glyph;
  // The second cell of the pair in the narrow form: ─ where the glyph's stroke runs on to the
  // right, as in ┌, ┴ or ←, and a space where it does not, as in ┐ or │. This keeps horizontal
  // lines unbroken.
  char32_t narrowFiller;
};

const AmbiguousCase ambiguousCases[] = {
    {"\xA1\xF6", U'←', U'─'}, {"\xA1\xF4", U'↑', U' '}, {"\xA1\xF7", U'→', U' '},
    {"\xA1\xF5", U'↓', U' '}, {"\xA1\xF8", U'↖', U' '}, {"\xA1\xF9", U'↗', U' '},
    {"\xA1\xFD", U'∣', U' '}, {"\xA2\x77", U'─', U'─'}, {"\xA2\x78", U'│', U' '},
    {"\xA2\x7A", U'┌', U'─'}, {"\xA2\x7B", U'┐', U' '}, {"\xA2\x7C", U'└', U'─'},
    {"\xA2\x7D", U'┘', U' '}, {"\xA2\x75", U'├', U'─'}, {"\xA2\x74", U'┤', U' '},
    {"\xA2\x73", U'┬', U'─'}, {"\xA2\x72", U'┴', U'─'}, {"\xA2\x71", U'┼', U'─'},
    {"\xA2\x79", U'▕', U' '},
};

TEST(DisplayAmbiguous, EachOfThe19HasItsFillerInTheNarrowFormAndNoneInTheWide) {
  ASSERT_EQ(std::size(ambiguousCases), 19u);
  for (const AmbiguousCase& c : ambiguousCases) {
    SCOPED_TRACE(encodeUtf8(std::u32string(1, c.glyph)));
    const Bytes row = rowWith(c.big5, 5);
    // The pair starts in column 5 and the four spaces before it are one unit each, so its unit has
    // index 4.
    const Unit narrowUnit = layoutRow(row, narrow)[4];
    EXPECT_EQ(narrowUnit, (Unit{5, 2, c.glyph, c.narrowFiller}));
    const Unit wideUnit = layoutRow(row, wide)[4];
    EXPECT_EQ(wideUnit, (Unit{5, 2, c.glyph, 0}));
    EXPECT_EQ(terminalColumns(c.glyph, narrow), 1);
    EXPECT_EQ(terminalColumns(c.glyph, wide), 2);
    // Four spaces, two columns for the pair and 74 spaces make 80. In the narrow form the pair's
    // two columns are glyph and filler; in the wide form the glyph alone takes both, so the spaces
    // after it stay 74.
    EXPECT_EQ(rowText(row, narrow), "    " + encodeUtf8(std::u32string{c.glyph, c.narrowFiller}) + std::string(74, ' '));
    EXPECT_EQ(rowText(row, wide), "    " + encodeUtf8(std::u32string{c.glyph}) + std::string(74, ' '));
  }
}

TEST(DisplayAmbiguous, ABoxStaysClosedInTheNarrowForm) {
  // ┌──┐ / │  │ / └──┘ as the charts draw them: the right edge stays in one column.
  const std::string top = rowText(rowWith("\xA2\x7A\xA2\x77\xA2\x77\xA2\x7B"), narrow);
  // The filler of the left edge and the four spaces make five blanks, as many as the five ─ of the
  // top line, so the right edge stands in column 7 in all three lines.
  const std::string mid = rowText(rowWith("\xA2\x78    \xA2\x78"), narrow);
  const std::string bottom = rowText(rowWith("\xA2\x7C\xA2\x77\xA2\x77\xA2\x7D"), narrow);
  // The prefix is measured in UTF-8 bytes, not characters: a box character takes three, so this
  // one is 7 * 3 + 1 = 22 bytes long, while the middle line's is 12.
  EXPECT_EQ(top.substr(0, encodeUtf8(U"┌─────┐ ").size()), encodeUtf8(U"┌─────┐ "));
  EXPECT_EQ(mid.substr(0, encodeUtf8(U"│     │ ").size()), encodeUtf8(U"│     │ "));
  EXPECT_EQ(bottom.substr(0, encodeUtf8(U"└─────┘ ").size()), encodeUtf8(U"└─────┘ "));
}

TEST(DisplayAmbiguous, NarrowGlyphsInPairsGetASpaceInBothForms) {
  // A1 C2 is ¯ (East Asian Width Na), A1 5A is ╴ (N): one column even in a CJK terminal.
  for (std::string_view big5 : {std::string_view("\xA1\xC2"), std::string_view("\xA1\x5A")}) {
    const Bytes row = rowWith(big5);
    // Comparing string views compares the bytes they refer to, so the glyph can be chosen from the
    // pair itself.
    const char32_t glyph = big5 == "\xA1\xC2" ? U'¯' : U'╴';
    EXPECT_EQ(layoutRow(row, narrow)[0], (Unit{1, 2, glyph, U' '}));
    EXPECT_EQ(layoutRow(row, wide)[0], (Unit{1, 2, glyph, U' '}));
  }
}

// --- Glyphs of pairs and single bytes. ---

TEST(DisplayGlyphs, PairsFromIconvBig5) {
  // Checked independently with e.g. printf '\xa2\x77' | iconv -f BIG5 -t UTF-8.
  EXPECT_EQ(pairGlyph(0xA2, 0x77), U'─');
  EXPECT_EQ(pairGlyph(0xA4, 0x40), U'一');
  EXPECT_EQ(pairGlyph(0xA4, 0xA4), U'中');
  EXPECT_EQ(pairGlyph(0xA1, 0x40), U'\u3000');
  EXPECT_EQ(pairGlyph(0xAA, 0xF7), U'金');
  // Two pairs show the same character, AA F7 and FA 42, so a glyph cannot be turned back into a
  // unique pair.
  EXPECT_EQ(pairGlyph(0xFA, 0x42), U'金');
  EXPECT_EQ(pairGlyph(0xF9, 0xF9), U'═');  // ETEN extension, in glibc's BIG5
  EXPECT_EQ(pairGlyph(0xFE, 0xFE), unmappedPairGlyph);
  EXPECT_EQ(pairGlyph(0xA3, 0xFE), unmappedPairGlyph);  // a gap in standard Big5
  EXPECT_EQ(pairGlyph(0xC8, 0xFE), unmappedPairGlyph);  // glibc: private use
  EXPECT_EQ(pairGlyph(0xA2, 0x77), U'─');               // cached answer is the same
}

TEST(DisplayGlyphs, SingleBytes) {
  struct {
    std::uint8_t byte;
    char32_t glyph;
  } const cases[] = {
      {0x00, U' '}, {0x01, U'☺'}, {0x02, U'☻'}, {0x07, U'•'}, {0x0A, U'◙'}, {0x0D, U'♪'},
      {0x1F, U'▼'}, {0x20, U' '}, {0x41, U'A'}, {0x5C, U'\\'}, {0x7E, U'~'}, {0x7F, U'⌂'},
      {0x80, U'Ç'}, {0x9E, U'₧'}, {0xA4, U'ñ'}, {0xB0, U'░'}, {0xB3, U'│'}, {0xC4, U'─'},
      {0xDB, U'█'}, {0xE1, U'ß'}, {0xE6, U'µ'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(singleByteGlyph(c.byte), c.glyph) << int(c.byte);
    EXPECT_EQ(singleCellGlyph(c.byte, narrow), c.glyph) << int(c.byte);
  }
  // Printable ASCII stands for itself. The range stops at 7E because 7F is shown as ⌂.
  for (int b = 0x20; b <= 0x7E; ++b) EXPECT_EQ(singleByteGlyph(static_cast<std::uint8_t>(b)), char32_t(b));
}

TEST(DisplayGlyphs, UpperHalfAgreesWithTheCLibrarysIbm437) {
  // Naming the byte order keeps iconv from writing a byte order mark first and makes the output
  // four bytes with the highest first, whatever the machine.
  iconv_t cd = iconv_open("UTF-32BE", "IBM437");
  if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no IBM437 in this iconv";
  // Only the upper half is compared. The pictures shown for the control bytes, such as ☺ for 01,
  // are checked by the table in SingleBytes.
  for (int b = 0x80; b <= 0xFF; ++b) {
    char in = static_cast<char>(b);
    unsigned char out[4] = {};
    // iconv moves both pointers and lowers both counts as it converts, so they are set up anew for
    // each byte.
    char* ip = &in;
    char* op = reinterpret_cast<char*>(out);
    std::size_t il = 1, ol = 4;
    ASSERT_NE(iconv(cd, &ip, &il, &op, &ol), static_cast<std::size_t>(-1));
    // For A4 the output is 00 00 00 F1, which gives U+00F1, ñ. The bytes are unsigned, so none is
    // sign-extended by the widening.
    const char32_t expected = (char32_t{out[0]} << 24) | (char32_t{out[1]} << 16) | (char32_t{out[2]} << 8) | out[3];
    EXPECT_EQ(singleByteGlyph(static_cast<std::uint8_t>(b)), expected) << b;
  }
  iconv_close(cd);
}

TEST(DisplayGlyphs, WideFormStandInsForAmbiguousSingles) {
  struct {
    std::uint8_t byte;
    char32_t shown;
  } const cases[] = {
      {0xC4, U'-'}, {0xB3, U'\uFFE8'}, {0xDA, U'+'}, {0xCD, U'='}, {0xF1, U'+'}, {0x14, U'P'},
      {0x1B, U'\uFFE9'}, {0xFE, U'\uFFED'}, {0xA2, U'o'},
      // not ambiguous, so unchanged
      {0x01, U'☺'}, {0xB0, U'░'}, {0xFF, U'\u00A0'}, {0xA4, U'ñ'}, {0x41, U'A'},
  };
  for (const auto& c : cases) EXPECT_EQ(singleCellGlyph(c.byte, wide), c.shown) << int(c.byte);
}

TEST(DisplayGlyphs, StandInsExactlyWhereNeeded) {
  for (int b = 0; b <= 0xFF; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    const char32_t pc = singleByteGlyph(byte);
    EXPECT_EQ(terminalColumns(pc, narrow), 1) << b;
    EXPECT_EQ(singleCellGlyph(byte, narrow), pc) << b;
    EXPECT_EQ(terminalColumns(singleCellGlyph(byte, wide), wide), 1) << b;
    const bool needed = terminalColumns(pc, wide) == 2;
    EXPECT_EQ(singleCellGlyph(byte, wide) != pc, needed) << b;
  }
}

TEST(DisplayGlyphs, LoneLeadByteWideStandIn) {
  // A lone A2 (CP437 ó, ambiguous) in a CJK terminal is shown as o.
  EXPECT_EQ(rowText(rowWith("\xA2 "), wide), "o" + std::string(79, ' '));
  EXPECT_EQ(rowText(rowWith("\xA2 "), narrow), "ó" + std::string(79, ' '));
}

// --- Widths. ---

TEST(DisplayWidths, TerminalColumns) {
  struct {
    char32_t glyph;
    int narrowColumns;
    int wideColumns;
  } const cases[] = {
      {U'a', 1, 1},      {U' ', 1, 1},      {U'\u00A0', 1, 1}, {U'ñ', 1, 1},      {U'ó', 1, 2},
      {U'─', 1, 2},      {U'░', 1, 1},      {U'▒', 1, 2},      {U'☺', 1, 1},      {U'中', 2, 2},
      {U'金', 2, 2},     {U'〓', 2, 2},     {U'\u3000', 2, 2}, {U'，', 2, 2},     {U'\uFFE8', 1, 1},
      {U'\uFFED', 1, 1}, {U'¯', 1, 1},      {U'╴', 1, 1},      {U'\U0001F600', 2, 2},
      {U'\U00020000', 2, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(terminalColumns(c.glyph, narrow), c.narrowColumns) << std::hex << uint32_t(c.glyph);
    EXPECT_EQ(terminalColumns(c.glyph, wide), c.wideColumns) << std::hex << uint32_t(c.glyph);
  }
}

// A text's columns are its characters', each read once; a stray byte is one character.
TEST(DisplayWidths, ATextsColumnsAreItsCharactersSummed) {
  // ┌─┐ 對 adds up to 3 + 1 + 2 = 6 columns in the narrow form and 6 + 1 + 2 = 9 in the wide. A
  // literal is split before "a" because a is a hex digit and would join the escape.
  const struct {
    std::string_view text;
    int narrowColumns;
    int wideColumns;
  } cases[] = {
      {"", 0, 0},
      {"ab c", 4, 4},
      {"中文", 4, 4},
      {"┌─┐ 對", 6, 9},
      {"\xFF", 1, 2},                  // read as U+FFFD, an ambiguous character
      {"\xE4\xB8", 2, 4},             // cut off: two stray bytes
      {"\xE4\xB8\xAD" "a\x80", 4, 5},  // 中, a, and a continuation byte on its own
  };
  for (const auto& c : cases) {
    EXPECT_EQ(textColumns(c.text, narrow), c.narrowColumns) << ::testing::PrintToString(std::string(c.text));
    EXPECT_EQ(textColumns(c.text, wide), c.wideColumns) << ::testing::PrintToString(std::string(c.text));
  }
}

TEST(DisplayWidths, EveryPairCoversTwoColumnsInBothForms) {
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      // The trail loop runs across the gap between the two ranges, so 7F to A0 is passed over.
      // That leaves 63 + 94 = 157 trail bytes for each lead byte.
      if (!big5::isTrailByte(static_cast<std::uint8_t>(trail))) continue;
      const char two[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      const Bytes row = rowWith(std::string_view(two, 2));
      for (AmbiguousWidth w : {narrow, wide}) {
        const Unit u = layoutRow(row, w)[0];
        ASSERT_EQ(u.cells, 2);
        // A filler of 0 means there is none and adds nothing. The two columns are either a
        // two-column glyph alone or a one-column glyph with a one-column filler.
        const int columns = terminalColumns(u.glyph, w) + (u.filler ? terminalColumns(u.filler, w) : 0);
        ASSERT_EQ(columns, 2) << std::hex << lead << " " << trail;
        ASSERT_NE(u.glyph, 0u);
      }
    }
  }
}

TEST(DisplayWidths, RandomRowsAreExactly80Columns) {
  // The fixed seed repeats the same rows on each run with a given standard library, so the row
  // number in a failure message is enough to find the row again.
  std::mt19937 rng(1990);
  std::uniform_int_distribution<int> anyByte(0, 255);
  std::uniform_int_distribution<int> kind(0, 3);
  for (int n = 0; n < 3000; ++n) {
    Bytes row;
    for (auto& b : row) {
      // Mostly Big5-looking bytes, so pairs, lone halves and ASCII trails all occur.
      const int k = kind(rng);
      // The four kinds are any byte, A1 to FE (94 values), 40 to 7E (63 values), and A1 or A2. The
      // last is the lead byte of the chart strokes, so ambiguous pairs and their fillers turn up
      // often.
      b = static_cast<std::uint8_t>(k == 0 ? anyByte(rng) : k == 1 ? 0xA1 + anyByte(rng) % 0x5E
                                            : k == 2 ? 0x40 + anyByte(rng) % 0x3F : 0xA1 + anyByte(rng) % 2);
    }
    for (AmbiguousWidth w : {narrow, wide}) {
      ASSERT_EQ(textColumns(rowText(row, w), w), 80) << n;
      int cells = 0;
      // The layout's cells are summed as well as the text's columns: a unit could claim the wrong
      // number of cells while its glyph and filler still printed at the right width.
      for (const Unit& u : layoutRow(row, w)) cells += u.cells;
      ASSERT_EQ(cells, 80);
    }
  }
}

// --- Whole screens. ---

TEST(DisplayScreen, ScreenTextIs25LinesOfTheNarrowForm) {
  console::Screen screen;
  screen.clear();
  // The expected text has these bytes at the start of row 1, so the test relies on clear leaving
  // the cursor there.
  screen.writeBytes("\xA2\x7A\xA2\x77\xA2\x7B");
  screen.setCursor(25, 1);
  screen.writeBytes("\xB9\xEF");
  const std::string text = screenText(screen, narrow);
  std::string expected = encodeUtf8(U"┌───┐ ") + std::string(74, ' ') + "\n";
  // Rows 2 to 24 are blank. Each line ends in a newline, the 25th too, and keeps its trailing
  // spaces.
  for (int row = 2; row <= 24; ++row) expected += std::string(80, ' ') + "\n";
  expected += encodeUtf8(U"對") + std::string(78, ' ') + "\n";
  EXPECT_EQ(text, expected);
  // Without fillers the three pairs are three characters of two columns each, still six columns.
  EXPECT_EQ(screenText(screen, wide).substr(0, encodeUtf8(U"┌─┐").size()), encodeUtf8(U"┌─┐"));
}

}  // namespace
}  // namespace polity::display
