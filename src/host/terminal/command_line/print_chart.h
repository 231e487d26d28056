// SPDX-License-Identifier: MIT
#pragma once
// polity --chart: one screen of the game printed with its English, for study away from
// the game; --chart=list names every screen.

#include <cstdio>
#include <string>
#include <string_view>

#include "display/display.h"

namespace polity::terminal {

struct ChartRequest {
  std::string_view name;  // a screen key, or "list"
  bool questions = false;  // a level's question chart rather than its answers
  display::AmbiguousWidth lines = display::AmbiguousWidth::narrow;
  int columns = 80;  // the English's width
};

// What --chart prints; empty when no screen has that name.
std::string chartText(const ChartRequest& request);

// The names --chart takes, as an error message lists them.
std::string knownChartNames();

// Writes the chart to `out`: `widthOption` (--width) or as the glossary's width is
// chosen; `wide`: --ambiguous-width=wide. Returns the exit status: 0, 1 on a failed
// write, 2 for a name that is none of the screens'.
int printChart(std::FILE* out, std::string_view name, bool questions, bool wide, int widthOption);

}  // namespace polity::terminal
