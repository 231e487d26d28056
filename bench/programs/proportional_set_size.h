// SPDX-License-Identifier: MIT
#pragma once
// A process's proportional set size: its resident pages, each shared page counted as its
// share among the processes that map it, so a shared library's pages are not counted whole
// in every program that maps it (as resident set size counts them).

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace polity::bench {

// From an smaps_rollup file of /proc ("Pss:  1234 kB"); empty when it cannot be read.
inline std::optional<long> pssKilobytesFrom(const std::string& smapsRollup) {
  std::ifstream in(smapsRollup);
  std::string name;
  long kilobytes = 0;
  std::string unit;
  while (in >> name) {
    if (name == "Pss:" && in >> kilobytes >> unit && unit == "kB") return kilobytes;
    in.ignore(4096, '\n');
  }
  return std::nullopt;
}

// How a floor program tells the driver its own figure, on its standard output: "pss N".
inline constexpr const char* pssReportWord = "pss";

// That figure from what the floor wrote (other lines, a sound library's say, around it).
inline std::optional<long> reportedPssKilobytes(const std::string& output) {
  std::istringstream in(output);
  std::string word;
  long kilobytes = 0;
  while (in >> word) {
    if (word == pssReportWord) return in >> kilobytes ? std::optional<long>(kilobytes) : std::nullopt;
  }
  return std::nullopt;
}

}  // namespace polity::bench
