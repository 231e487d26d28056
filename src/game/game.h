#pragma once

#include "console/console.h"
#include "console/host.h"

namespace polity::game {

// Plays one game after another until the program ends (the player's "N",
// Ctrl+Break or a fault); does not return normally.
[[noreturn]] void playGames(console::Console& console);

// Runs the whole program on `host` and gives its exit status.
int runProgram(console::Host& host);

}  // namespace polity::game
