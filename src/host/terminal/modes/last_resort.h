// SPDX-License-Identifier: MIT
#pragma once
// The terminal handed back when the orderly way out cannot run: std::terminate, for an
// exception nothing caught or one thrown where none may pass. Only async-signal-safe
// calls on copies taken beforehand, since the program's state can no longer be trusted.

#include <termios.h>

namespace polity::terminal::lastResort {

// From now until disarm(), std::terminate puts `saved` back on `modeFd`, resets the
// colours and shows the cursor on `outputFd` (written without waiting), puts `flags`
// back on `flagsFd` (when not -1), says what happened on standard error, and aborts.
void arm(int modeFd, const termios& saved, int outputFd, int flagsFd, int flags);
void disarm();
// The terminal part of the above, on its own.
void restoreTerminal();

}  // namespace polity::terminal::lastResort
