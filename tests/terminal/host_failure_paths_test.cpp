// SPDX-License-Identifier: MIT
// The terminal host's ways through a failing system call, each result injected at its
// one call: the terminal is two pipes, its modes and size are answered by the test.
// Divisions: the faked terminal; frames written (EAGAIN, EINTR, short writes, a terminal
// gone, signals during the wait); the release at the end; start; keys read; the size.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/screen_model.h"
#include "host/terminal/output/vt.h"
#include "host/terminal/terminal_host.h"
#include "pipe_ends.h"
#include "replaced_call.h"
#include "support/process.h"

namespace polity::terminal {
namespace {

using testing::Replaced;
using Pipe = testing::PipeEnds;

// What an injected call does instead of the real one: fail with `error`, or (error 0)
// pass at most `limit` bytes on to the real call; none is a read's end of file, or a
// write that took nothing.
struct Outcome {
  int error = 0;
  std::size_t limit = 0;
};
Outcome fails(int error) { return {error, 0}; }
Outcome passes(std::size_t bytes) { return {0, bytes}; }

struct PollCall {
  std::vector<pollfd> fds;
  int timeout;
};

// A host over pipes. The writes to the output, the reads of the input and every poll go
// through scripts the test fills; with the scripts empty each is the real call.
class FakedTerminal {
 public:
  explicit FakedTerminal(WidthChoice width = WidthChoice::narrow,
                         std::unique_ptr<sound::SoundOutput> sound = std::make_unique<sound::NoSound>())
      : host{input.read, output.write, width, Colours::game, std::move(sound)} {
    ::fcntl(output.read, F_SETFL, O_NONBLOCK);
  }

