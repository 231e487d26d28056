// SPDX-License-Identifier: MIT
#pragma once
// Processes left behind by a program that was started as the leader of its own session.

#include <sys/types.h>

#include <vector>

namespace polity::testing {

// Every process still in session `session`, or whose parent is `session`'s leader.
std::vector<pid_t> processesLeftBy(pid_t session);

// The state letter of /proc/PID/stat ('T' stopped, 'S' sleeping, ...); 0 when gone.
char processState(pid_t pid);

}  // namespace polity::testing
