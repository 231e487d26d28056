/*
 * Checks a fixed-size queue on one thread for its order and its full and empty limits, then
 * between a producer and a consumer thread, each of which retries when the ring refuses it.
 */
#include <gtest/gtest.h>

#include <thread>

#include "host/terminal/sound/spsc_ring.h"

namespace polity::sound {
namespace {

TEST(SpscRing, HoldsItsCapacityInOrder) {
  SpscRing<int, 8> ring;
  int value = 0;
  EXPECT_FALSE(ring.pop(value));
  for (int round = 0; round < 3; ++round) {  // wraps around
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(ring.push(round * 10 + i));
    EXPECT_FALSE(ring.push(99));
    for (int i = 0; i < 8; ++i) {
      ASSERT_TRUE(ring.pop(value));
      EXPECT_EQ(value, round * 10 + i);
    }
    EXPECT_FALSE(ring.pop(value));
  }
}

TEST(SpscRing, PassesEveryValueBetweenTwoThreads) {
  SpscRing<long, 64> ring;
  constexpr long count = 200'000;
  std::thread producer([&] {
    for (long i = 0; i < count; ++i) {
      while (!ring.push(i)) std::this_thread::yield();
    }
  });
  long expected = 0, value = 0;
  while (expected < count) {
    if (!ring.pop(value)) continue;
    // Matching against a running count catches a lost, repeated or reordered value at the first
    // wrong pop.
    ASSERT_EQ(value, expected);
    ++expected;
  }
  producer.join();
}

}  // namespace
}  // namespace polity::sound
