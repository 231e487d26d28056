// SPDX-License-Identifier: MIT
#pragma once
// What the page's English companion shows for a drawn content, as one JSON object.

#include <string>
#include <string_view>
#include <vector>

#include "content/english.h"
#include "game/content_shown.h"

namespace polity::web {

// The texts the companion lists for a drawn content: those the screen shows at its wait
// (not the rows scrolled off by then), each text once. Empty when the table has no
// screen under the key.
std::vector<english::Rendering> companionTexts(const game::ContentShown& content);

// {"key", "kind", "heading", "part", "texts": [{"zh", "en"}] (companionTexts), "candidates": [{"slot",
// "label": {"zh", "en"}}]} from the English table; an answer adds "mark" {"zh", "en"} and
// the level's "score", the report the total "score". Empty when the table has no screen
// under the key.
std::string companionJson(const game::ContentShown& content);

// `text` as a JSON string, quotes included.
std::string jsonString(std::string_view text);

}  // namespace polity::web
