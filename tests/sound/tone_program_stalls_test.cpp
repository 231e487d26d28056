// SPDX-License-Identifier: MIT
// The real program when the sound stalls: a device that stops taking samples inside its
// write (ALSA's file plug-in writing into a pipe nobody reads, see fifo_device.conf), and
// a machine where no thread can be started for the sound. The game still ends, soon,
// with the terminal as found, and a signal while the sound finishes ends it at once.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "host/terminal/sound/tone_player.h"
#include "host/terminal/output/vt.h"
#include "support/screen_match.h"
#include "terminal/expected_screen.h"
#include "support/pty_session.h"
#include "terminal/session_processes.h"

namespace polity::testing {
namespace {

using polity::testing::monotonicNanos;

bool shows(PtySession& session, const std::string& typed) {
  const GameRun run = runGameOn(typed);
  return session.waitUntil([&] { return screenMismatch(session.terminal(), run.lastFrame.cells).empty(); });
}

// A pipe held open for reading by the test, which never reads it.
class UnreadPipe {
 public:
  UnreadPipe() {
    char name[] = "polity-sound-XXXXXX";
    const std::string pattern = ::testing::TempDir() + name;
    std::string dir = pattern;
    if (mkdtemp(dir.data()) == nullptr) return;
    dir_ = dir;
    path_ = dir_ + "/stream";
    if (mkfifo(path_.c_str(), 0600) != 0) return;
    holder_ = open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  }
  ~UnreadPipe() {
    if (holder_ >= 0) close(holder_);
    unlink(path_.c_str());
    rmdir(dir_.c_str());
  }
  bool ready() const { return holder_ >= 0; }
  const std::string& path() const { return path_; }

 private:
  std::string dir_, path_;
  int holder_ = -1;
};

SessionOptions onUnreadPipe(const UnreadPipe& pipe) {
  return SessionOptions{.arguments = {"--sound=tone"},
                        .environment = {{"ALSA_CONFIG_PATH", POLITY_FIFO_DEVICE_CONFIG},
                                        {"POLITY_SOUND_FIFO", pipe.path()}}};
}

// Three wrong answers: the stream has long filled the pipe, the player's thread is
// inside a write that never returns.
::testing::AssertionResult threeWrongAnswers(PtySession& session) {
  const char wrong = wrongFirstAnswer();
  if (wrong == 0) return ::testing::AssertionFailure() << "no wrong answer at the first blank";
  if (!shows(session, "")) return ::testing::AssertionFailure() << "no first screen: " << session.errors();
  std::string typed = "\r";
  session.send(typed);
  for (int i = 0; i < 3; ++i) {
    if (!shows(session, typed)) return ::testing::AssertionFailure() << "at answer " << i << ": " << session.errors();
    const std::string answer = std::string(1, wrong) + "\r";
    session.send(answer);
    typed += answer;
  }
  if (!shows(session, typed)) return ::testing::AssertionFailure() << "after the answers: " << session.errors();
  return ::testing::AssertionSuccess();
}

// Whether process `pid` has a handler for `signal` (its SigCgt mask in /proc).
bool catches(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
  }
  return false;
}

bool terminalRestored(PtySession& session) { return sameAttributes(session.attributes(), session.attributesAtStart()); }

double secondsSince(Nanos t) { return std::chrono::duration<double>(since(t)).count(); }

TEST(StuckSoundDevice, CtrlCEndsTheGameSoonWithTheTerminalAsFound) {
  if (!sound::toneAvailable()) GTEST_SKIP() << "built without the tone player";
  UnreadPipe pipe;
  ASSERT_TRUE(pipe.ready());
  PtySession session(onUnreadPipe(pipe));
  ASSERT_TRUE(threeWrongAnswers(session));
  const Nanos asked = monotonicNanos();
  session.send("\x03");
  const auto status = session.waitForExit(10s);
  ASSERT_TRUE(status) << "still running " << secondsSince(asked) << " s after Ctrl+C";
  // The drain gives up once the stream has stalled (about a second), the close half a
  // second after: the end is bounded by the tones' end, the stall limit and the grace.
  EXPECT_LT(secondsSince(asked), 4.0);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
  EXPECT_TRUE(terminalRestored(session));
  EXPECT_EQ(session.errors(), "polity: the sound device stopped responding\n");
  EXPECT_TRUE(processesLeftBy(session.pid()).empty());
}

struct LateSignal {
  const char* name;
  int signal;
  bool typed;  // Ctrl+C at the restored terminal: SIGINT from its line discipline
};

void PrintTo(const LateSignal& s, std::ostream* os) { *os << s.name; }

class StuckSoundDeviceEnding : public ::testing::TestWithParam<LateSignal> {};

TEST_P(StuckSoundDeviceEnding, ASignalWhileTheSoundFinishesEndsTheProgram) {
  if (!sound::toneAvailable()) GTEST_SKIP() << "built without the tone player";
  const LateSignal& late = GetParam();
  UnreadPipe pipe;
  ASSERT_TRUE(pipe.ready());
  PtySession session(onUnreadPipe(pipe));
  ASSERT_TRUE(threeWrongAnswers(session));
  session.send("\x03");
  // The terminal is restored first and the handlers put back at once; the sound then
  // takes a while to give the device up.
  ASSERT_TRUE(session.waitUntil([&] { return terminalRestored(session); }));
  const Nanos restored = monotonicNanos();
  ASSERT_TRUE(session.waitUntil([&] { return !catches(session.pid(), late.signal); }, 5s));
  EXPECT_LT(secondsSince(restored), 0.3);
  const Nanos sent = monotonicNanos();
  if (late.typed) {
    session.send("\x03");
  } else {
    session.signal(late.signal);
  }
  const auto status = session.waitForExit(10s);
  ASSERT_TRUE(status);
  EXPECT_LT(secondsSince(sent), 0.3);  // well within the half second the close would still wait
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == late.signal) << "wait status " << *status;
  EXPECT_TRUE(terminalRestored(session));
}

