#pragma once
// libvterm as the terminal that shows the renderer's output. libvterm draws East Asian
// ambiguous characters one column wide; for a terminal that draws them two wide, each
// such character is handed to libvterm as a stand-in it draws two wide (a Hangul
// syllable, which neither Big5 nor code page 437 holds) and mapped back when read.

#include <map>
#include <string>
#include <string_view>

#include <vterm.h>

#include "display/display.h"

namespace polity::fuzz {

struct ShownCell {
  char32_t glyph = 0;  // 0 for the right half of a two-column character
  int width = 1;
  bool gameColours = false;
  bool terminalColours = false;
};

class VtermScreen {
 public:
  VtermScreen(int rows, int columns, display::AmbiguousWidth width);
  ~VtermScreen();
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  void feed(std::string_view bytes);
  ShownCell cell(int row, int column) const;  // 1-based
  int cursorRow() const;
  int cursorColumn() const;
  bool cursorVisible() const { return cursorVisible_; }

  // Columns libvterm itself gives a character.
  static int libvtermColumns(char32_t c);

 private:
  static int setTermProp(VTermProp prop, VTermValue* value, void* self);
  std::string widen(std::string_view bytes);

  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  display::AmbiguousWidth width_;
  bool cursorVisible_ = true;
  std::string pending_;  // an incomplete UTF-8 sequence at the end of the last feed
  std::map<char32_t, char32_t> standInFor_, glyphOf_;
};

}  // namespace polity::fuzz
