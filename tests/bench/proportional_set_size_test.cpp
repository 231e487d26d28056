// SPDX-License-Identifier: MIT
// The proportional set size the benchmark holds the program's memory to its floors by:
// read from /proc's smaps_rollup, and as the floor programs report it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "programs/proportional_set_size.h"

namespace polity::bench {
namespace {

// Checks two readers of a memory figure: one takes it from a rollup file, the other from a floor
// program's output. Both must give nothing rather than a wrong number when the figure is missing
// or malformed. Sample rollups go through a file written here, whose name holds the process id so
// that test processes running side by side do not share it. The stream is a temporary, closed at
// the end of its statement, so the text is in the file before the path is returned.
std::string writtenFile(const std::string& text) {
  const std::string path = ::testing::TempDir() + "smaps-rollup-" + std::to_string(getpid());
  std::ofstream(path) << text;
  return path;
}

TEST(ProportionalSetSize, TheWholePssLineOfTheRollup) {
  struct Case {
    const char* name;
    const char* text;
    std::optional<long> kilobytes;
  };
  // Names such as Pss_Anon begin with the same letters, so a reader matching only the prefix would
  // return 96 in the second case instead of 625, and 96 instead of nothing in the third.
  const Case cases[] = {
      {"as the kernel writes it",
       "55d0c4a3e000-7ffd1b5f2000 ---p 00000000 00:00 0                          [rollup]\n"
       "Rss:                3152 kB\nPss:                 625 kB\nPss_Dirty:           120 kB\n"
       "Pss_Anon:             96 kB\nShared_Clean:       2700 kB\n",
       625},
      {"its parts first", "Pss_Anon: 96 kB\nPss_File: 500 kB\nPss: 625 kB\n", 625},
      {"only its parts", "Rss: 3152 kB\nPss_Anon: 96 kB\nPss_File: 500 kB\n", std::nullopt},
      {"another unit", "Pss: 625 MB\n", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::string path = writtenFile(c.text);
    EXPECT_EQ(pssKilobytesFrom(path), c.kilobytes) << c.name;
    // Every case writes to the same path, so each removes its file before the next.
    std::remove(path.c_str());
  }
  EXPECT_EQ(pssKilobytesFrom(::testing::TempDir() + "no-such-rollup"), std::nullopt);
}

TEST(ProportionalSetSize, OfThisProcessIsSomeOfItsResidentMemory) {
  if (access("/proc/self/smaps_rollup", R_OK) != 0) GTEST_SKIP() << "no smaps_rollup in /proc";
  const auto pss = pssKilobytesFrom("/proc/self/smaps_rollup");
  ASSERT_TRUE(pss);
  std::ifstream status("/proc/self/status");
  std::string name;
  long resident = 0;
  while (status >> name && name != "VmRSS:") status.ignore(4096, '\n');
  // Without a VmRSS line the loop ends with the stream failed, and this read fails too.
  ASSERT_TRUE(status >> resident);
  EXPECT_GT(*pss, 0);
  // A shared page counts whole in the resident size but only as this process's share in the
  // proportional one.
  EXPECT_LE(*pss, resident);
}

TEST(ProportionalSetSize, AsAFloorReportsIt) {
  struct Case {
    const char* name;
    const char* output;
    std::optional<long> kilobytes;
  };
  // The figure is found after other lines and before a carriage return.
  const Case cases[] = {
      {"alone", "pss 320\r\n", 320},
      {"after a sound library's complaints", "ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default\npss 518\n",
       518},
      {"no figure after the word", "pss\n", std::nullopt},
      {"not a number", "pss many\n", std::nullopt},
      {"nothing", "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(reportedPssKilobytes(c.output), c.kilobytes) << c.name;
}

}  // namespace
}  // namespace polity::bench
