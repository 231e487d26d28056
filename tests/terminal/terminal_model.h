#pragma once
// A terminal in memory (libvterm): bytes in, cells, cursor and colours out. What a
// user of a UTF-8 terminal whose ambiguous characters are narrow would see.

#include <functional>
#include <string>
#include <string_view>

#include <vterm.h>

namespace polity::testing {

struct CellView {
  char32_t glyph = 0;  // 0 for the right half of a two-column character
  int width = 1;
  bool gameColours = false;     // light grey (palette 7) on black (palette 0)
  bool terminalColours = false;  // the terminal's own default colours
};

class TerminalModel {
 public:
  TerminalModel(int rows, int columns);
  ~TerminalModel();
  TerminalModel(const TerminalModel&) = delete;
  TerminalModel& operator=(const TerminalModel&) = delete;

  void feed(std::string_view bytes);
  void resize(int rows, int columns);
  // Called with what the terminal answers (cursor position reports and the like).
  void onAnswer(std::function<void(std::string_view)> answer) { answer_ = std::move(answer); }

  // 1-based coordinates throughout.
  CellView cell(int row, int column) const;
  // The row's characters as UTF-8: a blank cell is a space, the right half of a
  // two-column character adds nothing. `columns` cells from column 1.
  std::string rowText(int row, int columns) const;
  int cursorRow() const;
  int cursorColumn() const;
  bool cursorVisible() const { return cursorVisible_; }
  int bells() const { return bells_; }

 private:
  static void output(const char* bytes, size_t length, void* self);
  static int setTermProp(VTermProp prop, VTermValue* value, void* self);
  static int bell(void* self);

  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  std::function<void(std::string_view)> answer_;
  bool cursorVisible_ = true;
  int bells_ = 0;
};

// UTF-8 of one code point.
std::string utf8(char32_t c);

}  // namespace polity::testing
