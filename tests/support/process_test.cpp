// SPDX-License-Identifier: MIT
// The process helpers on their own, with /bin/sh as the child: what every runner of the
// suite relies on and a runner's test would not show at once.
#include "support/process.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace polity::testing {
namespace {

using namespace std::chrono_literals;

// What `env` (which lists every entry, as a shell or getenv would not) prints when started so.
std::vector<std::string> environmentOf(ChildStart start) {
  int out[2];
  if (pipe(out) != 0) return {};
  start.argv = {"env"};
  start.descriptors.emplace_back(STDOUT_FILENO, out[1]);
  const pid_t pid = startChild(start);
  close(out[1]);
  const std::string text = readToEnd(out[0]);
  close(out[0]);
  waitForExit(pid, 10s);
  std::vector<std::string> entries;
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    entries.push_back(text.substr(at, end - at));
  }
  return entries;
}

TEST(StartChild, SetsAndTakesOutTheEnvironmentALaterSettingWinning) {
  setenv("POLITY_PROCESS_TEST_GONE", "here", 1);
  setenv("POLITY_PROCESS_TEST_KEPT", "kept", 1);
  setenv("POLITY_PROCESS_TEST_SET", "inherited", 1);
  const std::vector<std::string> entries = environmentOf(
      {.argv = {},
       .environment = {{"POLITY_PROCESS_TEST_SET", "first"}, {"POLITY_PROCESS_TEST_SET", "second"}},
       .unset = {"POLITY_PROCESS_TEST_GONE"}});
  for (const char* name : {"POLITY_PROCESS_TEST_GONE", "POLITY_PROCESS_TEST_KEPT", "POLITY_PROCESS_TEST_SET"}) {
    unsetenv(name);
  }
  std::vector<std::string> ours;
  std::copy_if(entries.begin(), entries.end(), std::back_inserter(ours),
               [](const std::string& e) { return e.starts_with("POLITY_PROCESS_TEST_"); });
  std::sort(ours.begin(), ours.end());
  EXPECT_EQ(ours, (std::vector<std::string>{"POLITY_PROCESS_TEST_KEPT=kept", "POLITY_PROCESS_TEST_SET=second"}));
}

// Given descriptors land on their numbers even when one's number is another's source;
// nothing else of the parent's is left open in the child.
TEST(StartChild, GivesDescriptorsAndClosesTheRest) {
  int a[2], b[2];
  ASSERT_EQ(pipe(a), 0);
  ASSERT_EQ(pipe(b), 0);
  // b's write end on 8 and a's on 9 (above the pipes), then given crosswise: 8 <- 9 and 9 <- 8.
  ASSERT_LT(std::max(a[1], b[1]), 8);
  ASSERT_GE(dup2(b[1], 8), 0);
  ASSERT_GE(dup2(a[1], 9), 0);
  int stray[2];
  ASSERT_EQ(pipe(stray), 0);
  const pid_t pid = startChild({.argv = {"sh", "-c",
                                         "echo to-a >&8; echo to-b >&9; "
                                         "if [ -e /proc/$$/fd/" + std::to_string(stray[1]) + " ]; then echo leaked >&8; fi"},
                                .descriptors = {{8, 9}, {9, 8}}});
  for (int fd : {a[1], b[1], 8, 9, stray[1]}) close(fd);
  const std::string toA = readToEnd(a[0]);
  const std::string toB = readToEnd(b[0]);
  ASSERT_TRUE(waitForExit(pid, 10s));
  EXPECT_EQ(toA, "to-a\n");
  EXPECT_EQ(toB, "to-b\n");
  for (int fd : {a[0], b[0], stray[0]}) close(fd);
}

// Started from a script's background or under nohup, the suite inherits ignored and
// blocked signals; its children must not, or a test's signal would do nothing.
TEST(StartChild, StartsTheChildWithNoSignalIgnoredOrBlocked) {
  struct sigaction ignore {}, savedInt {}, savedHup {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &savedInt);
  sigaction(SIGHUP, &ignore, &savedHup);
  sigset_t term, savedMask;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &term, &savedMask);
  int out[2];
  const bool piped = pipe(out) == 0;
  pid_t pid = -1;
  if (piped) {
    pid = startChild({.argv = {"grep", "-E", "^Sig(Ign|Blk):", "/proc/self/status"},
                      .descriptors = {{STDOUT_FILENO, out[1]}}});
    close(out[1]);
  }
  sigaction(SIGINT, &savedInt, nullptr);
  sigaction(SIGHUP, &savedHup, nullptr);
  pthread_sigmask(SIG_SETMASK, &savedMask, nullptr);
  ASSERT_TRUE(piped);
  const std::string said = readToEnd(out[0]);
  close(out[0]);
  ASSERT_TRUE(waitForExit(pid, 10s));
  // The C library keeps a few signals to itself (glibc: 32 and 33); whatever a parent
  // left on those, no program can change. Every other one must be clear.
  const auto unsettable = [](int signal) {
    struct sigaction current {};
    return sigaction(signal, nullptr, &current) != 0;
  };
  for (const char* line : {"SigBlk:\t", "SigIgn:\t"}) {
    const std::size_t at = said.find(line);
    ASSERT_NE(at, std::string::npos) << said;
    const unsigned long long bits = std::stoull(said.substr(at + std::strlen(line), 16), nullptr, 16);
    for (int signal = 1; signal <= 64; ++signal) {
      if ((bits >> (signal - 1)) & 1) {
        EXPECT_TRUE(unsettable(signal)) << line << "signal " << signal;
      }
    }
  }
}

