// SPDX-License-Identifier: MIT
#pragma once
// What the page's English companion shows for a drawn content, as one JSON object.

#include <string>

#include "game/content_shown.h"

namespace polity::web {

// {"key", "kind", "heading", "part", "texts": [{"zh", "en"}], "candidates": [{"slot",
// "label": {"zh", "en"}}]} from the English table; an answer adds "mark" {"zh", "en"} and
// the level's "score", the report the total "score". Empty when the table has no screen
// under the key.
std::string companionJson(const game::ContentShown& content);

}  // namespace polity::web