  std::string shown() { return testing::readAvailable(output.read); }
  void type(const std::string& keys) {
    ASSERT_EQ(::write(input.write, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  bool outputBlocks() const { return (::fcntl(output.write, F_GETFL) & O_NONBLOCK) == 0; }

  std::deque<Outcome> writes, reads;
  std::deque<std::function<int(pollfd*, nfds_t, int)>> polls;  // each in place of one poll
  std::vector<PollCall> pollCalls;
  int writeCalls = 0;
  std::optional<winsize> size = winsize{25, 80, 0, 0};  // nullopt: TIOCGWINSZ fails
  std::deque<int> setAttributeErrors;                   // 0: succeeds
  int getAttributeError = 0;
  std::vector<int> setAttributeWhens;
  std::vector<termios> attributesSet;
  termios found{};  // the settings the terminal has at start
  std::string answer;  // typed as the cursor position is asked for; none when empty

 private:
  static ssize_t injected(std::deque<Outcome>& script, ssize_t (*real)(int, void*, std::size_t), int fd, void* data,
                          std::size_t size) {
    if (script.empty()) return real(fd, data, size);
    const Outcome o = script.front();
    script.pop_front();
    if (o.error != 0) {
      errno = o.error;
      return -1;
    }
    if (o.limit == 0) {
      errno = EAGAIN;  // a call that succeeds leaves errno as an earlier failure set it
      return 0;
    }
    return real(fd, data, std::min(size, o.limit));
  }

  Replaced<&sys::Table::write> write_{[this](int fd, const void* data, std::size_t size) -> ssize_t {
    if (fd != output.write) return sys::calls.write.real(fd, data, size);
    ++writeCalls;
    const std::string_view bytes(static_cast<const char*>(data), size);
    if (!answer.empty() && bytes.find(vt::askCursorPosition) != std::string_view::npos) {
      // A terminal that answers at once: its answer is in the input before the write returns.
      type(std::exchange(answer, {}));
    }
    return injected(
        writes, [](int f, void* d, std::size_t s) { return sys::calls.write.real(f, d, s); }, fd,
        const_cast<void*>(data), size);
  }};
  Replaced<&sys::Table::read> read_{[this](int fd, void* data, std::size_t size) -> ssize_t {
    if (fd != input.read) return sys::calls.read.real(fd, data, size);
    return injected(reads, sys::calls.read.real, fd, data, size);
  }};
  Replaced<&sys::Table::poll> poll_{[this](pollfd* fds, nfds_t n, int timeout) {
    pollCalls.push_back({std::vector<pollfd>(fds, fds + n), timeout});
    if (polls.empty()) return sys::calls.poll.real(fds, n, timeout);
    const auto instead = std::move(polls.front());
    polls.pop_front();
    return instead(fds, n, timeout);
  }};
  Replaced<&sys::Table::ioctl> ioctl_{[this](int fd, unsigned long request, void* argument) {
    if (request != TIOCGWINSZ) return sys::calls.ioctl.real(fd, request, argument);
    if (!size) {
      errno = ENOTTY;
      return -1;
    }
    *static_cast<winsize*>(argument) = *size;
    return 0;
  }};
  Replaced<&sys::Table::tcgetattr> tcgetattr_{[this](int, termios* t) {
    *t = found;
    errno = getAttributeError;
    return getAttributeError == 0 ? 0 : -1;
  }};
  Replaced<&sys::Table::tcsetattr> tcsetattr_{[this](int, int when, const termios* t) {
    setAttributeWhens.push_back(when);
    attributesSet.push_back(*t);
    const int error = setAttributeErrors.empty() ? 0 : setAttributeErrors.front();
    if (!setAttributeErrors.empty()) setAttributeErrors.pop_front();
    errno = error;
    return error == 0 ? 0 : -1;
  }};
  Replaced<&sys::Table::tcflush> tcflush_{[](int, int) { return 0; }};
  // No name to open again: the host writes through the pipe it was given, made non-blocking.
  Replaced<&sys::Table::ttyname> ttyname_{[](int) -> char* { return nullptr; }};

 public:
  Pipe input, output;
  TerminalHost host;
};

console::Screen screenSaying(std::string_view text) {
  console::Screen screen;
  screen.writeBytes(text);
  return screen;
}

// Where most cases begin: the host started and a screen presented.
void startShowing(FakedTerminal& t) {
  std::string error;
  ASSERT_TRUE(t.host.start(error)) << error;
  t.host.present(screenSaying("HELLO"), true);
}

// The bytes of a frame on a terminal that takes everything at once.
std::string frameAsWritten() {
  FakedTerminal t;
  std::string error;
  EXPECT_TRUE(t.host.start(error)) << error;
  t.host.present(screenSaying("HELLO"), true);
  return t.shown();
}

// ---- Writes ----

struct WriteCase {
  const char* name;
  std::deque<Outcome> writes;
  std::deque<std::function<int(pollfd*, nfds_t, int)>> polls;
  bool written;      // the frame reaches the terminal whole
  int pollsForRoom;  // polls made while the frame was written
  bool breaks;       // the game is told to end, as by Ctrl+Break
};
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

int failPoll(int error) {
  errno = error;
  return -1;
}

class FrameWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(FrameWrite, FollowsTheWriteToItsEnd) {
  const WriteCase& c = GetParam();
  const std::string expected = frameAsWritten();
  ASSERT_NE(expected.find("HELLO"), std::string::npos);
  FakedTerminal t;
  std::string error;
  ASSERT_TRUE(t.host.start(error)) << error;
  t.pollCalls.clear();
  t.writes = c.writes;
  t.polls = c.polls;
  t.host.present(screenSaying("HELLO"), true);
  EXPECT_EQ(t.shown(), c.written ? expected : "");
  ASSERT_EQ(static_cast<int>(t.pollCalls.size()), c.pollsForRoom);
  for (const PollCall& call : t.pollCalls) {
    // The output and the signal pipe together, with no time limit while playing.
    ASSERT_EQ(call.fds.size(), 2u);
    EXPECT_EQ(call.fds[0].fd, t.output.write);
    EXPECT_EQ(call.fds[0].events, POLLOUT);
    EXPECT_GE(call.fds[1].fd, 0);
    EXPECT_NE(call.fds[1].fd, t.output.write);
    EXPECT_EQ(call.fds[1].events, POLLIN);
    EXPECT_EQ(call.timeout, -1);
  }
  EXPECT_EQ(t.host.takeBreak(), c.breaks);
  EXPECT_FALSE(t.host.endingSignal());
  // A later frame goes out only while the output works.
  const int callsBefore = t.writeCalls;
  t.host.present(screenSaying("HELLO WORLD"), true);
  EXPECT_EQ(t.shown().find("WORLD") != std::string::npos, c.written);
  if (!c.written) {
    EXPECT_EQ(t.writeCalls, callsBefore);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Injected, FrameWrite,
    ::testing::Values(
        WriteCase{"EAGAIN_waits_for_room_then_writes_on", {fails(EAGAIN)}, {}, true, 1, false},
        WriteCase{"EAGAIN_twice_waits_twice", {fails(EAGAIN), passes(7), fails(EAGAIN)}, {}, true, 2, false},
        WriteCase{"EINTR_is_retried_without_waiting", {fails(EINTR), fails(EINTR)}, {}, true, 0, false},
        WriteCase{"a_short_write_is_continued", {passes(1), passes(3), passes(2)}, {}, true, 0, false},
        WriteCase{"EINTR_in_the_wait_for_room_is_retried",
                  {fails(EAGAIN)},
                  {[](pollfd*, nfds_t, int) { return failPoll(EINTR); }},
                  true,
                  2,
                  false},
        WriteCase{"the_wait_for_room_failing_gives_the_output_up",
                  {fails(EAGAIN)},
                  {[](pollfd*, nfds_t, int) { return failPoll(EINVAL); }},
                  false,
                  1,
                  false},
        WriteCase{"an_error_in_the_wait_is_left_to_the_write_to_tell",
                  {fails(EAGAIN), fails(EIO)},
                  {[](pollfd* fds, nfds_t, int) {
                    fds[0].revents = POLLERR;
                    fds[1].revents = 0;
                    return 1;
                  }},
                  false,
                  1,
                  true},
        WriteCase{"EIO_is_a_terminal_gone_and_ends_the_game", {fails(EIO)}, {}, false, 0, true},
        WriteCase{"EPIPE_is_a_terminal_gone_and_ends_the_game", {fails(EPIPE)}, {}, false, 0, true},
        WriteCase{"nothing_taken_is_a_terminal_gone", {passes(0)}, {}, false, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// While a write waits, SIGTERM gives the frame up and ends the game; SIGWINCH waits
// until the frame is out and the loop comes round.
TEST(FrameWriteSignals, AnEndingSignalInTheWaitGivesTheFrameUp) {
  FakedTerminal t;
  std::string error;
  ASSERT_TRUE(t.host.start(error)) << error;
  t.writes = {fails(EAGAIN)};
  t.polls = {[](pollfd* fds, nfds_t n, int timeout) {
    std::raise(SIGTERM);
    return sys::calls.poll.real(fds, n, timeout);
  }};
  t.host.present(screenSaying("HELLO"), true);
  EXPECT_EQ(t.shown(), "");
  EXPECT_EQ(t.host.endingSignal(), SIGTERM);
  EXPECT_TRUE(t.host.takeBreak());
  t.host.finish();
  // The release still goes out, after CAN for the frame cut short.
  const std::string released = t.shown();
  EXPECT_EQ(released.rfind(vt::cancel, 0), 0u);
  EXPECT_NE(released.find(vt::showCursor), std::string::npos);
}

TEST(FrameWriteSignals, ASizeChangeInTheWaitIsActedOnAfterTheFrame) {
  const std::string expected = frameAsWritten();
  FakedTerminal t;
  std::string error;
  ASSERT_TRUE(t.host.start(error)) << error;
  t.writes = {fails(EAGAIN)};
  t.polls = {[&](pollfd* fds, nfds_t n, int timeout) {
    t.size = winsize{30, 100, 0, 0};
    std::raise(SIGWINCH);
    return sys::calls.poll.real(fds, n, timeout);
  }};
  t.host.present(screenSaying("HELLO"), true);
  EXPECT_EQ(t.shown(), expected);
  EXPECT_FALSE(t.host.takeBreak());
  t.host.sleepUntil(t.host.monotonicNow() + 1'000'000);
  EXPECT_NE(t.shown().find("HELLO"), std::string::npos) << "the new size was not drawn for";
}

// ---- The release at the end ----

TEST(Release, ATerminalThatTakesNothingIsLeftAfterTheGrace) {
  FakedTerminal t;
  ASSERT_NO_FATAL_FAILURE(startShowing(t));
  t.shown();
  t.writes = {fails(EAGAIN)};
  t.polls = {[](pollfd*, nfds_t, int) { return 0; }};  // the grace runs out
  t.pollCalls.clear();
  t.setAttributeWhens.clear();
  t.host.finish();
  ASSERT_EQ(t.pollCalls.size(), 1u);
  EXPECT_GT(t.pollCalls[0].timeout, 0);
  EXPECT_LE(t.pollCalls[0].timeout, 250);
  // The modes go back at once, not after output the terminal will not take.
  EXPECT_EQ(t.setAttributeWhens, std::vector<int>{TCSANOW});
  EXPECT_TRUE(t.outputBlocks()) << "the output's flags were not put back";
}

TEST(Release, ModesPutBackAfterTheOutputAndAgainAfterEINTR) {
  struct Case {
    const char* name;
    std::deque<int> errors;
    std::vector<int> whens;
  };
  const Case cases[] = {
      {"succeeds", {}, {TCSAFLUSH}},
      {"EINTR retried", {EINTR}, {TCSAFLUSH, TCSAFLUSH}},
      {"EIO not retried", {EIO}, {TCSAFLUSH}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakedTerminal t;
    ASSERT_NO_FATAL_FAILURE(startShowing(t));
    t.shown();
    t.setAttributeWhens.clear();
    t.setAttributeErrors = c.errors;
    t.host.finish();
    EXPECT_EQ(t.setAttributeWhens, c.whens);
    // The rest of the way out is taken whatever the modes did.
    EXPECT_NE(t.shown().find(vt::showCursor), std::string::npos);
    EXPECT_TRUE(t.outputBlocks());
    struct sigaction now {};
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << "the signal handlers were left in place";
  }
}

// ---- Start ----

// A second ending signal while the sound finishes (here raised by its close, the last
// step) does not end the program in the first one's place, nor by its own default action.
TEST(Release, ASecondEndingSignalWhileTheSoundFinishesLeavesTheFirst) {
  struct SignalAtClose final : sound::SoundOutput {
    void schedule(const console::ToneEntry&, Nanos) override {}
    void appendDue(Nanos, std::string&) override {}
    std::optional<Nanos> nextDue() const override { return std::nullopt; }
    std::string close() override {
      ::raise(SIGHUP);
      return {};
    }
  };
  const testing::ChildRun run = testing::runInChild(
      []() -> std::vector<std::string> {
        FakedTerminal t(WidthChoice::narrow, std::make_unique<SignalAtClose>());
        std::string error;
        if (!t.host.start(error)) return {error};
        t.host.present(screenSaying("HELLO"), true);
        ::raise(SIGTERM);
        if (t.host.waitKey()) return {"a key instead of the end"};
        t.host.finish();
        return {std::to_string(t.host.endingSignal().value_or(0))};
      },
      std::chrono::seconds(10));
  ASSERT_EQ(run.outcome, testing::ChildRun::Outcome::finished)
      << (WIFSIGNALED(run.status) ? "killed by signal " + std::to_string(WTERMSIG(run.status)) : "");
  EXPECT_EQ(run.fields, std::vector<std::string>{std::to_string(SIGTERM)});
}

// Raw: every byte as typed, one at a time (a read that gives none is the hang-up), and
// every byte written as sent, whatever the terminal was set to translate.
TEST(Start, RawModeTakesAndSendsBytesAsTheyAre) {
  FakedTerminal t;
  t.found.c_iflag = BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON | IUTF8;
  t.found.c_oflag = OPOST | ONLCR | OCRNL;
  t.found.c_cflag = CS7 | CREAD;
  t.found.c_lflag = ECHO | ICANON | IEXTEN | ISIG | ECHOE;
  t.found.c_cc[VMIN] = 0;
  t.found.c_cc[VTIME] = 5;
  std::string error;
  ASSERT_TRUE(t.host.start(error)) << error;
  ASSERT_FALSE(t.attributesSet.empty());
  const termios& raw = t.attributesSet.front();
  EXPECT_EQ(raw.c_iflag, static_cast<tcflag_t>(IUTF8));
  EXPECT_EQ(raw.c_oflag, static_cast<tcflag_t>(ONLCR | OCRNL));  // idle with OPOST off
  EXPECT_EQ(raw.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(raw.c_cflag & CREAD, static_cast<tcflag_t>(CREAD));
  EXPECT_EQ(raw.c_lflag, static_cast<tcflag_t>(ECHOE));
  EXPECT_EQ(raw.c_cc[VMIN], 1);
  EXPECT_EQ(raw.c_cc[VTIME], 0);
  t.host.finish();
  ASSERT_GE(t.attributesSet.size(), 2u);
  EXPECT_EQ(std::memcmp(&t.attributesSet.back(), &t.found, sizeof(termios)), 0) << "not put back as found";
}

TEST(Start, SaysWhichStepFailed) {
  struct Case {
    const char* name;
    int getError;
    std::deque<int> setErrors;
    bool starts;
    std::string error;
  };
  const Case cases[] = {
      {"all well", 0, {}, true, ""},
      {"EINTR entering raw mode is retried", 0, {EINTR}, true, ""},
      {"not a terminal", ENOTTY, {}, false, "cannot read the terminal's settings"},
      {"raw mode refused", 0, {EIO}, false, "cannot put the terminal into raw mode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakedTerminal t;
    t.getAttributeError = c.getError;
    t.setAttributeErrors = c.setErrors;
    std::string error;
    EXPECT_EQ(t.host.start(error), c.starts);
    EXPECT_EQ(error, c.error);
    // Raw mode is entered without throwing away keys typed ahead.
    for (int when : t.setAttributeWhens) EXPECT_EQ(when, TCSADRAIN);
  }
}

// ---- Reads ----

struct ReadCase {
  const char* name;
  std::deque<Outcome> reads;
  std::deque<std::function<int(pollfd*, nfds_t, int)>> polls;
  std::optional<console::Key> key;  // nullopt: the input has ended
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class KeyRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(KeyRead, TellsAKeyFromTheEndOfInput) {
  const ReadCase& c = GetParam();
  FakedTerminal t;
  ASSERT_NO_FATAL_FAILURE(startShowing(t));
  t.type("a");
  t.reads = c.reads;
  t.polls = c.polls;
  EXPECT_EQ(t.host.waitKey(), c.key);
  EXPECT_EQ(t.host.takeBreak(), !c.key) << "an ended input ends the game as Ctrl+Break does";
}

INSTANTIATE_TEST_SUITE_P(
    Injected, KeyRead,
    ::testing::Values(ReadCase{"as_typed", {}, {}, console::Key::printable('a')},
                      ReadCase{"EINTR_is_read_again", {fails(EINTR)}, {}, console::Key::printable('a')},
                      ReadCase{"EAGAIN_is_read_again", {fails(EAGAIN)}, {}, console::Key::printable('a')},
                      ReadCase{"EINTR_in_the_poll_is_waited_again",
                               {},
                               {[](pollfd*, nfds_t, int) { return failPoll(EINTR); }},
                               console::Key::printable('a')},
                      ReadCase{"EIO_is_the_terminal_hung_up", {fails(EIO)}, {}, std::nullopt},
                      ReadCase{"end_of_file_is_the_terminal_hung_up", {passes(0)}, {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A hang-up or an error with no input to read is still read, to learn that it ended.
TEST(KeyReadHangUp, IsLearntFromTheReadWithoutWaitingAgain) {
  for (const short revents : {POLLHUP, POLLERR}) {
    SCOPED_TRACE(revents == POLLHUP ? "POLLHUP" : "POLLERR");
    FakedTerminal t;
    ASSERT_NO_FATAL_FAILURE(startShowing(t));
    t.type("a");  // a second poll, which must not be needed, would not block
    t.pollCalls.clear();
    t.polls = {[revents](pollfd* fds, nfds_t, int) {
      fds[0].revents = 0;
      fds[1].revents = revents;
      return 1;
    }};
    t.reads = {revents == POLLHUP ? passes(0) : fails(EIO)};
    EXPECT_EQ(t.host.waitKey(), std::nullopt);
    EXPECT_EQ(t.pollCalls.size(), 1u);
  }
}

// ---- The terminal's size ----

TEST(Size, ATerminalThatDoesNotTellItsSizeIsTakenAsLargeEnough) {
  struct Case {
    const char* name;
    std::optional<winsize> size;
    bool frameShown;
  };
  const Case cases[] = {
      {"80 x 25", winsize{25, 80, 0, 0}, true},
      {"80 x 24", winsize{24, 80, 0, 0}, false},
      {"79 x 25", winsize{25, 79, 0, 0}, false},
      {"TIOCGWINSZ fails", std::nullopt, true},
      {"no rows told", winsize{0, 80, 0, 0}, true},
      {"no columns told", winsize{25, 0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakedTerminal t;
    t.size = c.size;
    ASSERT_NO_FATAL_FAILURE(startShowing(t));
    const std::string shown = t.shown();
    EXPECT_EQ(shown.find("HELLO") != std::string::npos, c.frameShown) << shown;
    EXPECT_EQ(shown.find("needs") != std::string::npos, !c.frameShown) << shown;
  }
}

// The start's two waits, each at most as long as promised and no shorter: the width
// probe's answer (a slow link takes up to 200 ms) and a terminal asked to grow (400 ms,
// which it may take a dimension at a time).
TEST(Size, TheStartWaitsAsLongAsItPromisesAndATerminalMayGrowInSteps) {
  {
    SCOPED_TRACE("the width probe");
    FakedTerminal t(WidthChoice::automatic);
    // First a look at what was typed ahead, which never waits; then the wait for the answer.
    t.polls = {[](pollfd*, nfds_t, int) { return 0; }, [](pollfd*, nfds_t, int) { return 0; }};
    std::string error;
    ASSERT_TRUE(t.host.start(error)) << error;
    ASSERT_GE(t.pollCalls.size(), 2u);
    EXPECT_EQ(t.pollCalls[0].timeout, 0);
    EXPECT_GT(t.pollCalls[1].timeout, 150);
    EXPECT_LE(t.pollCalls[1].timeout, 200);
  }
  SCOPED_TRACE("the request to grow");
  FakedTerminal t;
  t.size = winsize{24, 79, 0, 0};
  // Each wake-up finds one dimension grown, before any time has passed.
  t.polls = {[&](pollfd*, nfds_t, int) {
               t.size = winsize{25, 79, 0, 0};
               return 0;
             },
             [&](pollfd*, nfds_t, int) {
               t.size = winsize{25, 80, 0, 0};
               return 0;
             }};
  std::string error;
  ASSERT_TRUE(t.host.start(error)) << error;
  ASSERT_EQ(t.pollCalls.size(), 2u);
  EXPECT_GT(t.pollCalls.front().timeout, 300);
  EXPECT_LE(t.pollCalls.front().timeout, 400);
  t.host.present(screenSaying("HELLO"), true);
  const std::string shown = t.shown();
  EXPECT_EQ(shown.find("needs"), std::string::npos) << shown;
  EXPECT_NE(shown.find("HELLO"), std::string::npos);
}

// A wait shorter than a millisecond more than whole is rounded up, never down: a poll
// that wakes before the deadline would only have to be made again at once.
TEST(Waits, AreRoundedUpToTheMillisecond) {
  FakedTerminal t;
  std::string error;
  ASSERT_TRUE(t.host.start(error)) << error;
  t.pollCalls.clear();
  t.host.sleepUntil(t.host.monotonicNow() + 1'500'000);
  ASSERT_FALSE(t.pollCalls.empty());
  EXPECT_EQ(t.pollCalls.front().timeout, 2);
}

// ---- Stops ----

// The signal pipe's handler, called as the kernel would deliver `signal` to it.
void deliver(int signal) {
  struct sigaction ours {};
  ASSERT_EQ(::sigaction(SIGCONT, nullptr, &ours), 0);
  ours.sa_handler(signal);
}

// Stop requests that come before or during a stop are served by that one stop; a
// SIGCONT discards those before it, as the kernel does for a program's stop signals.
TEST(Stops, RequestsBeforeOrDuringAStopMakeOneStop) {
  struct Case {
    const char* name;
    std::string typed;           // before the loop runs, with the key the test then waits for
    std::vector<int> raised;     // before the loop runs, in order
    std::vector<int> meanwhile;  // caught while the first stop lasts, before the SIGCONT that ends it
    std::vector<int> after;      // caught after that SIGCONT, before the loop looks again
    int stops;
    int redraws = 1;  // one for each time running again, however many SIGCONTs said so
  };
  const Case cases[] = {
      {"Ctrl+Z", "\x1a", {}, {}, {}, 1},
      {"two Ctrl+Z in one read", "\x1a\x1a", {}, {}, {}, 1},
      {"two SIGTSTP taken together", "", {SIGTSTP, SIGTSTP}, {}, {}, 1},
      {"Ctrl+Z beside a SIGTSTP", "\x1a", {SIGTSTP}, {}, {}, 1},
      {"a SIGTSTP and a SIGCONT while stopped", "", {SIGTSTP}, {SIGTSTP, SIGCONT, SIGTSTP}, {}, 1},
      {"a SIGTSTP continued before it was acted on", "", {SIGTSTP, SIGCONT}, {}, {}, 0},
      {"a SIGTSTP after the SIGCONT is a stop of its own", "", {SIGTSTP}, {}, {SIGTSTP}, 2, 2},
      {"a size change between them", "", {SIGTSTP, SIGWINCH, SIGTSTP}, {}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakedTerminal t;
    ASSERT_NO_FATAL_FAILURE(startShowing(t));
    int stops = 0;
    Replaced<&sys::Table::kill> kill([&](pid_t pid, int signal) {
      EXPECT_EQ(pid, 0);
      EXPECT_EQ(signal, SIGTSTP);
      EXPECT_TRUE(t.outputBlocks()) << "stopped with the shared output made non-blocking";
      if (++stops == 1) {
        for (int s : c.meanwhile) deliver(s);
      }
      deliver(SIGCONT);
      if (stops == 1) {
        for (int s : c.after) deliver(s);
      }
      return 0;
    });
    (void)t.shown();
    for (int s : c.raised) ASSERT_EQ(::raise(s), 0);
    t.type(c.typed + "5");
    EXPECT_EQ(t.host.waitKey(), console::Key::printable('5'));
    EXPECT_EQ(stops, c.stops);
    const std::string shown = t.shown();
    int redraws = 0;
    for (auto at = shown.find(vt::clearWholeTerminal); at != std::string::npos;
         at = shown.find(vt::clearWholeTerminal, at + 1)) {
      ++redraws;
    }
    EXPECT_EQ(redraws, c.redraws) << "drawn again for each SIGCONT";
  }
}

// A SIGTSTP caught while a frame waited for room is acted on at the next wait, and what
// it did (here: the terminal found gone as the stop hands it back) is seen before the
// loop waits again.
TEST(Stops, OneCaughtWhileAFrameWaitedIsActedOnBeforeWaitingAgain) {
  FakedTerminal t;
  std::string error;
  ASSERT_TRUE(t.host.start(error)) << error;
  int stops = 0;
  Replaced<&sys::Table::kill> kill([&](pid_t, int) {
    ++stops;
    deliver(SIGCONT);
    return 0;
  });
  t.writes = {fails(EAGAIN)};
  t.polls = {[&](pollfd* fds, nfds_t n, int timeout) {
    std::raise(SIGTSTP);
    return sys::calls.poll.real(fds, n, timeout);
  }};
  t.host.present(screenSaying("HELLO"), true);
  ASSERT_EQ(stops, 0) << "acted on inside the write";
  t.writes = {fails(EIO)};
  t.type("a");
  t.pollCalls.clear();
  EXPECT_EQ(t.host.waitKey(), std::nullopt);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(t.pollCalls.size(), 0u);
}

// Modes that could not be taken again after a stop (the terminal refused) are not put
// back at the end either: what the terminal has then is not ours to change.
TEST(Stops, ModesNotTakenBackAfterAStopAreLeftAtTheEnd) {
  FakedTerminal t;
  ASSERT_NO_FATAL_FAILURE(startShowing(t));
  Replaced<&sys::Table::kill> kill([&](pid_t, int) {
    deliver(SIGCONT);
    return 0;
  });
  t.setAttributeWhens.clear();
  t.setAttributeErrors = {0, EIO};  // handed back for the stop; raw again refused
  t.type("\x1a" "5");
  EXPECT_EQ(t.host.waitKey(), console::Key::printable('5'));
  t.host.finish();
  EXPECT_EQ(t.setAttributeWhens, (std::vector<int>{TCSADRAIN, TCSADRAIN}));
}

// ---- The width probe ----

// Only the cursor two columns on from the probe's one character means wide; the first
// report is the answer, whatever follows it in the same read.
TEST(WidthProbe, TheFirstReportSaysTheWidth) {
  struct Case {
    const char* answers;
    display::AmbiguousWidth width;
  };
  const Case cases[] = {
      {"\x1b[1;2R", display::AmbiguousWidth::narrow},
      {"\x1b[1;3R", display::AmbiguousWidth::wide},
      {"\x1b[1;4R", display::AmbiguousWidth::narrow},
      {"\x1b[1;3R\x1b[1;2R", display::AmbiguousWidth::wide},
      {"\x1b[1;2R\x1b[1;3R", display::AmbiguousWidth::narrow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.answers)));
    FakedTerminal t(WidthChoice::automatic);
    t.answer = c.answers;  // the terminal's answer, in the input as the question is asked
    std::string error;
    ASSERT_TRUE(t.host.start(error)) << error;
    EXPECT_EQ(t.host.ambiguousWidth(), c.width);
  }
}

}  // namespace
}  // namespace polity::terminal