INSTANTIATE_TEST_SUITE_P(Signals, StuckSoundDeviceEnding,
                         ::testing::Values(LateSignal{"CtrlCAgain", SIGINT, true}, LateSignal{"Sigterm", SIGTERM, false},
                                           LateSignal{"Sighup", SIGHUP, false}),
                         [](const auto& info) { return std::string(info.param.name); });

#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool addressSanitizer = true;
#else
constexpr bool addressSanitizer = false;
#endif
#else
constexpr bool addressSanitizer = false;
#endif

struct Limited {
  const char* name;
  const char* sound;
  int status;
  int bells;  // the two tones of the wrong answer
  const char* said;
};

void PrintTo(const Limited& l, std::ostream* os) { *os << l.name; }

class NoThreadForTheSound : public ::testing::TestWithParam<Limited> {};

// Address space for the program but not for a thread's stack: every thread start fails.
TEST_P(NoThreadForTheSound, BellOrAClearErrorAndTheTerminalAsFound) {
  if (!sound::toneAvailable()) GTEST_SKIP() << "built without the tone player";
  if (addressSanitizer) GTEST_SKIP() << "AddressSanitizer's shadow memory does not fit an address space limit";
  const Limited& l = GetParam();
  const char wrong = wrongFirstAnswer();
  ASSERT_NE(wrong, 0);
  PtySession session(SessionOptions{
      .environment = {{"ALSA_CONFIG_PATH", POLITY_NULL_DEVICE_CONFIG}},
      .command = {"/bin/sh", "-c", "ulimit -s 262144 && ulimit -v 131072 && exec \"$0\" \"$1\"", POLITY_BINARY,
                  l.sound}});
  const std::string typed = std::string("\r") + wrong + "\r";
  if (l.status == 0) {
    ASSERT_TRUE(shows(session, ""));
    session.send(typed);
    ASSERT_TRUE(shows(session, typed));
    session.send("\x03");
  }
  // Asked for, the tone's absence ends the game right after the first screen, its message
  // written over that screen. Nothing is typed: a key sent before the program has taken
  // the terminal reaches the line discipline, and Ctrl+C there kills the starting shell.
  const auto status = session.waitForExit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == l.status) << "wait status " << *status;
  EXPECT_TRUE(terminalRestored(session));
  EXPECT_EQ(session.terminal().bells(), l.bells);
  // Standard error is the terminal here: the line comes after the release.
  const std::string& out = session.received();
  EXPECT_NE(out.find(std::string(terminal::vt::showCursor) + l.said), std::string::npos)
      << out.substr(out.size() > 200 ? out.size() - 200 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, NoThreadForTheSound,
    ::testing::Values(Limited{"Automatic", "--sound=auto", 0, 2,
                              "polity: no tone: no thread could be started for the sound (Resource temporarily "
                              "unavailable); the terminal bell was used\r\n"},
                      Limited{"Asked", "--sound=tone", 1, 0,
                              "polity: no tone: no thread could be started for the sound (Resource temporarily "
                              "unavailable)\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Room for one thread's stack but not two: the opening's thread starts, the player's own
// inside it does not. The game plays on, and with no tone asked for before the end, the
// end is where it is said: the reason, and status 1 as when no thread starts at all.
TEST(NoThreadForThePlayer, AskedForToneIsStatusOneWithTheReasonAtTheEnd) {
  if (!sound::toneAvailable()) GTEST_SKIP() << "built without the tone player";
  if (addressSanitizer) GTEST_SKIP() << "AddressSanitizer's shadow memory does not fit an address space limit";
  PtySession session(SessionOptions{
      .environment = {{"ALSA_CONFIG_PATH", POLITY_NULL_DEVICE_CONFIG}},
      .command = {"/bin/sh", "-c", "ulimit -s 262144 && ulimit -v 425984 && exec \"$0\" --sound=tone",
                  POLITY_BINARY}});
  ASSERT_TRUE(shows(session, ""));
  session.send("\r");
  ASSERT_TRUE(shows(session, "\r")) << "the game did not go on: " << session.errors();
  session.send("\x03");
  const auto status = session.waitForExit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << "wait status " << *status;
  EXPECT_TRUE(terminalRestored(session));
  EXPECT_EQ(session.terminal().bells(), 0);
  const std::string& out = session.received();
  EXPECT_NE(out.find(std::string(terminal::vt::showCursor) +
                     "polity: no tone: no thread could be started for the sound (Resource temporarily unavailable)\r\n"),
            std::string::npos)
      << out.substr(out.size() > 200 ? out.size() - 200 : 0);
}

}  // namespace
}  // namespace polity::testing
