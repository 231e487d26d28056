// SPDX-License-Identifier: MIT
#pragma once
// Reading the byte grid back in tests.

#include <string>

#include "console/screen_model.h"

namespace polity::testing {

// The bytes of a row, columns `from`..`to`.
inline std::string rowBytes(const console::Screen& screen, int row, int from = 1,
                            int to = console::screenColumns) {
  std::string out;
  for (int c = from; c <= to; ++c) out += static_cast<char>(screen.at(row, c));
  return out;
}

// The row's bytes without trailing spaces.
inline std::string rowTrimmed(const console::Screen& screen, int row) {
  std::string s = rowBytes(screen, row);
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace polity::testing
