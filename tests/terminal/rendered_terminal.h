// SPDX-License-Identifier: MIT
#pragma once
// The frame renderer and the terminal in memory it draws on, in each setting (either
// ambiguous-width form, either colour setting), and what a shown frame must look like.

#include <string>

#include "host/terminal/output/frame_renderer.h"
#include "support/terminal_model.h"

namespace polity::testing {

struct Setting {
  display::AmbiguousWidth width;
  terminal::Colours colours;
};

inline constexpr Setting everySetting[] = {{display::AmbiguousWidth::narrow, terminal::Colours::game},
                                           {display::AmbiguousWidth::narrow, terminal::Colours::terminal},
                                           {display::AmbiguousWidth::wide, terminal::Colours::game},
                                           {display::AmbiguousWidth::wide, terminal::Colours::terminal}};

std::string describe(const Setting& setting);

class Drawn {
 public:
  // Larger than the grid, so that a scroll or an erase reaching past rows 1-25 or
  // columns 1-80 shows.
  static constexpr int rows = 30;
  static constexpr int columns = 100;

  explicit Drawn(Setting setting) : setting_(setting), renderer_(setting.width, setting.colours) {}

  // Renders `frame` and feeds the bytes to the terminal; returns the bytes.
  std::string draw(const terminal::Frame& frame);

  // Empty when the terminal shows `frame` as it must: every cell of the grid, blank
  // outside it, every cell in the setting's colours, the cursor shown or hidden and
  // where the frame has it. Otherwise what differs first.
  std::string mismatch(const terminal::Frame& frame) const;

 private:
  Setting setting_;
  terminal::FrameRenderer renderer_;
  TerminalModel terminal_{rows, columns, setting_.width};
};

}  // namespace polity::testing
