// SPDX-License-Identifier: MIT
// Whole games for memcheck: a perfect game, "Y", a game lost at the first review with
// odd answers on the way, then "N". Exits 0 only when the program ended as the keys ask.
// With --skip it only says that valgrind is missing (ctest's skip status).

#include <cstdio>
#include <cstring>

#include "support/scenario.h"
#include "soak/test_skip.h"

int main(int argc, char** argv) {
  using namespace polity::testing;
  if (argc > 1 && std::strcmp(argv[1], "--skip") == 0) {
    std::puts("valgrind not found: memcheck not run");
    return polity::soak::skipStatus;
  }
  std::vector<Reply> replies = perfectGame();
  replies.push_back("Y\r");
  replies.push_back("\r");  // preface
  for (const char* odd : {"0\r", "1E39\r", "\x1b\r", "99999999999999999999\r", "12\b\b\r"}) replies.push_back(odd);
  const auto wrong = wrongLevel(polity::content::LevelCatalogue[0]);
  replies.insert(replies.end(), wrong.begin(), wrong.end());
  replies.push_back("N\r");
  const Outcome outcome = play(replies);
  const std::string report = outcome.transcript.substr(outcome.transcript.rfind("## end"));
  if (outcome.status != 0 || report.find("TRY AGAIN? (Y/N)") == std::string::npos) {
    std::fprintf(stderr, "ended with status %d:\n%s\n", outcome.status, report.c_str());
    return 1;
  }
  return 0;
}
