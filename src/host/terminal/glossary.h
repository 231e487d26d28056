// SPDX-License-Identifier: MIT
#pragma once
// polity --glossary: the English companion as text, for reading beside the game.

#include <cstdio>
#include <string>

namespace polity::terminal {

// Every screen's Chinese texts with their English, in the order the game shows the
// screens. With `columns` > 0 every line is wrapped to fit that many terminal columns
// (a Chinese character takes two); 0 leaves each entry on one line.
std::string glossaryText(int columns);

// Writes the glossary to `out`, wrapped to the terminal's width when `out` is a terminal.
// On a failed write says so on standard error; returns the exit status (0 or 1).
int printGlossary(std::FILE* out);

}  // namespace polity::terminal
