// SPDX-License-Identifier: MIT
#pragma once
// polity --glossary: the English companion printed, as wide as the terminal it goes to.

#include <cstdio>

namespace polity::terminal {

// Writes the glossary to `out`, wrapped to the terminal's width when `out` is a terminal.
// On a failed write says so on standard error; returns the exit status (0 or 1).
int printGlossary(std::FILE* out);

}  // namespace polity::terminal
