// SPDX-License-Identifier: MIT
// Every way out of the real program, at every kind of wait, checked by endsInOrder.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <random>
#include <regex>

#include <gtest/gtest.h>

#include "terminal/expected_screen.h"
#include "host/terminal/sound/tone_player.h"
#include "host/terminal/output/vt.h"
#include "support/scenario.h"
#include "exits/orderly_end.h"
#include "support/pty_session.h"
#include "support/screen_match.h"

namespace polity::testing {
namespace {

// The keys of a perfect game up to a point: the preface, then `replies` more.
std::string perfectUpTo(std::size_t replies) { return keysOf(perfectGame(), 0, replies); }

// The report's time used is the real program's own, where the memory host's clock stands
// still (and a second may tick over on the way to the report): that row is taken from the
// terminal once it has the report's form; every other cell must still match.
terminal::Frame withTimeUsedFrom(const TerminalModel& t, terminal::Frame frame) {
  static const std::regex form(R"( *TOTAL TIME USED +[0-9]+ +HOUR +[0-9]+ +MIN +[0-9]+ +SEC *)");
  for (int row = 1; row <= console::screenRows; ++row) {
    const auto bytes = frame.row(row);
    if (std::string(bytes.begin(), bytes.end()).find("TOTAL TIME USED") == std::string::npos) continue;
    const std::string shown = t.rowText(row, console::screenColumns);
    if (shown.size() != console::screenColumns || !std::regex_match(shown, form)) break;
    std::copy(shown.begin(), shown.end(), frame.cells.begin() + static_cast<std::ptrdiff_t>(console::cellIndex(row, 1)));
  }
  return frame;
}

// Waits until the terminal shows what the game shows after `typed`, cursor included.
::testing::AssertionResult reaches(PtySession& session, const std::string& typed) {
  const terminal::Frame frame = runGameOn(typed).lastFrame;
  if (session.waitUntil([&] { return showsFrame(session.terminal(), withTimeUsedFrom(session.terminal(), frame)); })) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << screenMismatch(session.terminal(), frame.cells) << "\nstderr "
                                       << session.errors();
}

// Replies of a perfect game: the preface, 8 + 2 for Hong Kong 1989, 9 + 2 for 1991,
// then the foreign-systems narrative.
constexpr std::size_t atFirstReview = 1 + 8;
constexpr std::size_t atSecondReview = 1 + 8 + 1;
constexpr std::size_t atForeignNarrative = 1 + 10 + 11;

struct WayOut {
  friend void PrintTo(const WayOut& way, std::ostream* os) { *os << way.name; }

