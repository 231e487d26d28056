// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include "host/terminal/sound/stderr_capture.h"
#include "sound/fd2_probe.h"

namespace polity::sound {
namespace {

using testing::Fd2Probe;

TEST(StderrCapture, KeepsWhatAnyThreadWritesAwayFromTheTerminal) {
  // The probe takes fd 2 before the capture does, so it plays the terminal: whatever the capture
  // lets through turns up in take().
  Fd2Probe terminal;
  std::string kept;
  {
    StderrCapture capture;
    std::fprintf(stderr, "ALSA lib pcm.c: Unknown PCM default\n");
    // A raw write skips stdio's buffer, and the join makes sure it has happened before restore().
    std::thread([] { (void)!write(2, "jack server is not running\n", 27); }).join();
    kept = capture.restore();
  }
  EXPECT_EQ(terminal.take(), "");
  EXPECT_EQ(kept, "ALSA lib pcm.c: Unknown PCM default\njack server is not running\n");

  std::fprintf(stderr, "after\n");
  EXPECT_EQ(terminal.take(), "after\n");
}

TEST(StderrCapture, AFloodIsDroppedNotBlockedOn) {
  Fd2Probe terminal;
  StderrCapture capture;
  const std::string line(1000, 'x');
  // All 1,000,000 bytes are written before restore() is called, so getting past this loop shows
  // that no write blocked for good, and a shorter result shows that some were dropped.
  for (int i = 0; i < 1000; ++i) (void)!write(2, line.data(), line.size());  // 1 MB
  const std::string kept = capture.restore();
  EXPECT_GT(kept.size(), 0u);
  EXPECT_LT(kept.size(), 1'000'000u);
  EXPECT_EQ(terminal.take(), "");
  EXPECT_EQ(capture.restore(), "");  // once only
}

}  // namespace
}  // namespace polity::sound
