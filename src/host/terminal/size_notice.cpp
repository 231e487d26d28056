// SPDX-License-Identifier: MIT
#include "host/terminal/size_notice.h"

#include <algorithm>

namespace polity::terminal {

namespace {

// Columns come first in the text, though the struct holds rows first.
std::string spaced(TerminalSize size) { return std::to_string(size.columns) + " x " + std::to_string(size.rows); }
std::string tight(TerminalSize size) { return std::to_string(size.columns) + "x" + std::to_string(size.rows); }

// A height of zero or less counts as one row, so a one-line wording can still fit. Width is
// compared in bytes, which equals columns because the wordings are plain ASCII.
bool fits(const std::vector<std::string>& lines, TerminalSize has) {
  return static_cast<int>(lines.size()) <= std::max(has.rows, 1) &&
         std::all_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return static_cast<int>(line.size()) <= has.columns; });
}

}  // namespace

std::vector<std::string> sizeNotice(TerminalSize needed, TerminalSize has) {
  const std::string sentence =
      "This game needs a terminal of " + spaced(needed) + "; this one is " + spaced(has) + ".";
  // The fullest first; the last is the shortest there is.
  const std::vector<std::vector<std::string>> wordings = {
      {sentence, "Make the window larger to play."},
      {sentence},
      {"This game needs " + spaced(needed) + ";", "this terminal is " + spaced(has) + ".", "Make the window larger."},
      {"Needs " + spaced(needed) + ";", "this is " + spaced(has) + "."},
      {"Need " + tight(needed) + ", is " + tight(has)},
  };
  // The first fit wins, so the order above decides. With 80 x 25 needed and 40 x 10 present, the
  // 59-character sentence rules out two wordings and the three-line one, 25 wide at most, is
  // taken.
  for (const auto& lines : wordings) {
    if (fits(lines, has)) return lines;
  }
  // Getting here means even the one-line wording is too wide, so the resize only ever shortens it.
  // Zero or negative columns give one empty line.
  std::string last = wordings.back().front();
  last.resize(static_cast<std::size_t>(std::max(has.columns, 0)));
  return {last};
}

}  // namespace polity::terminal
