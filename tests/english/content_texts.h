// SPDX-License-Identifier: MIT
#pragma once
// The game's content as the English companion sees it: per companion key, the UTF-8
// texts of that screen as the player sees them (FA 42 shown as 金).

#include <string>
#include <string_view>
#include <vector>

namespace polity::english::testing {

struct ScreenContent {
  std::string key;
  std::vector<std::string> texts;
};

// A content text's Big5 bytes as the screen shows them, in UTF-8 (FA 42 as 金).
std::string asShown(std::string_view big5);

// Every screen of the game, in the order the game first shows it.
std::vector<ScreenContent> contentScreens();

// Which of a screen's characters are Chinese.
bool isChinese(char32_t c);

// The pieces of a text: '\n' separates them.
std::vector<std::string_view> pieces(std::string_view text);

// Each Chinese character of `texts` that no piece of `renderings` covers, with the text it
// is in. Spaces do not count: the screen spaces a name as its box allows.
struct Uncovered {
  std::string text;
  char32_t character;
};
std::vector<Uncovered> uncoveredCharacters(const std::vector<std::string>& texts,
                                           const std::vector<std::string_view>& pieces);

// Whether `piece` occurs in one of `texts`, spaces not counting.
bool occursIn(std::string_view piece, const std::vector<std::string>& texts);

// The runs of a screen line that a reader takes as one text: split at box-drawing
// characters and arrows and at wide gaps (three spaces or more), each with its spaces
// removed; only runs holding a Chinese character.
std::vector<std::u32string> chineseRuns(std::string_view line);

// `utf8` without its spaces.
std::u32string compact(std::string_view utf8);

}  // namespace polity::english::testing
