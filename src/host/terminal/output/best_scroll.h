// SPDX-License-Identifier: MIT
#pragma once
// Finds the scroll that best brings rows the terminal shows to where a new frame wants
// them, so that fewer rows need drawing.

#include <optional>
#include <string>

#include "host/terminal/output/frame.h"

namespace polity::terminal {

// Rows top..bottom move up by `by` rows (down when it is negative); the rows that
// come in are blank.
struct Scroll {
  int top, bottom, by;
  bool operator==(const Scroll&) const = default;
};

// The scroll that saves the most, by a rough count of the bytes each row then needs;
// none when nothing is saved. The renderer draws it for real and keeps it only when
// that is shorter.
std::optional<Scroll> findBestScroll(const Cells& shown, const Cells& wanted);

// Appends the sequences that scroll (a region, the scroll, the whole screen as the region again).
void appendScroll(const Scroll& scroll, std::string& out);

// `cells` as the terminal shows them after `scroll`.
Cells scrolled(const Cells& cells, const Scroll& scroll);

}  // namespace polity::terminal
