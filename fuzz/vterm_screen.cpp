#include "vterm_screen.h"

#include <array>

namespace polity::fuzz {

namespace {
constexpr char32_t firstStandIn = 0xAC00;  // HANGUL SYLLABLE GA, two columns in libvterm

// Judges by the high bits of the first byte alone; whether the bytes after it are continuation
// bytes is not checked.
int sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;  // not a lead byte: passed on as it is
}

// Needs a sequence of one to four bytes. The shift leaves the payload bits of the lead: 1F for two
// bytes, 0F for three, 07 for four. E4 B8 AD gives 4, then 138, then 4E2D (hex).
char32_t decode(std::string_view s) {
  if (s.size() == 1) return static_cast<unsigned char>(s[0]);
  char32_t c = static_cast<unsigned char>(s[0]) & (0x7F >> s.size());
  for (std::size_t i = 1; i < s.size(); ++i) c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  return c;
}
}  // namespace

VtermScreen::VtermScreen(int rows, int columns, display::AmbiguousWidth width)
    : vt_(vterm_new(rows, columns)), width_(width) {
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  callbacks_.settermprop = &VtermScreen::setTermProp;
  // libvterm keeps the pointers to callbacks_ and to this object, so both must stay in place as
  // long as the terminal lives. Set before the reset, so that properties the reset reports arrive
  // here.
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  vterm_screen_reset(screen_, 1);
}

VtermScreen::~VtermScreen() { vterm_free(vt_); }

int VtermScreen::setTermProp(VTermProp prop, VTermValue* value, void* self) {
  if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<VtermScreen*>(self)->cursorVisible_ = value->boolean;
  return 1;
}

// Measured by printing the character at the start of an empty line and reading how far the cursor
// moved. Eight columns leave room, so the right edge cannot hold the cursor back. Results are kept
// for the life of the process, since each probe builds a terminal.
int VtermScreen::libvtermColumns(char32_t c) {
  static std::map<char32_t, int> known;
  if (const auto it = known.find(c); it != known.end()) return it->second;
  VTerm* probe = vterm_new(1, 8);
  vterm_set_utf8(probe, 1);
  VTermScreen* screen = vterm_obtain_screen(probe);
  vterm_screen_reset(screen, 1);
  std::string bytes;
  display::appendUtf8(bytes, c);
  vterm_input_write(probe, bytes.data(), bytes.size());
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(probe), &pos);
  vterm_free(probe);
  return known[c] = pos.col;
}

std::string VtermScreen::widen(std::string_view bytes) {
  std::string in = pending_ + std::string(bytes);
  pending_.clear();
  std::string out;
  std::size_t i = 0;
  while (i < in.size()) {
    const auto n = static_cast<std::size_t>(sequenceLength(static_cast<unsigned char>(in[i])));
    // A sequence cut off by the end of the feed waits for the next one: E4 B8 is held until AD
    // arrives.
    if (i + n > in.size()) {
      pending_ = in.substr(i);
      break;
    }
    const std::string_view sequence(in.data() + i, n);
    i += n;
    const char32_t c = decode(sequence);
    // Single bytes, control and escape bytes among them, pass unchanged, as do characters that are
    // not two wide on the terminal or that libvterm already draws two wide.
    if (n == 1 || display::terminalColumns(c, display::AmbiguousWidth::wide) != 2 || libvtermColumns(c) == 2) {
      out += sequence;
      continue;
    }
    auto [it, added] = standInFor_.try_emplace(c, firstStandIn + static_cast<char32_t>(standInFor_.size()));
    if (added) glyphOf_[it->second] = c;
    display::appendUtf8(out, it->second);
  }
  return out;
}

void VtermScreen::feed(std::string_view bytes) {
  const std::string shown = width_ == display::AmbiguousWidth::wide ? widen(bytes) : std::string(bytes);
  vterm_input_write(vt_, shown.data(), shown.size());
}

ShownCell VtermScreen::cell(int row, int column) const {
  VTermScreenCell c{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
  ShownCell view;
  // The right half of a wide character reads as (uint32_t)-1.
  view.glyph = c.chars[0] == static_cast<uint32_t>(-1) ? 0 : (c.chars[0] == 0 ? U' ' : c.chars[0]);
  if (const auto it = glyphOf_.find(view.glyph); it != glyphOf_.end()) view.glyph = it->second;
  view.width = c.width;
  // True only for colours 7 on 0 set explicitly; default colours do not count, even if they look
  // the same.
  view.gameColours = VTERM_COLOR_IS_INDEXED(&c.fg) && c.fg.indexed.idx == 7 && !VTERM_COLOR_IS_DEFAULT_FG(&c.fg) &&
                     VTERM_COLOR_IS_INDEXED(&c.bg) && c.bg.indexed.idx == 0 && !VTERM_COLOR_IS_DEFAULT_BG(&c.bg);
  view.terminalColours = VTERM_COLOR_IS_DEFAULT_FG(&c.fg) && VTERM_COLOR_IS_DEFAULT_BG(&c.bg);
  return view;
}

int VtermScreen::cursorRow() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

int VtermScreen::cursorColumn() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

}  // namespace polity::fuzz
