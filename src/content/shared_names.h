// SPDX-License-Identifier: MIT
#pragma once
// The English of names that more than one text translates, so that they read the same on
// every chart and in every candidate list. Names are the official English of the time.

#include <string_view>

namespace polity::content::names {

inline constexpr std::string_view appoints = "appoints";
inline constexpr std::string_view nominates = "nominates";
inline constexpr std::string_view theQueen = "The Queen";
inline constexpr std::string_view governor = "Governor";
inline constexpr std::string_view chiefSecretary = "Chief Secretary";
inline constexpr std::string_view executiveCouncil = "Executive Council";
inline constexpr std::string_view legislativeCouncilMembers = "Members of the Legislative Council";
inline constexpr std::string_view functionalConstituencies = "Functional constituencies";
// Hong Kong's highest court until 1997 was called the Supreme Court. The United Kingdom's
// court of that name dates from 2009; its chart names the Law Lords instead.
inline constexpr std::string_view hongKongSupremeCourtJudges = "Judges of the Supreme Court";
inline constexpr std::string_view judgesOfAllCourts = "Judges of the courts at all levels";
inline constexpr std::string_view civilServantsOfAllGrades = "Civil servants of all grades";
inline constexpr std::string_view chiefExecutive = "Chief Executive";
inline constexpr std::string_view principalOfficials = "Principal officials";
inline constexpr std::string_view centralAuthorities = "Central Authorities";
inline constexpr std::string_view armedForces = "Armed forces";
inline constexpr std::string_view goodLuck = "Good luck!";

}  // namespace polity::content::names
