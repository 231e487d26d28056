// SPDX-License-Identifier: MIT
// Ctrl+Z under an interactive shell with job control: the whole job stops, whatever
// started the program inside it, and `fg` brings the game back redrawn.

#include <signal.h>
#include <sys/wait.h>

#include <memory>
#include <string>
#include <vector>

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

// Stops under each shell: bash puts a stopped job's modes back itself, dash does not,
// so only dash shows a program that stops with the game's modes in force.
struct Shell {
  const char* name;
  std::vector<std::string> command;
};
void PrintTo(const Shell& s, std::ostream* os) { *os << s.name; }

// The row that begins with `text`, or "".
std::string rowBeginning(const TerminalModel& terminal, std::string_view text) {
  for (int row = 1; row <= 25; ++row) {
    std::string line = terminal.rowText(row, 80);
    if (line.starts_with(text)) return line.substr(0, line.find_last_not_of(' ') + 1);
  }
  return "";
}

class StopsUnderAShell : public ::testing::TestWithParam<Shell> {
 protected:
  void SetUp() override {
    session_ = std::make_unique<PtySession>(SessionOptions{
        .environment = {{"PS1", "$ "}, {"HISTFILE", "/dev/null"}, {"ENV", ""}}, .command = GetParam().command});
    shell_ = session_->pid();
    ASSERT_TRUE(session_->waitUntil([&] { return anyRowHas(session_->terminal(), "$"); })) << "no prompt";
    session_->send(quoted(POLITY_BINARY) + "\r");
    ASSERT_TRUE(session_->waitUntil([&] { return showsFrame(session_->terminal(), preface_); })) << session_->errors();
    const auto job = processesLeftBy(shell_);
    for (pid_t pid : job) {
      if (pid != shell_) game_ = pid;
    }
    ASSERT_GT(game_, 0);
  }
  void TearDown() override {
    for (pid_t pid : processesLeftBy(shell_)) kill(pid, SIGKILL);
  }
  bool stopped() { return session_->waitUntil([&] { return processState(game_) == 'T'; }); }
  // `fg`, and the game drawn again from a cleared terminal (what it showed stays up
  // while it is stopped).
  bool broughtBack() {
    const std::size_t mark = session_->received().size();
    session_->send("fg\r");
    return session_->waitUntil([&] {
      return session_->received().find("\x1b[2J", mark) != std::string::npos && showsFrame(session_->terminal(), preface_);
    });
  }
  // Ends the game, once it runs in the foreground, and then the shell, which says
  // `fg`'s status.
  std::string endAndSayStatus() {
    session_->send("\x03");
    if (!session_->waitUntil([&] { return processesLeftBy(shell_).size() == 1 || processState(game_) == 'T'; })) {
      return "the game neither ended nor stopped";
    }
    session_->send("echo fg=$?\r");
    session_->waitUntil([&] { return !rowBeginning(session_->terminal(), "fg=").empty(); });
    return rowBeginning(session_->terminal(), "fg=");
  }

  const terminal::Frame preface_ = runGameOn("").lastFrame;
  std::unique_ptr<PtySession> session_;
  pid_t shell_ = -1;
  pid_t game_ = -1;
};

// Two Ctrl+Z in one read (a paste, tmux send-keys): one stop, and `fg` brings the game
// back to stay, so the game ends by its Ctrl+C and `fg` says 0, not 148.
TEST_P(StopsUnderAShell, TwoCtrlZInOneReadAreOneStop) {
  session_->send("\x1a\x1a");
  ASSERT_TRUE(stopped()) << "did not stop";
  ASSERT_TRUE(broughtBack()) << "not redrawn";
  EXPECT_EQ(endAndSayStatus(), "fg=0") << "stopped again after fg";
}

// A stop from outside after one Ctrl+Z and `fg`: the handler is back after the resume,
// so the modes are handed back before this stop as before the first.
TEST_P(StopsUnderAShell, ASecondStopFromOutsideHandsTheModesBack) {
  session_->send("\x1a");
  ASSERT_TRUE(stopped()) << "did not stop";
  ASSERT_TRUE(broughtBack()) << "not redrawn";
  const std::size_t mark = session_->received().size();
  ASSERT_EQ(kill(game_, SIGTSTP), 0);
  ASSERT_TRUE(stopped()) << "did not stop again";
  ASSERT_TRUE(session_->waitUntil([&] { return session_->received().find("$ ", mark) != std::string::npos; }))
      << "no prompt";
  // A raw line would neither echo the command nor take Enter for the end of it.
  session_->send("echo ok$((1+1))\r");
  EXPECT_TRUE(session_->waitUntil([&] { return !rowBeginning(session_->terminal(), "ok2").empty(); }))
      << "the shell's terminal is left raw";
  EXPECT_TRUE(anyRowHas(session_->terminal(), "echo ok$((1+1))")) << "no echo";
  ASSERT_TRUE(broughtBack()) << "not redrawn";
  EXPECT_EQ(endAndSayStatus(), "fg=0");
}

INSTANTIATE_TEST_SUITE_P(Shells, StopsUnderAShell,
                         ::testing::Values(Shell{"Bash", {"bash", "--norc", "--noprofile", "-i"}},
                                           Shell{"Dash", {"dash", "-i"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace polity::testing
