// SPDX-License-Identifier: MIT
#pragma once
// The loop shared by the two replay programs: the frames of a recorded game drawn
// screen by screen, one key read from the terminal between screens, as the game waits
// for a key. Only the drawing is timed, and it runs inside polity_bench_draw and
// polity_bench_finish so that callgrind can count just those (--toggle-collect).

#include <cstddef>

#include "game/frames_file.h"

namespace polity::bench {

class Drawer {
 public:
  virtual ~Drawer() = default;
  // Untimed: whatever the drawer wants to have ready before the first frame.
  virtual void prepare(const Screens& screens) = 0;
  virtual void draw(std::size_t screen, std::size_t frame) = 0;
  // After the last frame: the terminal handed back.
  virtual void finish() = 0;
};

// argv: frames file, report file (the CPU time spent drawing is written there).
int runReplay(int argc, char** argv, Drawer& drawer);

}  // namespace polity::bench
