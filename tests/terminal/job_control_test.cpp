// SPDX-License-Identifier: MIT
// Ctrl+Z under an interactive shell with job control: the whole job stops, whatever
// started the program inside it, and `fg` brings the game back redrawn.

#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "terminal/expected_screen.h"
#include "support/pty_session.h"
#include "support/screen_match.h"
#include "terminal/session_processes.h"

namespace polity::testing {
namespace {

bool anyRowHas(const TerminalModel& terminal, std::string_view text) {
  for (int row = 1; row <= 25; ++row) {
    if (terminal.rowText(row, 80).find(text) != std::string::npos) return true;
  }
  return false;
}

std::string quoted(std::string_view word) {
  std::string out(1, '\'');
  out += word;
  out += '\'';
  return out;
}

struct Parent {
  const char* name;
  std::string commandLine;  // typed at the shell's prompt
  std::size_t processes;    // at least, in the shell's session while the game runs, the shell included
};

void PrintTo(const Parent& p, std::ostream* os) { *os << p.name; }

class SuspendUnderAShell : public ::testing::TestWithParam<Parent> {
 protected:
  void TearDown() override {
    // Nothing of a failed run may outlive the test, stopped or not.
    for (pid_t pid : processesLeftBy(shell_)) kill(pid, SIGKILL);
  }
  pid_t shell_ = -1;
};

TEST_P(SuspendUnderAShell, StopsTheWholeJobAndComesBackRedrawn) {
  PtySession session(SessionOptions{.environment = {{"PS1", "$ "}, {"HISTFILE", "/dev/null"}},
                                    .command = {"bash", "--norc", "--noprofile", "-i"}});
  shell_ = session.pid();
  ASSERT_TRUE(session.waitUntil([&] { return anyRowHas(session.terminal(), "$"); })) << "no prompt";
  session.send(GetParam().commandLine + "\r");
  const terminal::Frame preface = runGameOn("").lastFrame;
  const terminal::Frame typed = runGameOn("4").lastFrame;
  ASSERT_TRUE(session.waitUntil([&] { return showsFrame(session.terminal(), preface); })) << session.errors();
  session.send("4");
  ASSERT_TRUE(session.waitUntil([&] { return showsFrame(session.terminal(), typed); }));

  session.send("\x1a");
  // The shell says so only once the process it started (make, the script) has stopped.
  ASSERT_TRUE(session.waitUntil([&] { return anyRowHas(session.terminal(), "Stopped"); }))
      << "the shell never saw its job stop";
  const auto job = processesLeftBy(shell_);
  ASSERT_GE(job.size(), GetParam().processes);  // make may run the recipe through a shell of its own
  // The shell hears of its own child's stop; each of the others stops when it next runs,
  // which on a loaded machine may be a moment later.
  pid_t running = 0;
  const auto allStopped = [&] {
    running = 0;
    for (pid_t pid : job) {
      if (pid != shell_ && processState(pid) != 'T') running = pid;
    }
    return running == 0;
  };
  EXPECT_TRUE(session.waitUntil(allStopped)) << running << " is " << processState(running) << ", not stopped";

  session.send("fg\r");
  ASSERT_TRUE(session.waitUntil([&] { return showsFrame(session.terminal(), typed); })) << "not redrawn after fg";
  EXPECT_TRUE(session.terminal().cell(1, 1).gameColours);
  session.send("\x03");
  ASSERT_TRUE(session.waitUntil([&] { return processesLeftBy(shell_).size() == 1; })) << "the job did not end";
  session.send("exit\r");
  const auto status = session.waitForExit();
  ASSERT_TRUE(status && WIFEXITED(*status)) << "the shell did not end";
}

INSTANTIATE_TEST_SUITE_P(
    Parents, SuspendUnderAShell,
    ::testing::Values(Parent{"Directly", quoted(POLITY_BINARY), 2},
                      Parent{"Make", "make -s -f " + quoted(POLITY_PLAY_MAKEFILE) + " POLITY=" + quoted(POLITY_BINARY), 3},
                      Parent{"WrapperScript", "sh -c '\"$0\"; echo wrapper ended' " + quoted(POLITY_BINARY), 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Under a parent that does nothing to the terminal's modes: the program hands them back
// as found before it stops, and keys typed while it is stopped reach the game after.
class SuspendUnderAPlainParent : public ::testing::Test {
 protected:
  void TearDown() override {
    for (pid_t pid : processesLeftBy(parent_)) kill(pid, SIGKILL);
  }
  pid_t parent_ = -1;
};

TEST_F(SuspendUnderAPlainParent, HandsTheModesBackAndKeepsKeysTypedMeanwhile) {
  PtySession session(SessionOptions{.command = {POLITY_JOB_PARENT, POLITY_BINARY}});
  parent_ = session.pid();
  ASSERT_TRUE(session.waitUntil([&] { return showsFrame(session.terminal(), runGameOn("").lastFrame); }))
      << session.errors();
  session.send("\x1a");
  ASSERT_TRUE(session.waitUntil([&] { return anyRowHas(session.terminal(), "[stopped]"); })) << "did not stop";
  EXPECT_TRUE(sameAttributes(session.attributes(), session.attributesAtStart())) << "stopped with the game's modes";
  const std::size_t mark = session.received().size();
  session.send("5");  // typed while stopped
  // The line discipline has it once it has echoed it (its own modes are back, echo on).
  ASSERT_TRUE(session.waitUntil([&] { return session.received().find('5', mark) != std::string::npos; }))
      << "no echo of the key typed while stopped";
  session.signal(SIGUSR1);  // the parent continues its job
  ASSERT_TRUE(session.waitUntil([&] { return showsFrame(session.terminal(), runGameOn("5").lastFrame); }))
      << "the key typed while stopped was lost";
  session.send("\x03");
  const auto status = session.waitForExit();
  ASSERT_TRUE(status && WIFEXITED(*status)) << "did not end";
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_TRUE(sameAttributes(session.attributes(), session.attributesAtStart()));
}

}  // namespace
}  // namespace polity::testing
