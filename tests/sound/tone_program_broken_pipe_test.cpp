// SPDX-License-Identifier: MIT
// The real program when the sound goes into a pipe whose reader ends (ALSA's file plug-in
// running a command, see fifo_device.conf): the write fails with EPIPE as a write to a
// full device does, the game goes on with the bell, and the end is orderly. Only the game
// catches SIGPIPE: the texts printed into a pipe still end by it, as a filter does.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "host/terminal/sound/tone_player.h"
#include "support/process.h"
#include "support/pty_session.h"
#include "support/screen_match.h"
#include "terminal/expected_screen.h"

namespace polity::testing {
namespace {

// How the program ended, when it has: why a screen never came.
std::string endedBy(PtySession& session) {
  const auto status = session.waitForExit(0ms);
  if (!status) return "still running";
  if (WIFSIGNALED(*status)) return std::string("killed by ") + strsignal(WTERMSIG(*status));
  return "exit status " + std::to_string(WEXITSTATUS(*status));
}

bool shows(PtySession& session, const std::string& typed) {
  const GameRun run = runGameOn(typed);
  return session.waitUntil([&] { return screenMismatch(session.terminal(), run.lastFrame.cells).empty(); });
}

SessionOptions onSoundFile(const std::string& file) {
  return SessionOptions{.arguments = {"--sound=auto"},
                        .environment = {{"ALSA_CONFIG_PATH", POLITY_FIFO_DEVICE_CONFIG},
                                        {"POLITY_SOUND_FIFO", file}}};
}

struct FailingFile {
  const char* name;
  const char* file;  // the plug-in's output: a file, or "|command"
  int error;         // what its writes fail with
};

void PrintTo(const FailingFile& f, std::ostream* os) { *os << f.name; }

class FailingSoundFile : public ::testing::TestWithParam<FailingFile> {};

// Four wrong answers: the first may come while the device is still opening (its tones
// are the bell's), the next runs the stream past what the device takes, and from then on
// every tone is the bell's.
TEST_P(FailingSoundFile, TheBellWithANoteAndAnOrderlyEnd) {
  if (!sound::toneAvailable()) GTEST_SKIP() << "built without the tone player";
  const FailingFile& f = GetParam();
  if (f.file[0] == '/' && access(f.file, W_OK) != 0) GTEST_SKIP() << "no " << f.file;
  const char wrong = wrongFirstAnswer();
  ASSERT_NE(wrong, 0);
  PtySession session(onSoundFile(f.file));
  ASSERT_TRUE(shows(session, "")) << session.errors();
  std::string typed = "\r";
  session.send(typed);
  for (int answer = 0; answer < 4; ++answer) {
    ASSERT_TRUE(shows(session, typed)) << "at answer " << answer << ", " << endedBy(session) << ": " << session.errors();
    const std::string keys = std::string(1, wrong) + "\r";
    session.send(keys);
    typed += keys;
  }
  session.waitUntil([&] { return session.terminal().bells() > 0; });
  EXPECT_GT(session.terminal().bells(), 0) << "the tones still went to the failed device";
  ASSERT_TRUE(shows(session, typed)) << "the game did not go on, " << endedBy(session) << ": " << session.errors();
  session.send("\x03");
  const auto status = session.waitForExit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
  EXPECT_TRUE(sameAttributes(session.attributes(), session.attributesAtStart()));
  EXPECT_TRUE(session.terminal().cursorVisible());
  const std::string errors = session.errors();
  EXPECT_TRUE(errors.starts_with("polity: the sound device stopped (")) << errors;
  EXPECT_NE(errors.find(std::strerror(f.error)), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(Files, FailingSoundFile,
                         ::testing::Values(FailingFile{"FullDevice", "/dev/full", ENOSPC},
                                           FailingFile{"PipeWhoseReaderEnds", "|head -c 50000 >/dev/null", EPIPE}),
                         [](const auto& info) { return std::string(info.param.name); });

// SIGPIPE's bit in a /proc status line's mask ("SigIgn:\t0000000000001000").
bool maskHasSigpipe(const std::string& line) {
  const std::size_t tab = line.find_first_of(" \t");
  return tab != std::string::npos && (std::strtoull(line.c_str() + tab, nullptr, 16) >> (SIGPIPE - 1)) & 1;
}

// A handler, not SIG_IGN: what a command the plug-in runs inherits is the default.
TEST(SoundPlugInCommand, KeepsTheDefaultSigpipe) {
  if (!sound::toneAvailable()) GTEST_SKIP() << "built without the tone player";
  const std::string pattern = ::testing::TempDir() + "polity-sigpipe-XXXXXX";
  std::string made = pattern;
  ASSERT_NE(mkdtemp(made.data()), nullptr);
  const std::string seen = made + "/seen";
  PtySession session(onSoundFile("|grep '^Sig' /proc/self/status >'" + seen + ".part' && mv '" + seen + ".part' '" +
                                 seen + "'; exec cat >/dev/null"));
  ASSERT_TRUE(shows(session, "")) << session.errors();
  const bool ran = session.waitUntil([&] { return access(seen.c_str(), R_OK) == 0; });
  session.send("\x03");
  ASSERT_TRUE(session.waitForExit());
  ASSERT_TRUE(ran) << "the plug-in ran no command: " << session.errors();
  std::ifstream in(seen);
  std::string line;
  bool ignoredLine = false;
  while (std::getline(in, line)) {
    if (!line.starts_with("SigIgn:")) continue;
    ignoredLine = true;
    EXPECT_FALSE(maskHasSigpipe(line)) << line;
  }
  EXPECT_TRUE(ignoredLine);
  in.close();
  unlink(seen.c_str());
  rmdir(made.c_str());
}

// Into a pipe nobody reads any more, the printed texts end by SIGPIPE, saying nothing, as
// they did before the game caught it; a shell shows nothing for that end.
TEST(PrintedTexts, IntoAClosedPipeEndBySigpipeQuietly) {
  for (const char* option : {"--glossary", "--help", "--version", "--chart=hong-kong-1989", "--chart=list"}) {
    SCOPED_TRACE(option);
    int output[2], errors[2];
    ASSERT_EQ(pipe(output), 0);
    ASSERT_EQ(pipe(errors), 0);
    close(output[0]);  // no reader from the start: the first write breaks the pipe
    const pid_t pid = startChild({.argv = {programPath(), option}, .descriptors = {{1, output[1]}, {2, errors[1]}}});
    close(output[1]);
    close(errors[1]);
    ASSERT_GT(pid, 0);
    const std::string said = readToEnd(errors[0]);
    close(errors[0]);
    const auto status = waitForExit(pid, 10s);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGPIPE) << "wait status " << *status;
    EXPECT_EQ(said, "");
  }
}

}  // namespace
}  // namespace polity::testing
