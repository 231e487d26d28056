// SPDX-License-Identifier: MIT
#include "support/line_model.h"

namespace polity::testing {

namespace {
constexpr std::size_t longestLine = 255;
}

bool LineModel::apply(const console::Key& key) {
  using Kind = console::Key::Kind;
  switch (key.kind) {
    case Kind::character:
      // Space to tilde in ASCII. Other characters, and those typed after the 255th, are dropped,
      // but the result is still true because the line stays open.
      if (key.character >= 32 && key.character <= 126 && line_.size() < longestLine) line_ += key.character;
      return true;
    case Kind::backspace:
    case Kind::left:
      // An empty line stays as it is; pop_back on an empty string is undefined.
      if (!line_.empty()) line_.pop_back();
      return true;
    case Kind::escape:
      line_.clear();
      return true;
    case Kind::enter:
      return false;
  }
  return true;
}

}  // namespace polity::testing
