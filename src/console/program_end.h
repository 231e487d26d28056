// SPDX-License-Identifier: MIT
#pragma once
// How the program ends: the exit statuses, and the exception that carries one to the top.

namespace polity::console {

inline constexpr int exitOk = 0;
inline constexpr int exitFault = 70;  // EX_SOFTWARE

// Thrown by the console when the program ends; caught once, where the host is restored.
struct ProgramEnd {
  int status = exitOk;
  int fault = 0;  // fault number when the end was a fault stop
};

}  // namespace polity::console