TEST(StartChild, AProgramThatCannotRunEndsWith127) {
  const pid_t pid = startChild({.argv = {"/nonexistent/polity-process-test"}});
  const auto status = waitForExit(pid, 10s);
  ASSERT_TRUE(status && WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 127);
}

TEST(WaitForExit, GivesUpAtTheLimitAndKillGroupEndsTheGroup) {
  // The shell leads its own group (a session of its own), with a child that would outlive
  // it: the hang-up that the leader's end sends its terminal's group is ignored.
  PtyPair terminal;
  ASSERT_TRUE(terminal.opened());
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t pid = startChild({.argv = {"sh", "-c", "trap '' HUP; sleep 30 & echo $!; wait"},
                                .controllingTerminal = terminal.slaveName,
                                .descriptors = {{STDOUT_FILENO, out[1]}}});
  close(out[1]);
  bool ended = false;
  std::string said;
  for (const Deadline deadline(10s); said.find('\n') == std::string::npos && !ended && !deadline.passed();) {
    said += readOnce(out[0], deadline.millisecondsLeft(), ended);
  }
  const pid_t sleeper = static_cast<pid_t>(std::atoi(said.c_str()));
  ASSERT_GT(sleeper, 0) << said;
  const Nanos asked = monotonicNanos();
  EXPECT_FALSE(waitForExit(pid, 100ms));
  EXPECT_GE(since(asked), 100ms);
  killGroup(pid);
  EXPECT_EQ(kill(pid, 0), -1);  // reaped
  // The sleeper, a child of the shell, held the pipe's other end: it is gone with the group.
  ended = false;
  for (const Deadline deadline(5s); !ended && !deadline.passed();) readOnce(out[0], deadline.millisecondsLeft(), ended);
  EXPECT_TRUE(ended) << "the group's other process outlived it";
  close(out[0]);
}

TEST(RunOnPipes, ReadsBothPipesTogether) {
  // More on standard error than a pipe holds, then standard output: read one pipe after
  // the other, the child would block on the full one for good.
  const PlainRun run = runOnPipes({"/bin/sh", "-c", "head -c 300000 /dev/zero | tr '\\0' e >&2; echo out"});
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 0);
  EXPECT_EQ(run.out, "out\n");
  EXPECT_EQ(run.err, std::string(300000, 'e'));
}

TEST(RunOnPipes, StandardOutputToAFileOrClosed) {
  const PlainRun full = runOnPipes({"/bin/sh", "-c", "echo x || echo failed >&2"}, false, "/dev/full");
  EXPECT_EQ(full.out, "");
  EXPECT_NE(full.err.find("failed"), std::string::npos) << full.err;
  const PlainRun closed = runOnPipes({"/bin/sh", "-c", "if echo x 2>/dev/null; then echo open >&2; else echo closed >&2; fi"},
                                     false, closedOutput);
  EXPECT_NE(closed.err.find("closed"), std::string::npos) << closed.err;
  const PlainRun input = runOnPipes({"/bin/sh", "-c", "if [ -t 0 ]; then echo terminal; else echo other; fi"}, true);
  EXPECT_EQ(input.out, "terminal\n");
}

TEST(RunInChild, ToldApartFinishedDiedAndTimedOut) {
  const ChildRun finished = runInChild([] { return std::vector<std::string>{"one", "", "three"}; }, 10s);
  EXPECT_EQ(finished.outcome, ChildRun::Outcome::finished);
  EXPECT_EQ(finished.fields, (std::vector<std::string>{"one", "", "three"}));
  const ChildRun died = runInChild([]() -> std::vector<std::string> { abort(); }, 10s);
  EXPECT_EQ(died.outcome, ChildRun::Outcome::died);
  EXPECT_TRUE(WIFSIGNALED(died.status) && WTERMSIG(died.status) == SIGABRT);
  const Nanos started = monotonicNanos();
  const ChildRun stuck = runInChild([]() -> std::vector<std::string> { pause(); return {}; }, 200ms);
  EXPECT_EQ(stuck.outcome, ChildRun::Outcome::timedOut);
  EXPECT_LT(since(started), 5s);
}

TEST(Deadline, CountsDownAndRoundsUp) {
  // Far off, so that no pause of a loaded machine between here and the looks can pass it.
  const Deadline far(60s);
  EXPECT_FALSE(far.passed());
  EXPECT_GT(far.millisecondsLeft(), 0);
  EXPECT_LE(far.millisecondsLeft(), 60'000);
  const Deadline deadline(50ms);
  EXPECT_LE(deadline.millisecondsLeft(), 50);
  poll(nullptr, 0, 60);
  EXPECT_TRUE(deadline.passed());
  EXPECT_EQ(deadline.millisecondsLeft(), 0);
}

}  // namespace
}  // namespace polity::testing
