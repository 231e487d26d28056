// SPDX-License-Identifier: MIT
// The writer's descriptor, the signal pipe and the last resort through failing system
// calls, each result injected at its one call.
// Divisions: the writer's descriptor (its own or the shared one); the signal pipe (set
// up, its handler, take, stopping the job); the last resort's three steps and its message.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/terminal/modes/last_resort.h"
#include "host/terminal/modes/signal_pipe.h"
#include "host/terminal/output/terminal_output.h"
#include "host/terminal/output/vt.h"
#include "pipe_ends.h"
#include "replaced_call.h"
#include "support/process.h"

namespace polity::terminal {
namespace {

using testing::Replaced;
using Pipe = testing::PipeEnds;

// Calls ::fcntl itself, so a replaced sys::Table::fcntl never changes the answer. A closed
// descriptor gives -1, which has every bit set and so counts as non-blocking: an EXPECT_FALSE on
// this also fails if the descriptor was closed.
bool nonBlocking(int fd) { return (::fcntl(fd, F_GETFL) & O_NONBLOCK) != 0; }

// ---- The writer's descriptor ----

struct OpenCase {
  const char* name;
  bool named;           // ttyname gives a name
  bool opens;           // opening it again succeeds
  bool sameDevice;      // and fstat shows the same terminal
  bool flagsReadable;   // F_GETFL on the shared descriptor succeeds
  // What the writer must end up with: a descriptor of its own, the shared one made non-blocking,
  // or the given one with sharedFd() at -1, since flags that could not be read cannot be put back.
  enum { own, shared, asGiven } writesThrough;
};
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class WriterDescriptor : public ::testing::TestWithParam<OpenCase> {};

// The replacements are made before the writer and outlive it, so the closes its destructor makes
// are recorded too. The checks after the inner block see what it left behind.
TEST_P(WriterDescriptor, IsItsOwnOrTheSharedOnePutBack) {
  const OpenCase& c = GetParam();
  Pipe terminal;
  Pipe other;  // stands for the terminal opened again
  std::vector<int> closed;
  std::optional<int> openFlags;
  // Not const, because ttyname returns a plain char*. The path need not exist: open is replaced as
  // well.
  static char name[] = "/dev/pts/test";
  Replaced<&sys::Table::ttyname> ttyname([&](int) -> char* { return c.named ? name : nullptr; });
  // A duplicate gives the writer a descriptor it may close while the Pipe keeps its own. The
  // duplicate ignores the flags asked for, so they are kept and checked below instead of being
  // read back from the descriptor.
  Replaced<&sys::Table::open> open([&](const char*, int flags) {
    openFlags = flags;
    errno = EACCES;
    return c.opens ? ::dup(other.write) : -1;
  });
  // Counts up so that no two fstat calls agree when the devices should differ: the first gets 1,
  // the second 2. With sameDevice set, each call gets the same number.
  dev_t devices = 0;
  Replaced<&sys::Table::fstat> fstat([&](int, struct stat* s) {
    *s = {};
    s->st_mode = S_IFCHR;
    s->st_rdev = c.sameDevice ? 0x8800 : ++devices;
    return 0;
  });
  // Recorded and then really closed, so the test leaks nothing and can tell which descriptors the
  // writer took for its own.
  Replaced<&sys::Table::close> close([&](int fd) {
    closed.push_back(fd);
    return sys::calls.close.real(fd);
  });
  Replaced<&sys::Table::fcntl> fcntl([&](int fd, int command, int argument) {
    if (command == F_GETFL && !c.flagsReadable) {
      errno = EBADF;
      return -1;
    }
    return sys::calls.fcntl.real(fd, command, argument);
  });

  // Remembered outside the block, because the writer's number can be compared with the last close
  // only after its destructor has run.
  std::optional<int> own;
  {
    TerminalOutput writer;
    writer.open(terminal.write);
    if (c.named) {
      ASSERT_TRUE(openFlags);
      EXPECT_TRUE(*openFlags & O_NONBLOCK) << "a descriptor of our own is opened non-blocking";
      // Without O_NOCTTY, a session leader that has no controlling terminal could gain this one
      // just by opening it.
      EXPECT_TRUE(*openFlags & O_NOCTTY);
    }
    switch (c.writesThrough) {
      case OpenCase::own:
        EXPECT_NE(writer.fd(), terminal.write);
        EXPECT_EQ(writer.sharedFd(), -1);
        EXPECT_FALSE(nonBlocking(terminal.write)) << "the shared descriptor was changed";
        own = writer.fd();
        break;
      case OpenCase::shared:
        EXPECT_EQ(writer.fd(), terminal.write);
        EXPECT_EQ(writer.sharedFd(), terminal.write);
        EXPECT_TRUE(nonBlocking(terminal.write));
        writer.lend();
        EXPECT_FALSE(nonBlocking(terminal.write)) << "lent with its flags as found";
        writer.takeBack();
        EXPECT_TRUE(nonBlocking(terminal.write));
        break;
      case OpenCase::asGiven:
        EXPECT_EQ(writer.fd(), terminal.write);
        EXPECT_EQ(writer.sharedFd(), -1);
        break;
    }
    // A descriptor opened and found to be another terminal is closed at once.
    if (c.opens && !c.sameDevice) {
      // Checked while the writer still lives, so the one close must have come from open() and not
      // from the destructor.
      EXPECT_EQ(closed.size(), 1u);
    }
  }
  EXPECT_FALSE(nonBlocking(terminal.write)) << "the shared descriptor's flags were not put back";
  // The row with a different device is left out of both branches: its one close was counted above,
  // and the writer had no descriptor of its own to close at the end.
  if (own) {
    EXPECT_EQ(closed.back(), *own);
  } else if (!c.opens || c.sameDevice) {
    EXPECT_TRUE(closed.empty()) << "closed a descriptor that was not its own";
  }
}

// In another_terminal_by_that_name the open succeeds, the two fstat calls give 1 and 2, the new
// descriptor is closed, and the writer falls back to the shared one just as it does when there is
// no name.
INSTANTIATE_TEST_SUITE_P(
    Injected, WriterDescriptor,
    ::testing::Values(OpenCase{"opened_again", true, true, true, true, OpenCase::own},
                      OpenCase{"no_name", false, false, false, true, OpenCase::shared},
                      OpenCase{"not_ours_to_open", true, false, false, true, OpenCase::shared},
                      OpenCase{"another_terminal_by_that_name", true, true, false, true, OpenCase::shared},
                      OpenCase{"flags_unreadable", false, false, false, false, OpenCase::asGiven}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The signal pipe ----

TEST(SignalPipeSetUp, ANoPipeOrAPipeThatCannotBeMadeNonBlockingInstallsNothing) {
  struct Case {
    const char* name;
    bool pipeFails;
    int failingCommand;  // the fcntl command that fails; 0 for none
  };
  // The first row fails before there is anything to close. The other two fail with both ends open,
  // so both must be closed again.
  const Case cases[] = {
      {"no pipe", true, 0},
      {"not non-blocking", false, F_SETFL},
      {"not close-on-exec", false, F_SETFD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stays empty when the pipe call fails, so the comparison at the end then demands that nothing
    // was closed. Otherwise it holds the read end and then the write end, and the closes must come
    // in that order.
    std::vector<int> ends, closed;
    int handlersSet = 0;
    Replaced<&sys::Table::pipe> pipe([&](int* fds) {
      if (c.pipeFails) {
        errno = EMFILE;
        return -1;
      }
      const int result = sys::calls.pipe.real(fds);
      ends = {fds[0], fds[1]};
      return result;
    });
    Replaced<&sys::Table::fcntl> fcntl([&](int fd, int command, int argument) {
      if (command == c.failingCommand) {
        errno = EINVAL;
        return -1;
      }
      return sys::calls.fcntl.real(fd, command, argument);
    });
    Replaced<&sys::Table::close> close([&](int fd) {
      closed.push_back(fd);
      return sys::calls.close.real(fd);
    });
    // Counts every call, those of the destructor included: a handler installed before the pipe is
    // ready, or an action put back that was never replaced, would show.
    Replaced<&sys::Table::sigaction> sigaction([&](int signal, const struct sigaction* action, struct sigaction* old) {
      ++handlersSet;
      return sys::calls.sigaction.real(signal, action, old);
    });
    {
      // A block of its own, so that the destructor has run before the closes are compared. A
      // second close of either end would make the list longer than ends.
      SignalPipe signals;
      EXPECT_FALSE(signals.installed());
      EXPECT_EQ(signals.fd(), -1);
    }
    EXPECT_EQ(handlersSet, 0);
    EXPECT_EQ(closed, ends) << "both ends are closed, once";
  }
}

// The handler runs inside whatever call the signal interrupts: errno is that call's.
TEST(SignalPipeHandler, APipeThatIsFullLeavesErrnoAsItWas) {
  SignalPipe signals;
  ASSERT_TRUE(signals.installed());
  // Changed from inside a signal handler, where volatile sig_atomic_t is the type that may be
  // written.
  volatile sig_atomic_t handlerWrites = 0;
  Replaced<&sys::Table::write> write([&](int, const void*, std::size_t) -> ssize_t {
    handlerWrites = handlerWrites + 1;
    errno = EAGAIN;
    return -1;
  });
  // A value other than the EAGAIN the replaced write sets, so an errno that leaks out of the
  // handler is told apart from one that was kept.
  errno = ERANGE;
  // raise returns only after the handler has, so errno and the count can be checked on the next
  // lines without waiting.
  std::raise(SIGWINCH);
  EXPECT_EQ(errno, ERANGE);
  EXPECT_EQ(handlerWrites, 1);
  // The replaced write put no byte in the pipe, so the signal is lost and not reported later.
  EXPECT_TRUE(signals.take().empty());
}

TEST(SignalPipeTake, EINTRIsReadAgainAndEAGAINIsTheEnd) {
  SignalPipe signals;
  ASSERT_TRUE(signals.installed());
  // Raised before read is replaced: both handlers have finished and their bytes wait in the pipe,
  // in this order, when take() starts.
  std::raise(SIGWINCH);
  std::raise(SIGCONT);
  int reads = 0;
  Replaced<&sys::Table::read> read([&](int fd, void* data, std::size_t size) -> ssize_t {
    if (++reads == 1) {
      errno = EINTR;
      return -1;
    }
    return sys::calls.read.real(fd, data, size);
  });
  EXPECT_EQ(signals.take(), (std::vector<int>{SIGWINCH, SIGCONT}));
  EXPECT_EQ(reads, 3);  // interrupted, the two bytes, then EAGAIN from the empty pipe
  EXPECT_TRUE(signals.take().empty());
}

// Stopping the job: SIGTSTP at its default action for the kill, ours again after.
TEST(SignalPipeStop, StopsTheWholeGroupWithTheDefaultAction) {
  struct Case {
    const char* name;
    bool sigactionFails;
    // What kill must be called with. Process 0 means every process in the caller's own group, so a
    // job of several processes stops as one.
    std::vector<std::pair<pid_t, int>> kills;
  };
  const Case cases[] = {
      {"stops", false, {{0, SIGTSTP}}},
      {"cannot set the default action", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignalPipe signals;
    ASSERT_TRUE(signals.installed());
    // The handler SignalPipe installed, read before anything is replaced. The leading :: reaches
    // the system's function, past the local variable of the same name declared further down.
    struct sigaction ours {};
    ASSERT_EQ(::sigaction(SIGTSTP, nullptr, &ours), 0);
    std::vector<std::pair<pid_t, int>> kills;
    std::vector<void (*)(int)> actionAtKill;
    Replaced<&sys::Table::sigaction> sigaction([&](int signal, const struct sigaction* action, struct sigaction* old) {
      if (c.sigactionFails) {
        errno = EINVAL;
        return -1;
      }
      return sys::calls.sigaction.real(signal, action, old);
    });
    // Stands in for the real kill, which would stop the test's own process group. It reads the
    // action in force at that moment, the only time it should be the default.
    Replaced<&sys::Table::kill> kill([&](pid_t pid, int signal) {
      kills.emplace_back(pid, signal);
      struct sigaction now {};
      ::sigaction(SIGTSTP, nullptr, &now);
      actionAtKill.push_back(now.sa_handler);
      return 0;
    });
    signals.stopJob();
    EXPECT_EQ(kills, c.kills);
    // With sigaction failing there was no kill, so this list is empty and the loop checks nothing;
    // the comparison of kills covers that row.
    for (auto* handler : actionAtKill) EXPECT_EQ(handler, SIG_DFL);
    struct sigaction after {};
    ASSERT_EQ(::sigaction(SIGTSTP, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, ours.sa_handler) << "the pipe's handler is not back";
  }
}

// ---- The last resort ----

struct Step {
  enum Kind { modes, release, flags } kind;
  int fd;
  int argument;  // tcsetattr's when, F_SETFL's flags; unused for the release
  // Compares all three members, so a release is recorded with argument 0 here and in the table
  // alike.
  bool operator==(const Step&) const = default;
};
void PrintTo(const Step& s, std::ostream* os) { *os << "{" << s.kind << ", fd " << s.fd << ", " << s.argument << "}"; }

struct ResortCase {
  const char* name;
  int outputFd, flagsFd;
  // The errno each call fails with; 0 lets it succeed.
  int modesError, writeError;
  std::vector<Step> steps;
};
void PrintTo(const ResortCase& c, std::ostream* os) { *os << c.name; }

class LastResortCalls : public ::testing::TestWithParam<ResortCase> {};

// Each step once, none waiting, each whatever the one before it did; the flags last,
// so the release is written while the output cannot block.
TEST_P(LastResortCalls, PutsBackWhatItCanWithoutWaiting) {
  const ResortCase& c = GetParam();
  // Need not be an open descriptor, as the calls that would use it are replaced. The tables below
  // repeat this number and the flags, so they must change together.
  constexpr int modeFd = 1000;
  constexpr int flags = O_RDWR | O_APPEND;
  std::vector<Step> steps;
  std::string released;
  int polls = 0;
  Replaced<&sys::Table::tcsetattr> tcsetattr([&](int fd, int when, const termios*) {
    steps.push_back({Step::modes, fd, when});
    errno = c.modesError;
    return c.modesError == 0 ? 0 : -1;
  });
  Replaced<&sys::Table::write> write([&](int fd, const void* data, std::size_t size) -> ssize_t {
    steps.push_back({Step::release, fd, 0});
    released.assign(static_cast<const char*>(data), size);
    errno = c.writeError;
    return c.writeError == 0 ? static_cast<ssize_t>(size) : -1;
  });
  // Only F_SETFL counts as a step; any other command just succeeds, unrecorded.
  Replaced<&sys::Table::fcntl> fcntl([&](int fd, int command, int argument) {
    if (command == F_SETFL) steps.push_back({Step::flags, fd, argument});
    return 0;
  });
  Replaced<&sys::Table::poll> poll([&](pollfd*, nfds_t, int) {
    ++polls;
    return 0;
  });
  // arm installs a terminate handler, which the message test below relies on. The one found here
  // is put back so that it does not stay for later tests.
  const std::terminate_handler before = std::get_terminate();
  lastResort::arm(modeFd, termios{}, c.outputFd, c.flagsFd, flags);
  lastResort::restoreTerminal();
  lastResort::restoreTerminal();  // once only: the copies were for one use
  lastResort::disarm();
  std::set_terminate(before);
  // Order counts in this comparison, and so does number: had the second restoreTerminal() acted,
  // each step would appear twice.
  EXPECT_EQ(steps, c.steps);
  EXPECT_EQ(polls, 0);
  // With no output descriptor nothing is written and released stays empty, so there is no text to
  // check.
  if (c.outputFd >= 0) {
    EXPECT_EQ(released.rfind(vt::cancel, 0), 0u) << "CAN first, for a sequence cut short";
    EXPECT_NE(released.find(vt::resetColours), std::string::npos);
    EXPECT_NE(released.find(vt::showCursor), std::string::npos);
  }
}

// Different numbers, so a release sent to the shared descriptor, or flags set on the output one,
// would not match.
constexpr int out = 1001, shared = 1002;
constexpr int flagsBack = O_RDWR | O_APPEND;

// The first four rows expect the same steps: refused modes do not hold back the release, and a
// release that fails with EAGAIN or EINTR is not tried again, yet the flags still follow.
INSTANTIATE_TEST_SUITE_P(
    Injected, LastResortCalls,
    ::testing::Values(
        ResortCase{"all_well", out, shared, 0, 0,
                   {{Step::modes, 1000, TCSANOW}, {Step::release, out, 0}, {Step::flags, shared, flagsBack}}},
        ResortCase{"modes_refused", out, shared, EIO, 0,
                   {{Step::modes, 1000, TCSANOW}, {Step::release, out, 0}, {Step::flags, shared, flagsBack}}},
        ResortCase{"the_release_would_block", out, shared, 0, EAGAIN,
                   {{Step::modes, 1000, TCSANOW}, {Step::release, out, 0}, {Step::flags, shared, flagsBack}}},
        ResortCase{"the_release_interrupted", out, shared, 0, EINTR,
                   {{Step::modes, 1000, TCSANOW}, {Step::release, out, 0}, {Step::flags, shared, flagsBack}}},
        ResortCase{"no_flags_to_put_back", out, -1, 0, 0, {{Step::modes, 1000, TCSANOW}, {Step::release, out, 0}}},
        ResortCase{"no_output", -1, -1, 0, 0, {{Step::modes, 1000, TCSANOW}}}),
    [](const auto& info) { return std::string(info.param.name); });

// What is said on standard error: continued after a short write, left at once when the
// write fails (a stalled terminal must not hold the abort back).
TEST(LastResortMessage, IsContinuedOrLeftButNeverWaitedFor) {
  struct Case {
    const char* name;
    int error;  // 0: one byte at a time; -1: the write never returns
    std::string said;
    int endsBy = SIGABRT;
  };
  // In the first row each write takes one byte, so the 37 bytes of the message need 37 writes. In
  // the two error rows nothing gets through, and the child must still end by SIGABRT.
  const Case cases[] = {
      {"a byte at a time", 0, "polity: ended by an unexpected error\n"},
      {"would block", EAGAIN, ""},
      {"gone", EIO, ""},
      {"a terminal that never takes it", -1, "", SIGALRM},  // the alarm ends the wait
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int errors[2];
    ASSERT_EQ(::pipe(errors), 0);
    const testing::ChildRun run = testing::runInChild(
        [&]() -> std::vector<std::string> {
          ::dup2(errors[1], STDERR_FILENO);
          Replaced<&sys::Table::tcsetattr> tcsetattr([](int, int, const termios*) { return 0; });
          // Only standard error is interfered with; other descriptors get the real write, so
          // whatever else the child writes still works.
          Replaced<&sys::Table::write> write([&](int fd, const void* data, std::size_t size) -> ssize_t {
            if (fd != STDERR_FILENO) return sys::calls.write.real(fd, data, size);
            while (c.error == -1) ::pause();
            if (c.error != 0) {
              errno = c.error;
              return -1;
            }
            // A real but short write: it reports 1 however much was offered, and the rest must be
            // offered again.
            return sys::calls.write.real(fd, data, 1);
          });
          // With -1 for the output and the flags, the modes are the only step left, and their call
          // is replaced, so descriptor 1000 is never touched.
          lastResort::arm(1000, termios{}, -1, -1, -1);
          // Called with no exception in flight, so the message ends after "error" with no reason
          // added.
          std::terminate();
        },
        std::chrono::seconds(15));
    ::close(errors[1]);
    // Reads until end of file, which comes only once every write end is closed: the parent's just
    // above, the child's when it ends.
    const std::string said = testing::readToEnd(errors[0]);
    ::close(errors[0]);
    ASSERT_NE(run.outcome, testing::ChildRun::Outcome::timedOut);
    ASSERT_TRUE(WIFSIGNALED(run.status));
    // Tells the two endings apart: SIGABRT when the message was finished or given up, SIGALRM when
    // the write never returned. The alarm has to come before the 15 seconds are over, or the run
    // counts as timed out.
    EXPECT_EQ(WTERMSIG(run.status), c.endsBy);
    EXPECT_EQ(said, c.said);
  }
}

}  // namespace
}  // namespace polity::terminal
