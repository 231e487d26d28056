// SPDX-License-Identifier: MIT
// The sequences as bytes (defaults left out), and as a terminal takes them.

#include "host/terminal/output/vt.h"

#include <gtest/gtest.h>

#include <string>

#include "support/terminal_model.h"

namespace polity::terminal {
namespace {

struct Built {
  std::string bytes;
  std::string expected;
};

TEST(ControlSequences, BuiltWithTheirDefaultsLeftOut) {
  for (const Built& c : {
           Built{vt::csi(1, vt::CsiFinal::cursorForward), "\x1b[C"},
           Built{vt::csi(12, vt::CsiFinal::cursorRow), "\x1b[12d"},
           Built{vt::cup(1, 1), "\x1b[H"},
           Built{std::string(vt::home), "\x1b[H"},  // sent with every fresh frame: no default spelled
           Built{vt::cup(7, 1), "\x1b[7H"},
           Built{vt::cup(1, 9), "\x1b[1;9H"},
           Built{vt::cup(25, 80), "\x1b[25;80H"},
           Built{vt::decstbm(1, 25), "\x1b[1;25r"},
           Built{vt::decstbm(3, 17), "\x1b[3;17r"},
           Built{vt::resizeWindow(25, 100), "\x1b[8;25;100t"},
           Built{std::string(vt::joined<vt::cancel, vt::resetColours, vt::showCursor>().view()), "\x18\x1b[0m\x1b[?25h"},
       }) {
    EXPECT_EQ(c.bytes, c.expected);
  }
}

TEST(ControlSequences, PlaceTheCursorWhereTheyName) {
  struct Place {
    int row, column;
  };
  for (const Place p : {Place{1, 1}, Place{1, 80}, Place{9, 1}, Place{25, 80}, Place{13, 41}}) {
    testing::TerminalModel terminal(25, 80);
    terminal.feed("\x1b[5;5H");
    terminal.feed(vt::cup(p.row, p.column));
    EXPECT_EQ(terminal.cursorRow(), p.row) << p.row << ';' << p.column;
    EXPECT_EQ(terminal.cursorColumn(), p.column) << p.row << ';' << p.column;
  }
  // A scroll region homes the cursor; the whole-screen form puts every row back in it.
  testing::TerminalModel terminal(25, 80);
  terminal.feed("\x1b[5;5H" + vt::decstbm(3, 10));
  EXPECT_EQ(terminal.cursorRow(), 1);
  terminal.feed(std::string(vt::wholeScrollRegion) + vt::cup(25, 1) + "\n");
  EXPECT_EQ(terminal.cursorRow(), 25) << "row 25 is the region's last";
}

}  // namespace
}  // namespace polity::terminal
