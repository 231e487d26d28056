// SPDX-License-Identifier: MIT
// beep(2) written as a WAV file and read back by sox, an outside tool.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

#include "sound/beep_tones.h"
#include "sound/wav_file.h"
#include "support/process.h"

namespace polity::sound {
namespace {

// What a shell command writes on standard output.
std::string run(const std::string& command) { return polity::testing::runOnPipes({"/bin/sh", "-c", command}).out; }

// The number after `name` and a colon in sox's report. `name` becomes part of the regex, so
// callers escape its parentheses. A missing field gives NaN, which fails every comparison below
// instead of passing unnoticed.
double field(const std::string& stat, const std::string& name) {
  std::smatch m;
  if (!std::regex_search(stat, m, std::regex(name + R"(:\s*(-?[0-9.]+))"))) return NAN;
  return std::stod(m[1]);
}

TEST(BeepWav, SoxReadsTheRateDurationAndAModeratePeak) {
  if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
  constexpr int rate = 48000;
  const testing::BeepRender beep = testing::renderBeepTwo(0, rate);
  const std::string path = std::string(POLITY_SOUND_TEST_OUTPUT) + "/beep_two.wav";
  ASSERT_TRUE(testing::writeWav(path, beep.samples, rate));

  EXPECT_EQ(std::stoi(run("sox --i -r '" + path + "'")), rate);
  EXPECT_EQ(std::stoi(run("sox --i -c '" + path + "'")), 1);
  // The file is mono, so the sample count over the rate is its length; the tolerance of 1e-4 s is
  // about five samples at 48000.
  const double seconds = static_cast<double>(beep.samples.size()) / rate;
  EXPECT_NEAR(std::stod(run("sox --i -D '" + path + "'")), seconds, 1e-4);

  // The stat effect reports on standard error, while `run` returns standard output alone, hence
  // the 2>&1.
  const std::string stat = run("sox '" + path + "' -n stat 2>&1");
  EXPECT_NEAR(field(stat, "Length \\(seconds\\)"), seconds, 1e-4) << stat;
  const double top = field(stat, "Maximum amplitude"), bottom = field(stat, "Minimum amplitude");
  // Both signs are bounded: a silent or one-sided wave fails the 0.1 limits, too loud a one the
  // 0.27 limits.
  EXPECT_GT(top, 0.1) << stat;
  EXPECT_LT(top, 0.27) << stat;  // about -12 dBFS
  EXPECT_LT(bottom, -0.1) << stat;
  EXPECT_GT(bottom, -0.27) << stat;
  std::printf("%s", stat.c_str());
}

}  // namespace
}  // namespace polity::sound
