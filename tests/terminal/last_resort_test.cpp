// SPDX-License-Identifier: MIT
// The terminal host on a pseudo-terminal of its own, in a child process that ends in the
// worst ways: std::terminate, and what the orderly way out does not see.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "host/terminal/terminal_host.h"
#include "host/terminal/output/terminal_output.h"
#include "host/terminal/output/vt.h"
#include "replaced_call.h"
#include "support/process.h"

namespace polity::terminal {
namespace {

using namespace std::chrono_literals;

using Pty = testing::PtyPair;

struct Fault {
  const char* name;
  std::function<void()> fault;
  std::string said;  // the end of what standard error says
};

void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

class LastResort : public ::testing::TestWithParam<Fault> {};

// A destructor, a callback from C: code through which no exception may pass.
void passNothing(const std::function<void()>& work) noexcept { work(); }
void throwWhereNoneMayPass() { passNothing([] { throw std::runtime_error("a fault of the test's own"); }); }

TEST_P(LastResort, HandsTheTerminalBackAndSaysWhy) {
  Pty pty;
  ASSERT_GE(pty.slave, 0);
  termios before{};
  ASSERT_EQ(tcgetattr(pty.slave, &before), 0);
  int errors[2];
  ASSERT_EQ(pipe(errors), 0);
  const testing::ChildRun run = testing::runInChild(
      [&]() -> std::vector<std::string> {
        dup2(errors[1], STDERR_FILENO);
        TerminalHost host(pty.slave, pty.slave, WidthChoice::narrow, Colours::game,
                          std::make_unique<sound::NoSound>());
        std::string error;
        if (!host.start(error)) _exit(3);
        termios raw{};
        tcgetattr(pty.slave, &raw);
        if (std::memcmp(&raw, &before, sizeof raw) == 0) _exit(4);  // not raw: the test would prove nothing
        GetParam().fault();
        _exit(5);
      },
      15s);
  close(errors[1]);
  ASSERT_NE(run.outcome, testing::ChildRun::Outcome::timedOut);
  ASSERT_TRUE(WIFSIGNALED(run.status)) << "exit status " << WEXITSTATUS(run.status);
  EXPECT_EQ(WTERMSIG(run.status), SIGABRT);
  termios after{};
  ASSERT_EQ(tcgetattr(pty.slave, &after), 0);
  EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0) << "the terminal was left raw";
  const std::string shown = testing::readAvailable(pty.master);
  EXPECT_NE(shown.rfind(vt::showCursor), std::string::npos) << "the cursor was left hidden";
  const std::string said = testing::readToEnd(errors[0]);
  close(errors[0]);
  EXPECT_EQ(said.rfind("polity: ended by an unexpected error", 0), 0u) << said;
  EXPECT_TRUE(said.size() >= GetParam().said.size() &&
              said.compare(said.size() - GetParam().said.size(), std::string::npos, GetParam().said) == 0)
      << said;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LastResort,
    ::testing::Values(Fault{"ExceptionWhereNoneMayPass", throwWhereNoneMayPass, ": a fault of the test's own\n"},
                      Fault{"ExceptionLeavingAThread",
                            [] { std::thread([] { throw std::logic_error("nobody caught this"); }).join(); },
                            ": nobody caught this\n"},
                      Fault{"NonStandardExceptionLeavingAThread", [] { std::thread([] { throw 42; }).join(); },
                            "error\n"},
                      Fault{"TerminateCalled", [] { std::terminate(); }, "error\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// On a terminal it could not open again (the shell's, shared), a crash puts back the
// file status flags the program changed: the shell's next read must not find O_NONBLOCK.
TEST(LastResortOnASharedTerminal, ACrashLeavesItsFlagsAsFound) {
  Pty pty;
  ASSERT_GE(pty.slave, 0);
  const int flags = fcntl(pty.slave, F_GETFL);
  ASSERT_EQ(flags & O_NONBLOCK, 0);
  const testing::ChildRun run = testing::runInChild(
      [&]() -> std::vector<std::string> {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDERR_FILENO);
        testing::Replaced<&sys::Table::ttyname> notOurs([](int) -> char* { return nullptr; });
        TerminalHost host(pty.slave, pty.slave, WidthChoice::narrow, Colours::game,
                          std::make_unique<sound::NoSound>());
        std::string error;
        if (!host.start(error)) _exit(3);
        if ((fcntl(pty.slave, F_GETFL) & O_NONBLOCK) == 0) _exit(4);  // not shared: the test would prove nothing
        std::terminate();
      },
      15s);
  ASSERT_NE(run.outcome, testing::ChildRun::Outcome::timedOut);
  ASSERT_TRUE(WIFSIGNALED(run.status)) << "exit status " << WEXITSTATUS(run.status);
  EXPECT_EQ(WTERMSIG(run.status), SIGABRT);
  EXPECT_EQ(fcntl(pty.slave, F_GETFL), flags) << "left non-blocking";
}

// Writing without blocking changes nothing that another user of the terminal shares.
TEST(TerminalOutput, OwnDescriptorOnATerminalLeavesTheSharedOneAlone) {
  Pty pty;
  ASSERT_GE(pty.slave, 0);
  const int flags = fcntl(pty.slave, F_GETFL);
  TerminalOutput output;
  output.open(pty.slave);
  EXPECT_NE(output.fd(), pty.slave);
  EXPECT_EQ(output.sharedFd(), -1);
  EXPECT_NE(fcntl(output.fd(), F_GETFL) & O_NONBLOCK, 0);
  EXPECT_NE(fcntl(output.fd(), F_GETFD) & FD_CLOEXEC, 0);
  EXPECT_EQ(fcntl(pty.slave, F_GETFL), flags);
  ASSERT_EQ(write(output.fd(), "x", 1), 1);
  EXPECT_EQ(testing::readAvailable(pty.master), "x");
  output.close();
  EXPECT_EQ(output.fd(), -1);
  EXPECT_EQ(fcntl(pty.slave, F_GETFL), flags);
}

// One that cannot be opened again (here a pipe): made non-blocking itself, and handed
// back as found around a stop and at the end.
TEST(TerminalOutput, SharedDescriptorIsPutBackAsFound) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const int flags = fcntl(ends[1], F_GETFL);
  ASSERT_EQ(flags & O_NONBLOCK, 0);
  {
    TerminalOutput output;
    output.open(ends[1]);
    EXPECT_EQ(output.fd(), ends[1]);
    EXPECT_EQ(output.sharedFd(), ends[1]);
    EXPECT_EQ(output.sharedFlags(), flags);
    EXPECT_NE(fcntl(ends[1], F_GETFL) & O_NONBLOCK, 0);
    output.lend();
    EXPECT_EQ(fcntl(ends[1], F_GETFL), flags);
    output.takeBack();
    EXPECT_NE(fcntl(ends[1], F_GETFL) & O_NONBLOCK, 0);
  }  // closed by its destructor
  EXPECT_EQ(fcntl(ends[1], F_GETFL), flags);
  EXPECT_NE(fcntl(ends[1], F_GETFD), -1);  // the caller's descriptor stays open
  close(ends[0]);
  close(ends[1]);
}

}  // namespace
}  // namespace polity::terminal
