// SPDX-License-Identifier: MIT
#pragma once
// What the page is told of a practised level at its end, as one JSON object.

#include <optional>
#include <string>
#include <string_view>

#include "study/practice.h"

namespace polity::web {

// {"key", "title", "next" (empty after the last level), "nextTitle" (null after the last),
// "result": {"score", "outOf", "passMark" (null without one), "passed"} or null when the
// round ended before its review was read} for a level's key; {"key", "unknown": true,
// "levels": [{"key", "title"}]} for any other key. A title is {"zh", "en"}.
std::string practiceJson(std::string_view key, const std::optional<study::PracticeResult>& result);

}  // namespace polity::web
