// SPDX-License-Identifier: MIT
#pragma once

#include "console/console.h"
#include "console/host.h"

namespace polity::game {

// Plays one game after another until the program ends (the player's "N",
// Ctrl+Break or a fault); does not return normally.
[[noreturn]] void playGames(console::Console& console);

// The whole program on `host`: sets up the console, plays games until the program
// ends, and gives its exit status. The host has done the platform's start-up checks.
int startProgram(console::Host& host);

}  // namespace polity::game
