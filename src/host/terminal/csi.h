// SPDX-License-Identifier: MIT
#pragma once
// Control sequences with one number.

#include <string>

namespace polity::terminal {

// ESC [ n final, the count left out when it is 1, which every sequence built here
// takes as its default.
inline std::string csi(int n, char final) {
  std::string s = "\x1b[";
  if (n != 1) s += std::to_string(n);
  s += final;
  return s;
}

}  // namespace polity::terminal
