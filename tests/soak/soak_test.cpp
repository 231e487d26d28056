// SPDX-License-Identifier: MIT
// Random games, as many as fit in the soak's time, every key checked (see soak_host.h).
// POLITY_SOAK_SECONDS in the environment overrides the configured duration;
// POLITY_SOAK_SEED replays a run.

#include <chrono>
#include <cstdlib>
#include <random>

#include <gtest/gtest.h>

#include "game/game.h"
#include "soak/soak_host.h"
#include "support/process.h"

namespace polity::soak {
namespace {

long fromEnvironment(const char* name, long fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::strtol(value, nullptr, 10) : fallback;
}

TEST(Soak, RandomKeysKeepEveryGameWithinTheRules) {
  const long seconds = fromEnvironment("POLITY_SOAK_SECONDS", POLITY_SOAK_SECONDS);
  const auto seed = static_cast<std::uint64_t>(fromEnvironment("POLITY_SOAK_SEED", std::random_device{}()));
  std::printf("soak: %ld s, POLITY_SOAK_SEED=%llu\n", seconds, static_cast<unsigned long long>(seed));
  SoakHost soak(seed);
  const testing::Deadline until{std::chrono::seconds(seconds)};
  try {
    while (!until.passed()) {
      soak.newProgram();
      soak.programEnded(game::startProgram(soak.host()));
    }
  } catch (const SoakFailure& failure) {
    FAIL() << failure.what() << "; replay with POLITY_SOAK_SEED=" << seed;
  }
  const SoakCounts& n = soak.counts();
  std::printf("soak: %ld programs, %ld games to the report, %ld reads, %ld answers, %ld keys, %ld Ctrl+Break\n",
              n.programs, n.gamesReported, n.reads, n.answers, n.keys, n.breaks);
  RecordProperty("games", static_cast<int>(n.gamesReported));
  RecordProperty("keys", static_cast<int>(n.keys));
  EXPECT_GT(n.gamesReported, 0) << "no game came to its report";
}

}  // namespace
}  // namespace polity::soak
