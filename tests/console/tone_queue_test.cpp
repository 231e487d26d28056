// SPDX-License-Identifier: MIT
// When the tone queue has room: 32 entries may wait behind the one sounding, and the
// room for the next comes when the oldest of the last 32 starts.
#include <gtest/gtest.h>

#include "console/tone_queue.h"

namespace polity::console {
namespace {

struct RoomCase {
  int added;     // entries added at time 0, without waiting for room
  int askedAt;   // roomAt asked at this many entry lengths
  int roomAt;    // answer, in entry lengths
};

TEST(ToneQueue, RoomComesWhenTheOldestOfTheLast32Starts) {
  // Entry k (from 0) starts at k entry lengths: entry 0 at once, the rest wait.
  const RoomCase cases[] = {
      {1, 0, 0},    // one sounding, none waiting
      {32, 0, 0},   // 31 waiting
      {33, 0, 1},   // 32 waiting: room when entry 1 starts
      {33, 1, 1},
      {33, 2, 2},   // entry 1 has started: room at once
      {40, 0, 8},   // more than 32 added without waiting: the last 32 count
      {40, 7, 8},
      {40, 8, 8},
      {40, 9, 9},
  };
  const ToneEntry entry{1492, 3, 1};
  const Nanos length = entryNanos(entry);
  for (const auto& c : cases) {
    ToneQueue queue;
    for (int k = 0; k < c.added; ++k) {
      EXPECT_EQ(queue.add(entry, 0), k * length) << "entry " << k;
    }
    EXPECT_EQ(queue.roomAt(c.askedAt * length), c.roomAt * length)
        << c.added << " added, asked at " << c.askedAt << " lengths";
  }
}

TEST(ToneQueue, WaitingForRoomKeeps32Waiting) {
  const ToneEntry entry{1492, 3, 1};
  const Nanos length = entryNanos(entry);
  ToneQueue queue;
  Nanos now = 0;
  for (int k = 0; k < 100; ++k) {
    now = queue.roomAt(now);
    // The first 33 are taken at once; from then on each waits for the one 32 ahead to start.
    EXPECT_EQ(now, k < 33 ? 0 : (k - 32) * length) << "entry " << k;
    EXPECT_EQ(queue.add(entry, now), k * length) << "entry " << k;
  }
  EXPECT_EQ(queue.quietAt(), 100 * length);
}

}  // namespace
}  // namespace polity::console
