// SPDX-License-Identifier: MIT
#pragma once
// The text in which every number reaches the screen: sign, digits, one space.

#include <optional>
#include <string>

namespace polity::console {

// Nothing for a value that is infinite or not a number.
std::optional<std::string> numberText(double value);

}  // namespace polity::console
