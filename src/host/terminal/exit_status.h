// SPDX-License-Identifier: MIT
#pragma once
// The terminal program's exit statuses beside the console's own (0, and 70 for a fault
// stop), and the one the program ends with after a game.

#include "console/program_end.h"

namespace polity::terminal {

inline constexpr int exitNotATerminal = 1;
inline constexpr int exitNoSound = 1;  // --sound=tone and no thread for it
inline constexpr int exitUsage = 2;

// `gameStatus` as the game returned it, `soundUnavailable` once the host is finished. A
// game that ended well (Ctrl+C included) still fails when the tone asked for could not
// be played; a fault stop keeps its own status, which says more.
constexpr int statusAfterGame(int gameStatus, bool soundUnavailable) {
  return soundUnavailable && gameStatus == console::exitOk ? exitNoSound : gameStatus;
}

}  // namespace polity::terminal