  const char* name;
  std::string typed;  // keys that bring the game to the wait
  std::function<void(PtySession&)> cause;
  std::optional<int> signal;
  bool terminalGone = false;
};

void send(PtySession& s, const char* bytes) { s.send(bytes); }

class ExitAtWait : public ::testing::TestWithParam<WayOut> {};

TEST_P(ExitAtWait, LeavesTheTerminalAsFound) {
  const WayOut& way = GetParam();
  PtySession session;
  ASSERT_TRUE(reaches(session, ""));
  session.send(way.typed);
  ASSERT_TRUE(reaches(session, way.typed));
  const auto screen = rowsOf(session.terminal());
  const int row = session.terminal().cursorRow(), column = session.terminal().cursorColumn();
  way.cause(session);
  EXPECT_TRUE(endsInOrder(session, EndExpectation{way.signal, way.terminalGone, screen, row, column}));
}

const std::string typing = "\r12";  // an answer half typed at the first blank

INSTANTIATE_TEST_SUITE_P(
    Ways, ExitAtWait,
    ::testing::Values(
        WayOut{"CtrlCAtNarrative", perfectUpTo(atForeignNarrative), [](PtySession& s) { send(s, "\x03"); }, {}},
        WayOut{"CtrlCAtBlank", typing, [](PtySession& s) { send(s, "\x03"); }, {}},
        WayOut{"CtrlCAtFirstReview", perfectUpTo(atFirstReview), [](PtySession& s) { send(s, "\x03"); }, {}},
        WayOut{"CtrlCAtSecondReview", perfectUpTo(atSecondReview), [](PtySession& s) { send(s, "\x03"); }, {}},
        WayOut{"CtrlCAtConclusion", perfectUpTo(perfectGame().size() - 1), [](PtySession& s) { send(s, "\x03"); }, {}},
        WayOut{"CtrlCAtReport", perfectUpTo(perfectGame().size()), [](PtySession& s) { send(s, "\x03"); }, {}},
        WayOut{"SigintAtBlank", typing, [](PtySession& s) { s.signal(SIGINT); }, {}},
        WayOut{"SigtermAtBlank", typing, [](PtySession& s) { s.signal(SIGTERM); }, SIGTERM},
        WayOut{"SighupAtReview", perfectUpTo(atFirstReview), [](PtySession& s) { s.signal(SIGHUP); }, SIGHUP},
        WayOut{"SigtermAtReport", perfectUpTo(perfectGame().size()), [](PtySession& s) { s.signal(SIGTERM); },
               SIGTERM},
        WayOut{"TerminalClosedAtBlank", typing, [](PtySession& s) { s.hangUp(); }, SIGHUP, true},
        WayOut{"TerminalClosedAtNarrative", perfectUpTo(atForeignNarrative), [](PtySession& s) { s.hangUp(); }, SIGHUP,
               true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExitAtTheReport, NEndsWithStatusZeroBelowTheReply) {
  const std::vector<Reply> replies = perfectGame();
  const std::string typed = keysOf(replies, 0, replies.size());
  PtySession session;
  ASSERT_TRUE(reaches(session, ""));
  session.send(typed);
  ASSERT_TRUE(reaches(session, typed));
  session.send("N");
  ASSERT_TRUE(reaches(session, typed + "N"));
  const auto screen = rowsOf(session.terminal());
  session.send("\r");
  EXPECT_TRUE(endsInOrder(session, EndExpectation{{}, false, screen, 16, 1}));
}

// Ctrl+C while the two beeps are timed: the wait runs out, then the break is found at
// the next write, the wrong mark, which is never written.
TEST(ExitDuringTheBeep, EndsBeforeTheMark) {
  for (const bool bySignal : {false, true}) {
    SCOPED_TRACE(bySignal ? "SIGINT" : "Ctrl+C");
    const char wrong = wrongFirstAnswer();
    ASSERT_NE(wrong, 0);
    PtySession session;
    ASSERT_TRUE(reaches(session, ""));
    session.send("\r");
    ASSERT_TRUE(reaches(session, "\r"));
    session.send(std::string(1, wrong) + "\r");
    ASSERT_TRUE(session.waitUntil([&] { return session.terminal().bells() >= 1; }));
    const auto screen = rowsOf(session.terminal());
    if (bySignal) {
      session.signal(SIGINT);
    } else {
      session.send("\x03");
    }
    EXPECT_TRUE(endsInOrder(session, EndExpectation{{}, false, screen, 0, 0}));
    EXPECT_NE(session.terminal().cell(3, 1).glyph, U'錯');
  }
}

// With no job control over it (its own session's leader) Ctrl+Z hands the terminal back
// and takes it again at once; the game goes on from where it was.
TEST(ExitAfterSuspending, CtrlZWithoutJobControlThenCtrlC) {
  PtySession session;
  ASSERT_TRUE(reaches(session, ""));
  session.send("\r4");
  ASSERT_TRUE(reaches(session, "\r4"));
  const std::size_t mark = session.received().size();
  session.send("\x1a");
  // Handed back (the release), then drawn afresh once raw again: keys typed before that
  // would meet the terminal's own line editing.
  const terminal::Frame typed = runGameOn("\r4").lastFrame;
  ASSERT_TRUE(session.waitUntil([&] {
    const auto release = session.received().find(terminal::vt::showCursor, mark);
    if (release == std::string::npos) return false;
    TerminalModel fresh(25, 80);
    fresh.feed(session.received().substr(release));
    return showsFrame(fresh, typed);
  }));
  session.send("\x7f" "5\r");
  ASSERT_TRUE(reaches(session, "\r4\b5\r"));
  EXPECT_EQ(session.terminal().cell(3, 1).glyph, U'對');
  const auto screen = rowsOf(session.terminal());
  session.send("\x03");
  EXPECT_TRUE(endsInOrder(session, EndExpectation{{}, false, screen, 0, 0}));
}

// A terminal that has stopped reading (a stalled link, a paused emulator): the program
// blocked on its output still ends within a second of a signal, its terminal's settings
// as found.
struct StalledEnding {
  friend void PrintTo(const StalledEnding& e, std::ostream* os) { *os << e.name; }
  const char* name;
  int signal;
  bool endsBySignal;  // else exit status 0, as Ctrl+Break
};

// Every size change redraws the whole screen, some kilobytes: far more than a
// pseudo-terminal holds unread, so the program is left waiting in the middle of a frame.
void stallTheTerminal(PtySession& session) {
  for (int i = 0; i < 120; ++i) {
    session.resize(25 + i % 2, 80 + i % 2);
    poll(nullptr, 0, 10);
  }
}

// Waits, reading nothing, until the reading side holds its most: how soon depends on
// the program and the kernel's worker being run, so no fixed pause will do.
bool terminalHoldsItsMost(PtySession& session) {
  for (const Deadline deadline(patience); !deadline.passed(); poll(nullptr, 0, 10)) {
    if (session.unreadBytes() >= 4000) return true;
  }
  return false;
}

class ExitWhileTheTerminalDoesNotRead : public ::testing::TestWithParam<StalledEnding> {};

TEST_P(ExitWhileTheTerminalDoesNotRead, EndsWithinASecond) {
  PtySession session;
  ASSERT_TRUE(reaches(session, ""));
  stallTheTerminal(session);
  poll(nullptr, 0, 200);
  ASSERT_TRUE(terminalHoldsItsMost(session)) << session.unreadBytes() << " bytes unread";
  session.send("12\r");  // typed ahead for the game, which is waiting to write: not for the shell
  const Nanos sent = monotonicNanos();
  session.signal(GetParam().signal);
  const auto status = session.waitForExitWithoutReading(5s);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(since(sent));
  ASSERT_TRUE(status) << "still running 5 s after the signal";
  std::printf("ended %lld ms after the signal\n", static_cast<long long>(took.count()));
  EXPECT_LT(took, 1000ms);
  if (GetParam().endsBySignal) {
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == GetParam().signal) << *status;
  } else {
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  }
  EXPECT_TRUE(sameAttributes(session.attributes(), session.attributesAtStart()));
  EXPECT_EQ(session.errors(), "");
  EXPECT_EQ(session.takeInputLeft(), "") << "keys typed for the game reach the shell";
}

INSTANTIATE_TEST_SUITE_P(Signals, ExitWhileTheTerminalDoesNotRead,
                         ::testing::Values(StalledEnding{"Sigterm", SIGTERM, true},
                                           StalledEnding{"Sighup", SIGHUP, true},
                                           StalledEnding{"Sigint", SIGINT, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A size change while the program waits on a terminal that does not read is acted on
// once it reads again; nothing is lost but time.
TEST(ExitAfterAStall, SizeChangedMeanwhileIsActedOnOnceTheTerminalReads) {
  PtySession session;
  ASSERT_TRUE(reaches(session, ""));
  stallTheTerminal(session);
  ASSERT_TRUE(terminalHoldsItsMost(session)) << session.unreadBytes() << " bytes unread";
  session.resize(24, 80);  // too small now: the notice is owed
  poll(nullptr, 0, 100);
  const auto noticeShown = [&] {
    for (int row = 1; row <= 24; ++row) {
      if (session.terminal().rowText(row, 80).find("80 x 24") != std::string::npos) return true;
    }
    return false;
  };
  ASSERT_TRUE(session.waitUntil(noticeShown)) << "the size change was lost";
  session.resize(25, 80);
  ASSERT_TRUE(reaches(session, ""));
  const auto screen = rowsOf(session.terminal());
  session.send("\x03");
  EXPECT_TRUE(endsInOrder(session, EndExpectation{{}, false, screen, 0, 0}));
}

// Started with a standard descriptor closed (polity 2>&-, 1>&-, 0<&-).
std::string descriptorTarget(pid_t pid, int fd) {
  char target[PATH_MAX] = {};
  const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
  return readlink(link.c_str(), target, sizeof target - 1) > 0 ? target : "";
}

// Standard error closed, and a sound device that opens: the signals still arrive, so
// SIGTERM ends the game in order, and what goes to standard error goes nowhere.
TEST(ExitWithADescriptorClosed, StandardErrorClosedSigtermStillEndsInOrder) {
  if (!sound::toneAvailable()) GTEST_SKIP() << "built without the tone player";
  const char wrong = wrongFirstAnswer();
  ASSERT_NE(wrong, 0);
  PtySession session(SessionOptions{.arguments = {"--sound=tone"},
                                    .environment = {{"ALSA_CONFIG_PATH", POLITY_NULL_SOUND_DEVICE}},
                                    .closedDescriptor = 2});
  ASSERT_TRUE(reaches(session, ""));
  const std::string typed = std::string("\r") + wrong + "\r";
  session.send(typed);
  ASSERT_TRUE(reaches(session, typed));  // the tones played: the device was opened
  // Our own descriptors, pipes all (the signal pipe, the capture of the sound library's
  // messages), are not inherited by anything the libraries start.
  for (int fd = 3; fd < 256; ++fd) {
    const std::string target = descriptorTarget(session.pid(), fd);
    if (target.rfind("pipe:", 0) != 0) continue;  // a sound library's files and devices are its own
    std::ifstream info("/proc/" + std::to_string(session.pid()) + "/fdinfo/" + std::to_string(fd));
    std::string field;
    unsigned long flags = 0;
    while (info >> field && field != "flags:") {}
    info >> std::oct >> flags;
    EXPECT_NE(flags & O_CLOEXEC, 0u) << "descriptor " << fd << " (" << target << ") is inherited";
  }
  const auto screen = rowsOf(session.terminal());
  session.signal(SIGTERM);
  EXPECT_TRUE(endsInOrder(session, EndExpectation{SIGTERM, false, screen, 0, 0}));
}

TEST(ExitWithADescriptorClosed, InputOrOutputClosedIsNotATerminal) {
  for (int closed : {0, 1}) {
    SCOPED_TRACE(closed);
    PtySession session(SessionOptions{.closedDescriptor = closed});
    const auto status = session.waitForExit();
    ASSERT_TRUE(status && WIFEXITED(*status)) << "did not end";
    EXPECT_EQ(WEXITSTATUS(*status), 1);
    EXPECT_NE(session.errors().find("must be a terminal"), std::string::npos) << session.errors();
  }
}

// Keys typed while the window keeps changing size, now and then below 80 x 25: none is
// lost, and once the window is large again the screen is the game's.
TEST(ExitAfterResizing, ResizeStormWhileTypingKeepsEveryKey) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  PtySession session;
  ASSERT_TRUE(reaches(session, ""));
  session.send("\r");
  ASSERT_TRUE(reaches(session, "\r"));
  std::string typed = "\r";
  // Backspace as DEL, Left as its sequence; Esc followed by a pause, or it would start one.
  const std::vector<std::pair<std::string, std::string>> keys = {
      {"3", "3"}, {"\x7f", "\b"}, {"1", "1"}, {"2", "2"}, {"\x1b[D", "\x1b[D"}, {"7", "7"},
      {"\x1b", "\x1b"}, {"8", "8"}, {"9", "9"}, {"\x7f", "\b"}, {"5", "5"}};
  for (int i = 0; i < 66; ++i) {
    const int rows = std::uniform_int_distribution<int>(10, 40)(random);
    const int columns = std::uniform_int_distribution<int>(40, 120)(random);
    session.resize(rows, columns);
    const auto& [sent, meant] = keys[static_cast<std::size_t>(i) % keys.size()];
    session.send(sent);
    typed += meant;
    const int pause = sent == "\x1b" ? 120 : std::uniform_int_distribution<int>(0, 15)(random);
    // The Esc's pause counts from the program's read of it, which a loaded machine may
    // put off: read late, it would meet the next key within the sequence's quiet.
    if (sent == "\x1b") {
      ASSERT_TRUE(session.waitUntilTaken()) << "the Esc was never read";
    }
    session.waitUntil([] { return false; }, std::chrono::milliseconds(pause));
  }
  session.resize(25, 80);
  ASSERT_TRUE(reaches(session, typed));
  const auto screen = rowsOf(session.terminal());
  session.send("\x03");
  EXPECT_TRUE(endsInOrder(session, EndExpectation{{}, false, screen, 0, 0}));
}

}  // namespace
}  // namespace polity::testing
