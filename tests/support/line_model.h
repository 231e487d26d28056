// SPDX-License-Identifier: MIT
#pragma once
// The line a read must hold after a run of keys, by the line rules alone: printable
// characters up to 255, Backspace and Left remove the last, Esc removes all.

#include <string>

#include "console/host.h"

namespace polity::testing {

class LineModel {
 public:
  // False for Enter, which completes the line.
  bool apply(const console::Key& key);
  const std::string& line() const { return line_; }
  void clear() { line_.clear(); }

 private:
  std::string line_;
};

}  // namespace polity::testing
