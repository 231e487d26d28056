// SPDX-License-Identifier: MIT
#pragma once
// The English companion as plain text, for reading beside the game: laid out for a given
// width and nothing else, so any host (the terminal's --glossary, a page) can print it.

#include <string>

namespace polity::glossary {

// Every screen's Chinese texts with their English, in the order the game shows the
// screens. With `columns` > 0 every line is wrapped to fit that many terminal columns
// (a Chinese character takes two); 0 leaves each entry on one line.
std::string glossaryText(int columns);

}  // namespace polity::glossary
