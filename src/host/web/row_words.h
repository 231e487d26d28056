// SPDX-License-Identifier: MIT
#pragma once
// A screen row as the page draws it (web/src/grid.js): two words per unit, the glyph with
// its cells above bit 21, then the narrow form's filler (0 for none).

#include <array>
#include <cstdint>
#include <string>

#include "console/screen_model.h"

namespace polity::web {

using RowWords = std::array<std::uint32_t, console::screenColumns * 2>;

// Fills `words` for row `row` (1-based) of `screen`; returns the number of units.
int rowWords(const console::Screen& screen, int row, RowWords& words);

// Appends every row of `screen` as JSON for the build's drawing of it (web/predraw.mjs):
// an array of the rows, each an array of its words.
void appendRowsJson(std::string& out, const console::Screen& screen);

}  // namespace polity::web
