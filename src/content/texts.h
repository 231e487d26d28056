#pragma once
// The short fixed texts that level play and the final report write (UTF-8, shown as Big5).

#include <string_view>

namespace polity::content {

inline constexpr std::string_view rightMark = "對";
inline constexpr std::string_view wrongMark = "錯";
inline constexpr std::string_view scoreLineBlank = "     ";

inline constexpr std::string_view totalTimeUsed = "TOTAL TIME USED ";
inline constexpr std::string_view hoursUnit = " HOUR ";
inline constexpr std::string_view minutesUnit = " MIN ";
inline constexpr std::string_view secondsUnit = " SEC";
inline constexpr std::string_view gameOverAtLevel = "GAME OVER AT LEVEL ";
inline constexpr std::string_view complete = "COMPLETE";
inline constexpr std::string_view totalScoreLabel = "總 分 =";
inline constexpr std::string_view tryAgain = "TRY AGAIN? (Y/N)";
inline constexpr std::string_view declineReply = "N";

}  // namespace polity::content
