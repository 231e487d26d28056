// SPDX-License-Identifier: MIT
#pragma once
// The items taken from a completed input line.

#include <string>
#include <string_view>

namespace polity::console {

inline constexpr std::size_t maxLineLength = 255;

double numberItem(std::string_view line);
std::string textItem(std::string_view line);

}  // namespace polity::console
