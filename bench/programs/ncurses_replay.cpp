// SPDX-License-Identifier: MIT
// The recorded frames drawn by ncursesw: every frame written whole into stdscr (the
// narrow form, as the terminal host sends it), then one refresh, so ncurses does its
// own diff and cursor optimisation. Light grey on black as a colour pair, the same
// colours the game uses. nonl() lets it move with line feeds; typeahead(-1) keeps it
// from breaking off an update for the next key, which the driver sends only after the
// screen is shown anyway. Everything else is ncurses's default.

#include <clocale>
#include <string>
#include <vector>

#include "display/display.h"
#include "replay_loop.h"

// Last: its macros (clear, move, scroll...) would rename the project's members.
#include <curses.h>

namespace {

using namespace polity;

struct PreparedFrame {
  std::vector<std::wstring> rows;
  terminal::Position cursor;
  bool cursorVisible;
};

std::wstring wideRow(console::Row bytes) {
  std::wstring text;
  for (const auto& unit : display::layoutRow(bytes, display::AmbiguousWidth::narrow)) {
    text += static_cast<wchar_t>(unit.glyph);
    if (unit.filler != 0) text += static_cast<wchar_t>(unit.filler);
  }
  return text;
}

class NcursesDrawer final : public bench::Drawer {
 public:
  void prepare(const bench::Screens& screens) override {
    for (const auto& screen : screens) {
      auto& prepared = frames_.emplace_back();
      for (const auto& frame : screen) {
        PreparedFrame p{{}, frame.cursor, frame.cursorVisible};
        for (int r = 1; r <= console::screenRows; ++r) p.rows.push_back(wideRow(frame.row(r)));
        prepared.push_back(std::move(p));
      }
    }
    std::setlocale(LC_ALL, "");
    initscr();
    raw();
    noecho();
    nonl();
    typeahead(-1);
    start_color();
    init_pair(1, COLOR_WHITE, COLOR_BLACK);
    bkgdset(COLOR_PAIR(1));
    attrset(COLOR_PAIR(1));
  }
  void draw(std::size_t screen, std::size_t frame) override {
    const PreparedFrame& f = frames_[screen][frame];
    if (!f.cursorVisible) curs_set(0);
    for (int r = 0; r < console::screenRows; ++r) {
      const auto& row = f.rows[static_cast<std::size_t>(r)];
      mvaddnwstr(r, 0, row.c_str(), static_cast<int>(row.size()));
    }
    if (f.cursorVisible) move(f.cursor.row - 1, f.cursor.column - 1);
    refresh();
    if (f.cursorVisible) curs_set(1);
  }
  void finish() override { endwin(); }

 private:
  std::vector<std::vector<PreparedFrame>> frames_;
};

}  // namespace

int main(int argc, char** argv) {
  NcursesDrawer drawer;
  return bench::runReplay(argc, argv, drawer);
}
