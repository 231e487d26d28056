// SPDX-License-Identifier: MIT
#pragma once
// A terminal in memory (libvterm): bytes in, cells, cursor and colours out, in either
// ambiguous-width form. libvterm draws East Asian ambiguous characters (─ │ ┌ ← α ...)
// one column wide; for a terminal set up for CJK, which draws them two wide, each is
// handed to libvterm as a stand-in it draws two wide (a Hangul syllable, which neither
// Big5 nor code page 437 holds) and read back as itself.

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <vterm.h>

#include "display/display.h"

namespace polity::testing {

struct CellView {
  char32_t glyph = 0;  // 0 for the right half of a two-column character
  int width = 1;
  bool gameColours = false;      // light grey (palette 7) on black (palette 0)
  bool terminalColours = false;  // the terminal's own default colours
};

class TerminalModel {
 public:
  static constexpr int mostRows = 64;

  TerminalModel(int rows, int columns, display::AmbiguousWidth width = display::AmbiguousWidth::narrow);
  ~TerminalModel();
  TerminalModel(const TerminalModel&) = delete;
  TerminalModel& operator=(const TerminalModel&) = delete;

  void feed(std::string_view bytes);
  void resize(int rows, int columns);
  // As a terminal just opened: blank, cursor home and shown, default colours.
  void reset();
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

  // For each row (index row - 1), one past the rightmost column changed since the last
  // call, 0 if none: a checker that saw a row right need read it again only when it
  // changed here or in what it expects, and only as far as it changed.
  std::array<int, mostRows> takeChanges();

 private:
  static void output(const char* bytes, size_t length, void* self);
  static int setTermProp(VTermProp prop, VTermValue* value, void* self);
  static int bell(void* self);
  static int damage(VTermRect rect, void* self);
  std::string withStandIns(std::string_view bytes);

  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  display::AmbiguousWidth width_;
  std::function<void(std::string_view)> answer_;
  bool cursorVisible_ = true;
  int bells_ = 0;
  std::array<int, mostRows> changedTo_{};
  std::string pending_;  // an incomplete UTF-8 sequence at the end of the last feed
  std::map<char32_t, char32_t> standInFor_;
  std::vector<char32_t> glyphOf_;  // by stand-in, from the first: they are handed out in order
};

}  // namespace polity::testing
