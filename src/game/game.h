// SPDX-License-Identifier: MIT
#pragma once
// The game from start to end: the fixed sequence of stages, game after game.

#include "console/console.h"
#include "console/host.h"
#include "game/content_shown.h"

namespace polity::game {

// Plays one game after another until the program ends (the player's "N",
// Ctrl+Break or a fault); does not return normally.
[[noreturn]] void playGames(console::Console& console, ContentObserver& observer);

// The whole program on `host`: sets up the console, plays games until the program
// ends, and gives its exit status. The host has done the platform's start-up checks.
// `observer` is told what each screen shows; without it nobody is.
int startProgram(console::Host& host, ContentObserver& observer);
int startProgram(console::Host& host);

}  // namespace polity::game
