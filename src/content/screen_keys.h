// SPDX-License-Identifier: MIT
#pragma once
// The stable names of the screens, one per narrative, level and table, and one each for
// the marks a quiz writes and for the final report. The content carries them, the English
// table is indexed by them, and a host that shows something beside the grid goes by them.

#include <string_view>

namespace polity::content::keys {

inline constexpr std::string_view preface = "preface";
inline constexpr std::string_view hongKong1989 = "hong-kong-1989";
inline constexpr std::string_view hongKong1991 = "hong-kong-1991";
inline constexpr std::string_view foreignInterlude = "foreign-interlude";
inline constexpr std::string_view unitedStates = "united-states";
inline constexpr std::string_view unitedKingdom = "united-kingdom";
inline constexpr std::string_view china = "china";
inline constexpr std::string_view france = "france";
inline constexpr std::string_view interlude1997 = "interlude-1997";
inline constexpr std::string_view proposal89 = "proposal-89";
inline constexpr std::string_view proposal190 = "proposal-190";
inline constexpr std::string_view mainstreamTitle = "mainstream-title";
inline constexpr std::string_view mainstreamTable = "mainstream-table";
inline constexpr std::string_view conclusion = "conclusion";
inline constexpr std::string_view marks = "marks";
inline constexpr std::string_view report = "report";

}  // namespace polity::content::keys
