// SPDX-License-Identifier: MIT
#pragma once
// A text of the content that the English companion translates, written once: its Big5
// bytes for the screen, the same text in UTF-8 as the companion quotes it, and its
// English. The game reads `text` alone; `chinese` and `english` are the companion's.

#include <string_view>

#include "content/big5_literal.h"

namespace polity::content {

struct TranslatedText {
  constexpr TranslatedText(ScreenText written, std::string_view english)
      : text(written.big5), chinese(written.utf8), english(english) {}

  std::string_view text;     // Big5 bytes
  std::string_view chinese;  // UTF-8
  std::string_view english;
};

}  // namespace polity::content
