// SPDX-License-Identifier: MIT
// When a cursor report is the answer to the width probe: a host over pipes, on a terminal
// that never answers in time, its clock moved on by the test.

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "host/clocks/clocks.h"
#include "host/terminal/output/vt.h"
#include "host/terminal/terminal_host.h"
#include "pipe_ends.h"
#include "replaced_call.h"

namespace polity::terminal {
namespace {

using testing::Replaced;
constexpr console::Nanos ms = 1'000'000;

// The host's terminal: two pipes that say they are 80 x 25 and take every mode; its
// clock the real one moved on by `ahead`.
class SilentTerminal {
 public:
  void type(const std::string& bytes) {
    ASSERT_EQ(::write(input.write, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  console::Nanos now() const {
    timespec t{};
    sys::calls.clock_gettime.real(CLOCK_MONOTONIC, &t);
    return clocks::nanosOf(t) + ahead.load();
  }

  static inline std::atomic<console::Nanos> ahead{0};
  static inline std::atomic<console::Nanos> probeWrittenAt{0};  // on this clock
  static inline std::string answer;  // written to the input as the probe is written; none when empty
  testing::PipeEnds input, output;

 private:
  Replaced<&sys::Table::write> write_{[this](int fd, const void* data, std::size_t size) -> ssize_t {
    const ssize_t written = sys::calls.write.real(fd, data, size);
    const std::string_view bytes(static_cast<const char*>(data), size);
    if (fd == output.write && bytes.find(vt::askCursorPosition) != std::string_view::npos) {
      probeWrittenAt = now();
      // A terminal that answers at once: its answer is in the input before the write returns.
      if (!answer.empty()) sys::calls.write.real(input.write, answer.data(), answer.size());
    }
    return written;
  }};
  Replaced<&sys::Table::clock_gettime> clock_{[](clockid_t clock, timespec* t) {
    const int result = sys::calls.clock_gettime.real(clock, t);
    const console::Nanos moved = clocks::nanosOf(*t) + ahead.load();
    t->tv_sec = static_cast<time_t>(moved / 1'000'000'000);
    t->tv_nsec = static_cast<long>(moved % 1'000'000'000);
    return result;
  }};
  Replaced<&sys::Table::ioctl> ioctl_{[](int fd, unsigned long request, void* argument) {
    if (request != TIOCGWINSZ) return sys::calls.ioctl.real(fd, request, argument);
    *static_cast<winsize*>(argument) = winsize{25, 80, 0, 0};
    return 0;
  }};
  Replaced<&sys::Table::tcgetattr> tcgetattr_{[](int, termios* t) {
    *t = termios{};
    return 0;
  }};
  Replaced<&sys::Table::tcsetattr> tcsetattr_{[](int, int, const termios*) { return 0; }};
  Replaced<&sys::Table::tcflush> tcflush_{[](int, int) { return 0; }};
  Replaced<&sys::Table::ttyname> ttyname_{[](int) -> char* { return nullptr; }};
};

struct AnswerCase {
  const char* name;
  std::string takenFirst;  // keys the game takes, one by one, before the report
  console::Nanos after;    // from the probe to the report
  std::string typed;       // the report, and what comes with it
  display::AmbiguousWidth width;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class WidthAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(WidthAnswer, CountsOnlyWithinTheHoldAndBeforeAKeyIsTaken) {
  const AnswerCase& c = GetParam();
  SilentTerminal t;
  SilentTerminal::ahead = 0;
  SilentTerminal::probeWrittenAt = 0;
  SilentTerminal::answer.clear();
  ::fcntl(t.output.read, F_SETFL, O_NONBLOCK);
  TerminalHost host{t.input.read, t.output.write, WidthChoice::automatic, Colours::game,
                    std::make_unique<sound::NoSound>()};
  std::string error;
  ASSERT_TRUE(host.start(error)) << error;  // unanswered: narrow, after the probe's wait
  ASSERT_EQ(host.ambiguousWidth(), display::AmbiguousWidth::narrow);
  for (char key : c.takenFirst) {
    t.type(std::string(1, key));
    const auto taken = host.waitKey();
    ASSERT_EQ(taken, console::Key::printable(key));
  }
  // The host took the probe's time just after its write: the report comes `after` it, and
  // the moment this process takes to read it.
  ASSERT_NE(SilentTerminal::probeWrittenAt.load(), 0);
  SilentTerminal::ahead = SilentTerminal::probeWrittenAt + c.after - t.now();
  t.type(c.typed + "x");
  for (;;) {
    const auto key = host.waitKey();
    ASSERT_TRUE(key);
    if (*key == console::Key::printable('x')) break;
  }
  EXPECT_EQ(host.ambiguousWidth(), c.width);
  host.finish();
}

constexpr auto wide = display::AmbiguousWidth::wide;
constexpr auto narrow = display::AmbiguousWidth::narrow;
const std::string wideReport = "\x1b[1;3R";

INSTANTIATE_TEST_SUITE_P(
    Reports, WidthAnswer,
    ::testing::Values(AnswerCase{"SoonAfterTheProbe", "", 1'000 * ms, wideReport, wide},
                      AnswerCase{"WellWithinTheHold", "", 4'500 * ms, wideReport, wide},
                      AnswerCase{"PastTheHold", "", 5'200 * ms, wideReport, narrow},
                      // xterm's Alt+F3 once the game has taken a key, however soon.
                      AnswerCase{"AfterAKeyWasTaken", "a", 1'000 * ms, wideReport, narrow},
                      // A key typed ahead of the answer, not yet taken, leaves it the answer.
                      AnswerCase{"AfterAKeyNotYetTaken", "", 1'000 * ms, "a" + wideReport, wide},
                      AnswerCase{"ColumnOtherThanTwoOrThree", "", 1'000 * ms, "\x1b[1;4R", narrow},
                      // Only the first: Shift+F3 (CSI 1;2R) after it changes nothing.
                      AnswerCase{"OnlyTheFirstReport", "", 1'000 * ms, wideReport + "\x1b[1;2R", wide}),
    [](const auto& info) { return std::string(info.param.name); });

// Within the probe's wait, the first of two reports is the answer: Shift+F3 (CSI 1;2R)
// pressed as the answer arrives must not undo it.
TEST(WidthProbe, TheFirstReportWithinItsWaitIsTheAnswer) {
  SilentTerminal t;
  SilentTerminal::ahead = 0;
  SilentTerminal::answer = wideReport + "\x1b[1;2R";  // read as the probe waits
  ::fcntl(t.output.read, F_SETFL, O_NONBLOCK);
  TerminalHost host{t.input.read, t.output.write, WidthChoice::automatic, Colours::game,
                    std::make_unique<sound::NoSound>()};
  std::string error;
  ASSERT_TRUE(host.start(error)) << error;
  SilentTerminal::answer.clear();
  EXPECT_EQ(host.ambiguousWidth(), wide);
  host.finish();
}

// A report already waiting in the input when the probe is written (xterm's Alt+F3 typed
// while the game was starting, or a late answer to another program's question) was sent
// before the terminal saw the probe: it is a key, never the answer, whatever follows.
struct EarlyReportCase {
  const char* name;
  std::string answer;  // the terminal's own answer to the probe, at once; none when empty
  display::AmbiguousWidth width;
};

void PrintTo(const EarlyReportCase& c, std::ostream* os) { *os << c.name; }

class ReportTypedBeforeTheProbe : public ::testing::TestWithParam<EarlyReportCase> {};

TEST_P(ReportTypedBeforeTheProbe, IsNotTheAnswer) {
  const EarlyReportCase& c = GetParam();
  SilentTerminal t;
  SilentTerminal::ahead = 0;
  SilentTerminal::answer = c.answer;
  ::fcntl(t.output.read, F_SETFL, O_NONBLOCK);
  t.type(wideReport);  // typed ahead, before the program starts
  TerminalHost host{t.input.read, t.output.write, WidthChoice::automatic, Colours::game,
                    std::make_unique<sound::NoSound>()};
  std::string error;
  ASSERT_TRUE(host.start(error)) << error;
  SilentTerminal::answer.clear();
  EXPECT_EQ(host.ambiguousWidth(), c.width);
  host.finish();
}

INSTANTIATE_TEST_SUITE_P(
    Reports, ReportTypedBeforeTheProbe,
    ::testing::Values(EarlyReportCase{"NarrowAnswerAfterIt", "\x1b[1;2R", narrow},
                      EarlyReportCase{"NoAnswer", "", narrow},
                      EarlyReportCase{"WideAnswerAfterIt", wideReport, wide}),
    [](const auto& info) { return std::string(info.param.name); });

// The keys typed ahead around such a report reach the game, in order, after the answer.
TEST(WidthProbe, KeysTypedAroundAnEarlyReportAreKeptInOrder) {
  SilentTerminal t;
  SilentTerminal::ahead = 0;
  SilentTerminal::answer = "\x1b[1;2R";
  ::fcntl(t.output.read, F_SETFL, O_NONBLOCK);
  t.type("a" + wideReport + "b");
  TerminalHost host{t.input.read, t.output.write, WidthChoice::automatic, Colours::game,
                    std::make_unique<sound::NoSound>()};
  std::string error;
  ASSERT_TRUE(host.start(error)) << error;
  SilentTerminal::answer.clear();
  EXPECT_EQ(host.ambiguousWidth(), narrow);
  t.type("z");  // a key typed later: had the early keys been lost, it would come first, not hang
  for (const char key : std::string_view("abz")) ASSERT_EQ(host.waitKey(), console::Key::printable(key));
  host.finish();
}

}  // namespace
}  // namespace polity::terminal
