// SPDX-License-Identifier: MIT
// The floors the benchmark holds the game's memory to: built as the game is, and telling
// their proportional set size as the driver reads it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "programs/proportional_set_size.h"
#include "support/process.h"

namespace polity::bench {
namespace {

// The floors map the C++ library as the game does, so they are not a C program's floor.
TEST(MemoryFloors, NeedTheCLibraryAndTheCPlusPlusLibraryAsTheGameDoes) {
  const auto needed = [](const char* program) {
    const testing::PlainRun run = testing::runOnPipes({"readelf", "--dynamic", program});
    return WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0 ? std::optional<std::string>(run.out) : std::nullopt;
  };
  const auto game = needed(POLITY_BINARY);
  if (!game) GTEST_SKIP() << "no readelf";
  for (const char* library : {"libstdc++.so", "libc.so"}) {
    SCOPED_TRACE(library);
    ASSERT_NE(game->find(library), std::string::npos);
    for (const char* floor : {POLITY_BENCH_EMPTY_PROGRAM, POLITY_BENCH_ALSA_FLOOR}) {
      if (*floor == '\0') continue;
      const auto floorNeeds = needed(floor);
      ASSERT_TRUE(floorNeeds) << floor;
      EXPECT_NE(floorNeeds->find(library), std::string::npos) << floor;
    }
  }
}

// The empty program tells its figure when asked, and only then: its timed runs print nothing.
TEST(MemoryFloors, TheEmptyProgramTellsItsFigureWhenAsked) {
  if (access("/proc/self/smaps_rollup", R_OK) != 0) GTEST_SKIP() << "no smaps_rollup in /proc";
  const testing::PlainRun asked = testing::runOnPipes({POLITY_BENCH_EMPTY_PROGRAM, "--pss"});
  EXPECT_TRUE(WIFEXITED(asked.status) && WEXITSTATUS(asked.status) == 0) << asked.status;
  const auto pss = reportedPssKilobytes(asked.out);
  ASSERT_TRUE(pss) << asked.out;
  EXPECT_GT(*pss, 0);
  const testing::PlainRun timed = testing::runOnPipes({POLITY_BENCH_EMPTY_PROGRAM});
  EXPECT_TRUE(WIFEXITED(timed.status) && WEXITSTATUS(timed.status) == 0) << timed.status;
  EXPECT_EQ(timed.out, "");
}

}  // namespace
}  // namespace polity::bench
