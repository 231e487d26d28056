// SPDX-License-Identifier: MIT
// The yardstick for start-up time and memory: a C++ program that does next to nothing,
// built and linked with the same flags as the game, so it maps the C++ library (linked
// dynamically, as the game is) as the game does. With --pss it prints its proportional
// set size at its end; the timed runs go without.
#include <cstdio>
#include <string_view>

#include "proportional_set_size.h"

int main(int argc, char** argv) {
  if (argc < 2 || std::string_view(argv[1]) != "--pss") return 0;
  const auto pss = polity::bench::pssKilobytesFrom("/proc/self/smaps_rollup");
  if (!pss) return 3;
  std::printf("%s %ld\n", polity::bench::pssReportWord, *pss);
  return 0;
}
