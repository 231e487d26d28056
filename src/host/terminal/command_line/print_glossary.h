// SPDX-License-Identifier: MIT
#pragma once
// polity --glossary: the English companion printed, wrapped to the width of where it goes.

#include <cstdio>
#include <optional>
#include <string>

namespace polity::terminal {

// The glossary's width, in the order ls(1) takes its own: --width (`option`, 0 when not
// given), else the terminal's (`terminal`, when standard output is one and tells its
// width), else COLUMNS (`columns`, the variable's value or null), else 80. A COLUMNS
// that is no width leaves `warning` saying so.
int glossaryWidth(int option, std::optional<int> terminal, const char* columns, std::string& warning);

// The columns of `out` when it is a terminal that tells them.
std::optional<int> terminalWidth(std::FILE* out);

// Writes the glossary to `out`, `widthOption` (--width) or as glossaryWidth chooses, with
// COLUMNS from the environment. On a failed write says so on standard error; returns the
// exit status (0 or 1).
int printGlossary(std::FILE* out, int widthOption);

}  // namespace polity::terminal
