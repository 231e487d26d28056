// SPDX-License-Identifier: MIT
#pragma once
// The short fixed texts that level play and the final report write, as Big5 bytes; the
// marks and the total's label with their English.

#include <string_view>

#include "content/big5_literal.h"
#include "content/translated_text.h"

namespace polity::content {

inline constexpr TranslatedText rightMark{"對"_text, "Right"};
inline constexpr TranslatedText wrongMark{"錯"_text, "Wrong"};
inline constexpr std::string_view scoreLineBlank = "     "_big5;

inline constexpr std::string_view totalTimeUsed = "TOTAL TIME USED "_big5;
inline constexpr std::string_view hoursUnit = " HOUR "_big5;
inline constexpr std::string_view minutesUnit = " MIN "_big5;
inline constexpr std::string_view secondsUnit = " SEC"_big5;
inline constexpr std::string_view gameOverAtLevel = "GAME OVER AT LEVEL "_big5;
inline constexpr std::string_view complete = "COMPLETE"_big5;
inline constexpr TranslatedText totalScoreLabel{"總 分 ="_text, "Total score ="};
inline constexpr std::string_view tryAgain = "TRY AGAIN? (Y/N)"_big5;
inline constexpr std::string_view declineReply = "N"_big5;

}  // namespace polity::content
