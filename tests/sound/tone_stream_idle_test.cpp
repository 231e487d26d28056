// SPDX-License-Identifier: MIT
// The real program with a sound device that opens (ALSA's null device, which has no clock
// and would take samples as fast as a running stream makes them): the stream runs only
// while tones are due, so the program takes no CPU time while it waits at a blank.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "host/terminal/sound/tone_player.h"
#include "terminal/expected_screen.h"
#include "support/pty_session.h"
#include "support/screen_match.h"

namespace polity::testing {
namespace {

// User and system time of process `pid` so far, in milliseconds.
long long cpuMillis(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat{std::istreambuf_iterator<char>(file), {}};
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));  // the name may hold spaces
  std::string field;
  for (int i = 3; i < 14; ++i) fields >> field;  // state (3) to cmajflt (13)
  long long user = 0, system = 0;
  fields >> user >> system;
  return (user + system) * 1000 / sysconf(_SC_CLK_TCK);
}

// CPU time the program takes over five seconds of waiting.
long long cpuMillisOverFiveSeconds(PtySession& session) {
  const long long before = cpuMillis(session.pid());
  session.waitUntil([] { return false; }, 5s);
  return cpuMillis(session.pid()) - before;
}

bool shows(PtySession& session, const GameRun& run) {
  return session.waitUntil([&] { return screenMismatch(session.terminal(), run.lastFrame.cells).empty(); });
}

TEST(ToneStream, NoCpuTimeAtABlankBeforeOrAfterTheTones) {
  if (!sound::toneAvailable()) GTEST_SKIP() << "built without the tone player";
  const char wrong = wrongFirstAnswer();
  ASSERT_NE(wrong, 0);

  PtySession session(SessionOptions{
      .arguments = {"--sound=tone"},
      .environment = {{"ALSA_CONFIG_PATH", POLITY_NULL_DEVICE_CONFIG}}});
  ASSERT_TRUE(shows(session, runGameOn(""))) << session.errors();
  session.send("\r");
  ASSERT_TRUE(shows(session, runGameOn("\r"))) << session.errors();
  // The device is open by now (it opens as soon as the first screen is drawn), idle.
  EXPECT_LT(cpuMillisOverFiveSeconds(session), 150);

  const std::string typed = std::string("\r") + wrong + "\r";
  session.send(std::string(1, wrong) + "\r");
  ASSERT_TRUE(shows(session, runGameOn(typed))) << session.errors();
  EXPECT_EQ(session.terminal().bells(), 0);  // the tones went to the device, not the bell
  // The stream stopped again after the tones and their hold.
  EXPECT_LT(cpuMillisOverFiveSeconds(session), 150);

  session.send("\x03");
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.errors(), "");  // no note that the device failed or fell back to the bell
}

}  // namespace
}  // namespace polity::testing
