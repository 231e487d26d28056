// SPDX-License-Identifier: MIT
#pragma once
// Keeps what the terminal shows and writes only what changed: the grid is compared
// unit by unit (a Big5 pair or a single byte, as the display pairs the row), and each
// run of changed units starts with the shortest cursor move that gets there. Blank
// runs are erased where that is shorter than writing spaces, and rows that moved up or
// down together are scrolled into place first where that is shorter.

#include <optional>
#include <string>

#include "display/display.h"
#include "host/terminal/output/colours.h"
#include "host/terminal/output/frame.h"

namespace polity::terminal {

class FrameRenderer {
 public:
  FrameRenderer(display::AmbiguousWidth width, Colours colours) : width_(width), colours_(colours) {}

  // Appends the bytes that turn what the terminal shows into `frame`.
  void render(const Frame& frame, std::string& out);
  // The terminal no longer shows what was sent (resumed, resized, notice shown):
  // the next render clears it and draws everything.
  void forget();
  // Appends what hands the terminal back to the shell: its own colours, the cursor
  // shown at `at`.
  void appendRelease(Position at, std::string& out);

  // The sequence that sets the colours of the game's cells.
  std::string_view colourSetting() const;

 private:
  void drawChanges(const Frame& frame, std::string& out);
  void setCursorVisible(bool visible, std::string& out);

  display::AmbiguousWidth width_;
  Colours colours_;
  std::optional<Cells> shown_;      // empty: the terminal's content is not known
  std::optional<Position> cursor_;  // empty: not known, or waiting to wrap after column 80
  std::optional<bool> cursorVisible_;
};

}  // namespace polity::terminal
