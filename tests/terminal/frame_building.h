// SPDX-License-Identifier: MIT
#pragma once
// Frames for the renderer's tests: a blank grid, and text put into it at a position.

#include <string_view>

#include "host/terminal/output/frame.h"

namespace polity::testing {

terminal::Frame blankFrame();
// Bytes as they are, from (row, column) on.
void put(terminal::Frame& frame, int row, int column, std::string_view bytes);
// UTF-8 text, converted to Big5 first.
void putText(terminal::Frame& frame, int row, int column, std::string_view utf8);

}  // namespace polity::testing
