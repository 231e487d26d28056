// Every way out of the real program, at every kind of wait, checked by endsInOrder.

#include <signal.h>

#include <random>

#include <gtest/gtest.h>

#include "terminal/expected_screen.h"
#include "game/game.h"
#include "support/scenario.h"
#include "exits/orderly_end.h"
#include "terminal/pty_session.h"
#include "support/screen_match.h"

namespace polity::testing {
namespace {

// The keys of a perfect game up to a point: the preface, then `replies` more.
std::string perfectUpTo(std::size_t replies) { return keysOf(perfectGame(), 0, replies); }

// The game's last frame on the in-memory host after `keys` (scenario.h's notation:
// '\r' Enter, '\b' Backspace, "\x1b[D" Left, '\x1b' Esc), input then ending.
terminal::Frame expectedFrame(const Reply& keys) {
  ScriptedHost host;
  pressKeys(host, keys);
  game::startProgram(host);
  return terminal::Frame::of(host.shown(), host.cursorShown());
}

// Waits until the terminal shows what the game shows after `typed`, cursor included.
::testing::AssertionResult reaches(PtySession& session, const std::string& typed) {
  const terminal::Frame frame = expectedFrame(typed);
  const auto shows = [&] {
    const TerminalModel& t = session.terminal();
    return screenMismatch(t, frame.cells).empty() && t.cursorVisible() == frame.cursorVisible &&
           (!frame.cursorVisible || (t.cursorRow() == frame.cursor.row && t.cursorColumn() == frame.cursor.column));
  };
  if (session.waitUntil(shows)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << screenMismatch(session.terminal(), frame.cells) << "\nstderr "
                                       << session.errors();
}

// A digit that is wrong at the first blank.
char wrongFirstAnswer() {
  for (char d = '1'; d <= '9'; ++d) {
    if (runGameOn(std::string("\r") + d + "\r").tones.size() == 2) return d;
  }
  return 0;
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

TEST(ExitAfterSuspending, CtrlZThenResumeThenCtrlC) {
  PtySession session;
  ASSERT_TRUE(reaches(session, ""));
  session.send("\r4");
  ASSERT_TRUE(reaches(session, "\r4"));
  session.send("\x1a");
  ASSERT_TRUE(session.waitForStop());
  EXPECT_TRUE(sameAttributes(session.attributes(), session.attributesAtStart())) << "stopped in raw mode";
  EXPECT_TRUE(session.terminal().cursorVisible());
  session.terminal().feed("\x1b[0m\x1b[2J\x1b[H[1]+  Stopped\r\n$ fg\r\n");  // the shell meanwhile
  session.signal(SIGCONT);
  ASSERT_TRUE(reaches(session, "\r4"));
  session.send("\x7f" "5\r");
  ASSERT_TRUE(reaches(session, "\r4\b5\r"));
  EXPECT_EQ(session.terminal().cell(3, 1).glyph, U'對');
  const auto screen = rowsOf(session.terminal());
  session.send("\x03");
  EXPECT_TRUE(endsInOrder(session, EndExpectation{{}, false, screen, 0, 0}));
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
