// SPDX-License-Identifier: MIT
#pragma once
// A JSON string literal, for the JSON the page and the build read.

#include <string>
#include <string_view>

namespace polity::web {

// Appends `s` (UTF-8, passed through as it is) quoted and escaped.
void appendJsonString(std::string& out, std::string_view s);

}  // namespace polity::web
