// SPDX-License-Identifier: MIT
#include "support/terminal_model.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "utf8/utf8.h"

namespace polity::testing {

namespace {

constexpr char32_t firstStandIn = 0xAC00;  // HANGUL SYLLABLE GA, two columns in libvterm
constexpr char32_t lastStandIn = 0xD7A3;

int checkedRows(int rows) {
  if (rows > TerminalModel::mostRows) throw std::invalid_argument("terminal model: too many rows");
  return rows;
}

bool ambiguous(char32_t c) {
  return display::terminalColumns(c, display::AmbiguousWidth::wide) == 2 &&
         display::terminalColumns(c, display::AmbiguousWidth::narrow) == 1;
}

}  // namespace

TerminalModel::TerminalModel(int rows, int columns, display::AmbiguousWidth width)
    : vt_(vterm_new(checkedRows(rows), columns)), width_(width) {
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &TerminalModel::output, this);
  screen_ = vterm_obtain_screen(vt_);
  callbacks_.settermprop = &TerminalModel::setTermProp;
  callbacks_.bell = &TerminalModel::bell;
  callbacks_.damage = &TerminalModel::damage;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  reset();
}

TerminalModel::~TerminalModel() { vterm_free(vt_); }

void TerminalModel::reset() {
  vterm_screen_reset(screen_, 1);
  cursorVisible_ = true;
  pending_.clear();
  int rows = 0;
  int columns = 0;
  vterm_get_size(vt_, &rows, &columns);
  changedTo_.fill(columns);  // every cell may have changed
}

namespace {

// The bytes at the end that begin a UTF-8 sequence they do not complete.
std::size_t incompleteTail(std::string_view bytes) {
  for (std::size_t back = 1; back <= std::min<std::size_t>(4, bytes.size()); ++back) {
    const auto b = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((b & 0xC0) == 0x80) continue;  // a continuation byte: its lead is further back
    return static_cast<std::size_t>(utf8::sequenceLength(b)) > back ? back : 0;
  }
  return 0;
}

}  // namespace

std::string TerminalModel::withStandIns(std::string_view bytes) {
  std::string out;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t start = at;
    const auto c = utf8::nextCodePoint(bytes, at);
    if (!c) {  // a byte that starts no whole sequence: passed on as it is
      out += bytes[at++];
      continue;
    }
    if (at - start == 1 || !ambiguous(*c)) {
      out += bytes.substr(start, at - start);
      continue;
    }
    auto [it, added] = standInFor_.try_emplace(*c, firstStandIn + static_cast<char32_t>(standInFor_.size()));
    if (added) {
      if (it->second > lastStandIn) throw std::logic_error("terminal model: out of stand-ins");
      glyphOf_.push_back(*c);
    }
    utf8::appendUtf8(out, it->second);
  }
  return out;
}

// libvterm shows a UTF-8 sequence split between two writes as U+FFFD, while a terminal
// waits for the rest: a pty read can end inside a character, so the model waits too.
void TerminalModel::feed(std::string_view bytes) {
  std::string whole = pending_ + std::string(bytes);
  const std::size_t tail = incompleteTail(whole);
  pending_ = whole.substr(whole.size() - tail);
  whole.resize(whole.size() - tail);
  if (width_ == display::AmbiguousWidth::wide) whole = withStandIns(whole);
  vterm_input_write(vt_, whole.data(), whole.size());
}

void TerminalModel::resize(int rows, int columns) {
  vterm_set_size(vt_, checkedRows(rows), columns);
}

void TerminalModel::output(const char* bytes, size_t length, void* self) {
  auto* model = static_cast<TerminalModel*>(self);
  if (model->answer_) model->answer_(std::string_view(bytes, length));
}

int TerminalModel::setTermProp(VTermProp prop, VTermValue* value, void* self) {
  if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<TerminalModel*>(self)->cursorVisible_ = value->boolean;
  return 1;
}

int TerminalModel::bell(void* self) {
  ++static_cast<TerminalModel*>(self)->bells_;
  return 1;
}

// Without a moverect callback libvterm reports a scroll as damage too.
int TerminalModel::damage(VTermRect rect, void* self) {
  auto& ends = static_cast<TerminalModel*>(self)->changedTo_;
  for (int r = std::max(rect.start_row, 0); r < rect.end_row && r < mostRows; ++r) {
    auto& end = ends[static_cast<std::size_t>(r)];
    end = std::max(end, rect.end_col);
  }
  return 1;
}

std::array<int, TerminalModel::mostRows> TerminalModel::takeChanges() {
  return std::exchange(changedTo_, {});
}

CellView TerminalModel::cell(int row, int column) const {
  VTermScreenCell c{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
  CellView view;
  // The right half of a wide character reads as (uint32_t)-1 in libvterm.
  view.glyph = c.chars[0] == static_cast<uint32_t>(-1) ? 0 : (c.chars[0] == 0 ? U' ' : c.chars[0]);
  if (view.glyph >= firstStandIn && view.glyph - firstStandIn < glyphOf_.size()) {
    view.glyph = glyphOf_[view.glyph - firstStandIn];
  }
  view.width = c.width;
  view.gameColours = VTERM_COLOR_IS_INDEXED(&c.fg) && c.fg.indexed.idx == 7 && !VTERM_COLOR_IS_DEFAULT_FG(&c.fg) &&
                     VTERM_COLOR_IS_INDEXED(&c.bg) && c.bg.indexed.idx == 0 && !VTERM_COLOR_IS_DEFAULT_BG(&c.bg);
  view.terminalColours = VTERM_COLOR_IS_DEFAULT_FG(&c.fg) && VTERM_COLOR_IS_DEFAULT_BG(&c.bg);
  return view;
}

std::string TerminalModel::rowText(int row, int columns) const {
  std::string text;
  for (int column = 1; column <= columns; ++column) {
    const CellView c = cell(row, column);
    if (c.glyph != 0) utf8::appendUtf8(text, c.glyph);
  }
  return text;
}

int TerminalModel::cursorRow() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

int TerminalModel::cursorColumn() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

}  // namespace polity::testing
