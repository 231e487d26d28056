// SPDX-License-Identifier: MIT
// One level practised alone on the in-memory host, against a golden file of its own in
// the whole-game files' form (golden/practice_united_kingdom.txt), which the browser
// edition replays too; its reads are the terminal's practice round, read for read.
// After an intended change, regenerate it with:
//   POLITY_UPDATE_GOLDEN=1 ctest --test-dir build -R PracticeGolden
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/levels.h"
#include "study/practice.h"
#include "support/scenario.h"

namespace polity::testing {
namespace {

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "missing " << path;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The terminal's round: an answer out of range (refused, asked again), a wrong one, the
// rest right, then the review's two waits.
std::vector<Reply> terminalRound() {
  const auto* level = content::findLevel("united-kingdom");
  std::vector<Reply> replies;
  for (std::size_t i = 0; level->answerKey[i] != content::endMarker; i += 3) {
    const int right = level->answerKey[i + 2];
    if (i == 0) replies.push_back(std::to_string(level->maxAnswer + 1) + "\r");
    replies.push_back(std::to_string(i == 3 ? right % level->maxAnswer + 1 : right) + "\r");
  }
  replies.insert(replies.end(), {"\r", "\r"});
  return replies;
}

// The reads of a transcript: everything before its end block.
std::string readsOf(const std::string& transcript) { return transcript.substr(0, transcript.find("## end")); }

TEST(PracticeGolden, UnitedKingdomAloneAsTheGoldenFileHasIt) {
  std::optional<study::PracticeResult> result;
  const Outcome outcome = playProgram(terminalRound(), [&](console::Host& host) {
    const study::PracticeEnd end = study::practiseLevel(host, "united-kingdom");
    result = end.result;
    return end.status;
  });
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.tones, 2u);  // the wrong answer's beep
  ASSERT_TRUE(result);
  EXPECT_EQ(study::practiceSummary(*result),
            "united-kingdom: 50/60 points; pass mark 25: passed\nthe next level: polity --practice=china");
  EXPECT_EQ(readsOf(outcome.transcript), readsOf(fileText(POLITY_TERMINAL_PRACTICE_GOLDEN)))
      << "the terminal's practice round has other reads";
  const std::string path = POLITY_PRACTICE_GOLDEN;
  if (std::getenv("POLITY_UPDATE_GOLDEN")) {
    std::ofstream(path, std::ios::binary) << outcome.transcript;
    GTEST_SKIP() << "wrote " << path;
  }
  EXPECT_EQ(outcome.transcript, fileText(path));
}

}  // namespace
}  // namespace polity::testing
