// SPDX-License-Identifier: MIT
// The PC's glyphs for single bytes (code page 437), and the one-column stand-ins used
// when a CJK-configured terminal would draw such a glyph two columns wide.

#include <array>
#include <string_view>

#include "display/display.h"

namespace polity::display {
namespace {

// Code page 437 as the PC's display shows it, 16 bytes a line. Byte 0 is a space here
// (the grid's blank); 32-126 are ASCII; 127 is the house ⌂; FF is the no-break space.
constexpr std::u32string_view cp437Glyphs =
    U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼"   // 00
    U"►◄↕‼¶§▬↨↑↓→←∟↔▲▼"   // 10
    U" !\"#$%&'()*+,-./"  // 20
    U"0123456789:;<=>?"   // 30
    U"@ABCDEFGHIJKLMNO"   // 40
    U"PQRSTUVWXYZ[\\]^_"  // 50
    U"`abcdefghijklmno"   // 60
    U"pqrstuvwxyz{|}~⌂"   // 70
    U"ÇüéâäàåçêëèïîìÄÅ"   // 80
    U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"   // 90
    U"áíóúñÑªº¿⌐¬½¼¡«»"   // A0
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"   // B0
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"   // C0
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"   // D0
    U"αßΓπΣσµτΦΘΩδ∞φε∩"   // E0
    U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";  // F0
static_assert(cp437Glyphs.size() == 256);

// Wide form only: every glyph of the table above that is East Asian Width "A" (a CJK
// terminal gives it two columns) and the one-column glyph shown instead. Halfwidth forms
// U+FFE8-U+FFEE where one exists (￨ ￩ ￪ ￫ ￬ ￭ ￮), otherwise an ASCII look-alike.
// The tests check that this list covers exactly the glyphs that need it.
struct StandIn {
  char32_t glyph;
  char32_t shown;
};
constexpr StandIn wideStandIns[] = {
    // 00-1F
    {U'♥', U'*'}, {U'♣', U'*'}, {U'♠', U'*'}, {U'•', U'*'}, {U'○', U'\uFFEE'},
    {U'♂', U'm'}, {U'♀', U'f'}, {U'♪', U'J'}, {U'↕', U'|'}, {U'¶', U'P'},
    {U'§', U'S'}, {U'↑', U'\uFFEA'}, {U'↓', U'\uFFEC'}, {U'→', U'\uFFEB'},
    {U'←', U'\uFFE9'}, {U'∟', U'L'}, {U'↔', U'-'}, {U'▲', U'^'}, {U'▼', U'v'},
    // 80-AF: accented letters lose the accent
    {U'ü', U'u'}, {U'é', U'e'}, {U'à', U'a'}, {U'ê', U'e'}, {U'è', U'e'},
    {U'ì', U'i'}, {U'æ', U'a'}, {U'Æ', U'A'}, {U'ò', U'o'}, {U'ù', U'u'},
    {U'á', U'a'}, {U'í', U'i'}, {U'ó', U'o'}, {U'ú', U'u'}, {U'ª', U'a'},
    {U'º', U'o'}, {U'¿', U'?'}, {U'½', U'%'}, {U'¼', U'%'}, {U'¡', U'!'},
    // B0-DF: shades and blocks, box drawing (lines - = |, every joint +)
    {U'▒', U'#'}, {U'▓', U'#'}, {U'│', U'\uFFE8'}, {U'║', U'|'}, {U'─', U'-'},
    {U'═', U'='}, {U'┤', U'+'}, {U'╡', U'+'}, {U'╢', U'+'}, {U'╖', U'+'},
    {U'╕', U'+'}, {U'╣', U'+'}, {U'╗', U'+'}, {U'╝', U'+'}, {U'╜', U'+'},
    {U'╛', U'+'}, {U'┐', U'+'}, {U'└', U'+'}, {U'┴', U'+'}, {U'┬', U'+'},
    {U'├', U'+'}, {U'┼', U'+'}, {U'╞', U'+'}, {U'╟', U'+'}, {U'╚', U'+'},
    {U'╔', U'+'}, {U'╩', U'+'}, {U'╦', U'+'}, {U'╠', U'+'}, {U'╬', U'+'},
    {U'╧', U'+'}, {U'╨', U'+'}, {U'╤', U'+'}, {U'╥', U'+'}, {U'╙', U'+'},
    {U'╘', U'+'}, {U'╒', U'+'}, {U'╓', U'+'}, {U'╫', U'+'}, {U'╪', U'+'},
    {U'┘', U'+'}, {U'┌', U'+'}, {U'█', U'#'}, {U'▄', U'_'}, {U'▌', U'['},
    {U'▀', U'"'},
    // E0-FE: Greek and mathematics
    {U'α', U'a'}, {U'ß', U'B'}, {U'Γ', U'r'}, {U'π', U'n'}, {U'Σ', U'E'},
    {U'σ', U'o'}, {U'τ', U't'}, {U'Φ', U'O'}, {U'Θ', U'0'}, {U'Ω', U'O'},
    {U'δ', U'd'}, {U'∞', U'8'}, {U'φ', U'o'}, {U'ε', U'e'}, {U'∩', U'n'},
    {U'≡', U'='}, {U'±', U'+'}, {U'≥', U'>'}, {U'≤', U'<'}, {U'÷', U'/'},
    {U'≈', U'~'}, {U'°', U'o'}, {U'·', U'.'}, {U'√', U'v'}, {U'ⁿ', U'n'},
    {U'²', U'2'}, {U'■', U'\uFFED'},
};

struct WideSingles {
  std::array<char32_t, 256> glyph{};
};

constexpr WideSingles makeWideSingles() {
  WideSingles w;
  for (std::size_t b = 0; b < 256; ++b) {
    w.glyph[b] = cp437Glyphs[b];
    for (const StandIn& s : wideStandIns) {
      if (s.glyph == cp437Glyphs[b]) w.glyph[b] = s.shown;
    }
  }
  return w;
}
constexpr WideSingles wideSingles = makeWideSingles();

}  // namespace

char32_t singleByteGlyph(std::uint8_t byte) { return cp437Glyphs[byte]; }

char32_t singleCellGlyph(std::uint8_t byte, AmbiguousWidth width) {
  return width == AmbiguousWidth::wide ? wideSingles.glyph[byte] : cp437Glyphs[byte];
}

}  // namespace polity::display
