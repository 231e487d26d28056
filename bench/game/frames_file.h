// SPDX-License-Identifier: MIT
#pragma once
// The frames of a recorded game as a file, for the replay programs: the same frames,
// grouped by key wait, drawn by our renderer and by ncurses.

#include <string>
#include <vector>

#include "host/terminal/output/frame.h"

namespace polity::bench {

using Screens = std::vector<std::vector<terminal::Frame>>;

void writeFrames(const std::string& path, const Screens& screens);
// Throws std::runtime_error when the file is not one writeFrames made.
Screens readFrames(const std::string& path);

}  // namespace polity::bench
