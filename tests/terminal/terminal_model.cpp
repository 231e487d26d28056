/*
 * Wraps libvterm as an in-memory terminal that tests feed with bytes and then question about cells
 * and cursor. Input runs through the parser at once, and during that call libvterm reports back
 * through static callbacks, which find their object through the `self` pointer. Cursor visibility
 * and bells are kept from those callbacks, while cells and cursor position are read from libvterm
 * when asked. Rows and columns count from 1 outside and from 0 inside libvterm.
 */
#include "terminal_model.h"

#include "display/display.h"

namespace polity::testing {

std::string utf8(char32_t c) {
  std::string out;
  display::appendUtf8(out, c);
  return out;
}

TerminalModel::TerminalModel(int rows, int columns) : vt_(vterm_new(rows, columns)) {
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &TerminalModel::output, this);
  screen_ = vterm_obtain_screen(vt_);
  callbacks_.settermprop = &TerminalModel::setTermProp;
  callbacks_.bell = &TerminalModel::bell;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  // The reset prepares the screen for use and comes after the callbacks are set, so the properties
  // it sets are reported to them.
  vterm_screen_reset(screen_, 1);
}

TerminalModel::~TerminalModel() { vterm_free(vt_); }

void TerminalModel::feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

void TerminalModel::resize(int rows, int columns) { vterm_set_size(vt_, rows, columns); }

void TerminalModel::output(const char* bytes, size_t length, void* self) {
  auto* model = static_cast<TerminalModel*>(self);
  if (model->answer_) model->answer_(std::string_view(bytes, length));
}

int TerminalModel::setTermProp(VTermProp prop, VTermValue* value, void* self) {
  if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<TerminalModel*>(self)->cursorVisible_ = value->boolean;
  // 1 tells libvterm that the property was handled.
  return 1;
}

int TerminalModel::bell(void* self) {
  ++static_cast<TerminalModel*>(self)->bells_;
  return 1;
}

CellView TerminalModel::cell(int row, int column) const {
  VTermScreenCell c{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
  CellView view;
  // The right half of a wide character reads as (uint32_t)-1 in libvterm.
  view.glyph = c.chars[0] == static_cast<uint32_t>(-1) ? 0 : (c.chars[0] == 0 ? U' ' : c.chars[0]);
  view.width = c.width;
  // A default colour can also carry a palette index, so the index alone does not prove that the
  // colour was set explicitly.
  view.gameColours = VTERM_COLOR_IS_INDEXED(&c.fg) && c.fg.indexed.idx == 7 && !VTERM_COLOR_IS_DEFAULT_FG(&c.fg) &&
                     VTERM_COLOR_IS_INDEXED(&c.bg) && c.bg.indexed.idx == 0 && !VTERM_COLOR_IS_DEFAULT_BG(&c.bg);
  view.terminalColours = VTERM_COLOR_IS_DEFAULT_FG(&c.fg) && VTERM_COLOR_IS_DEFAULT_BG(&c.bg);
  return view;
}

// `columns` counts cells, not characters: 20 cells holding two wide characters give 18 characters.
std::string TerminalModel::rowText(int row, int columns) const {
  std::string text;
  for (int column = 1; column <= columns; ++column) {
    const CellView c = cell(row, column);
    if (c.glyph != 0) text += utf8(c.glyph);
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
