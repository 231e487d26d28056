// SPDX-License-Identifier: MIT
// The real program in a pseudo-terminal.

#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <optional>
#include <regex>
#include <stdexcept>
#include <tuple>

#include <gtest/gtest.h>

#include "display/display.h"
#include "host/terminal/command_line/options.h"
#include "host/terminal/sound/tone_player.h"
#include "host/terminal/output/vt.h"
#include "terminal/expected_screen.h"
#include "support/pty_session.h"
#include "support/screen_match.h"

namespace polity::testing {
namespace {

// Waits until the terminal shows `frame`; on timeout, says how it differs.
::testing::AssertionResult showsEventually(PtySession& session, const terminal::Frame& frame) {
  if (session.waitUntil([&] { return showsFrame(session.terminal(), frame); })) return ::testing::AssertionSuccess();
  const auto& t = session.terminal();
  return ::testing::AssertionFailure() << screenMismatch(t, frame.cells) << "\ncursor " << t.cursorRow() << ","
                                       << t.cursorColumn() << (t.cursorVisible() ? " shown" : " hidden")
                                       << ", expected " << frame.cursor.row << "," << frame.cursor.column
                                       << "\nstderr: " << session.errors();
}

const terminal::Frame& preface() {
  static const terminal::Frame frame = runGameOn("").lastFrame;
  return frame;
}

TEST(Program, PrefaceAsTheUserSeesIt) {
  PtySession session;
  ASSERT_TRUE(showsEventually(session, preface()));
  const TerminalModel& t = session.terminal();
  EXPECT_EQ(t.rowText(5, 80), "  前 言" + std::string(73, ' '));
  EXPECT_EQ(t.rowText(6, 80).substr(0, 20), "  為 了 配 合 97");
  EXPECT_EQ(t.rowText(13, 80), "? " + std::string(78, ' '));
  EXPECT_EQ(t.cursorRow(), 13);
  EXPECT_EQ(t.cursorColumn(), 3);
  EXPECT_TRUE(t.cursorVisible());
  EXPECT_EQ(t.cell(6, 3).glyph, U'為');
  EXPECT_EQ(t.cell(6, 3).width, 2);
  EXPECT_TRUE(t.cell(6, 3).gameColours);
  EXPECT_TRUE(t.cell(20, 40).gameColours);
}

TEST(Program, KeysTypedAheadAnswerTheNextRead) {
  PtySession session;
  ASSERT_TRUE(showsEventually(session, preface()));
  // In one write: Enter answers the preface, and the 5 waits for the level's first blank.
  session.send("\r5");
  ASSERT_TRUE(showsEventually(session, runGameOn("\r5").lastFrame));
}

TEST(Program, AutomaticWidthIsNarrowUnderLibvterm) {
  PtySession session;
  ASSERT_TRUE(showsEventually(session, preface()));
  EXPECT_NE(session.received().find(terminal::vt::askCursorPosition), std::string::npos);
  session.send("\r");
  // The chart's box strokes line up only in the narrow form, fillers and all.
  ASSERT_TRUE(showsEventually(session, runGameOn("\r").lastFrame));
}

TEST(Program, LateAnswerToThePositionQuestionIsNoKey) {
  PtySession session(SessionOptions{.answerPositionQueries = false});
  ASSERT_TRUE(showsEventually(session, preface()));
  session.send("\x1b[1;3R");  // "wide", too late
  session.send("x");
  ASSERT_TRUE(showsEventually(session, runGameOn("x").lastFrame));
}

// Sends Enter at the preface and checks that the chart that follows comes in the wide
// form: each ─ pair drawn as one ─, none added as filler after ┌ └ ├ ┬ ┴ ┼ ← or ─ itself.
void expectChartWithoutFillers(PtySession& session) {
  ASSERT_TRUE(showsEventually(session, preface()));  // the preface has no ambiguous characters
  const std::size_t mark = session.received().size();
  const terminal::Frame chart = runGameOn("\r").lastFrame;
  session.send("\r");
  ASSERT_TRUE(session.waitUntil([&] {
    const auto& t = session.terminal();
    return t.cursorVisible() && t.cursorRow() == chart.cursor.row && t.cursorColumn() == chart.cursor.column &&
           session.received().size() > mark;
  }));
  std::size_t pairs = 0;
  for (int row = 1; row <= 25; ++row) {
    for (const auto& unit : display::layoutRow(chart.row(row), display::AmbiguousWidth::wide)) {
      if (unit.glyph == U'─') ++pairs;
      EXPECT_EQ(unit.filler, 0u);
    }
  }
  std::size_t sent = 0;
  const std::string drawn = session.received().substr(mark);
  for (auto at = drawn.find("─"); at != std::string::npos; at = drawn.find("─", at + 1)) ++sent;
  ASSERT_GT(pairs, 0u);
  EXPECT_EQ(sent, pairs);
}

TEST(Program, WideOptionSendsNoFillersAndDoesNotAsk) {
  PtySession session(SessionOptions{.arguments = {"--ambiguous-width=wide"}});
  expectChartWithoutFillers(session);
  EXPECT_EQ(session.received().find(terminal::vt::askCursorPosition), std::string::npos);
}

TEST(Program, AutomaticWidthIsWideWhenTheProbeAdvancesTwoColumns) {
  PtySession session(SessionOptions{.ambiguousWide = true});
  expectChartWithoutFillers(session);
}

// A terminal that draws ambiguous characters wide, over a link slower than the start
// waits for: the preface is first drawn narrow, then again in the wide form once the
// answer comes, and so is all that follows. (The answer always comes before any key
// typed at what the program drew: the terminal reads the question first.)
TEST(Program, LateWideAnswerStillSetsTheWidthAndRedrawsEverything) {
  const terminal::Frame chart = runGameOn("\r").lastFrame;
  for (const auto delay : {250ms, 2000ms}) {
    SCOPED_TRACE(std::to_string(delay.count()) + " ms late");
    PtySession session(SessionOptions{.ambiguousWide = true, .answerDelay = delay});
    ASSERT_TRUE(showsEventually(session, preface()));
    ASSERT_TRUE(session.waitUntil([&] { return session.answersSent() == 1; }));
    // The redraw the answer brings, before the key: a key taken first would settle the form.
    session.waitUntil([&] { return session.received().size() > session.receivedBeforeLastAnswer(); });
    session.send("\r");
    // Everything the program writes after the answer, on a terminal of its own that
    // draws ambiguous characters wide, shows the chart right.
    std::string mismatch = "no answer sent";
    const bool right = session.waitUntil([&] {
      if (session.answersSent() == 0) return false;
      TerminalModel wide(25, 80, display::AmbiguousWidth::wide);
      wide.feed(session.received().substr(session.receivedBeforeLastAnswer()));
      mismatch = screenMismatch(wide, chart.cells, display::AmbiguousWidth::wide);
      return mismatch.empty() && wide.cursorRow() == chart.cursor.row && wide.cursorColumn() == chart.cursor.column;
    });
    EXPECT_TRUE(right) << mismatch;
  }
}

// The answer to the width question in pieces or in an 8-bit form: none of it reaches
// the first answer's line, and the width it gives is used.
struct AnswerForm {
  const char* name;
  std::function<std::vector<std::string>(const std::string&)> pieces;
  std::chrono::milliseconds delay;
};

void PrintTo(const AnswerForm& form, std::ostream* os) { *os << form.name; }

class ProgramAnswerForms : public ::testing::TestWithParam<AnswerForm> {};

std::function<std::vector<std::string>(const std::string&)> cutAfter(std::size_t at) {
  return [at](const std::string& answer) { return std::vector<std::string>{answer.substr(0, at), answer.substr(at)}; };
}

std::function<std::vector<std::string>(const std::string&)> introducedBy(std::string csi) {
  return [csi](const std::string& answer) { return std::vector<std::string>{csi + answer.substr(2)}; };
}

TEST_P(ProgramAnswerForms, NeverReachTheLine) {
  PtySession session(SessionOptions{.ambiguousWide = true, .answerDelay = GetParam().delay,
                                    .answerPieces = GetParam().pieces});
  ASSERT_TRUE(showsEventually(session, preface()));
  ASSERT_TRUE(session.waitUntil([&] { return session.answersSent() == 1 + (GetParam().pieces("\x1b[1;3R").size() > 1); }));
  session.waitUntil([] { return false; }, 100ms);  // time to act on the last piece
  session.send("x");
  ASSERT_TRUE(showsEventually(session, runGameOn("x").lastFrame));
  session.send("\b");
  ASSERT_NO_FATAL_FAILURE(expectChartWithoutFillers(session));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ProgramAnswerForms,
    ::testing::Values(AnswerForm{"SplitAfterTheSeparator", cutAfter(5), 0ms},
                      AnswerForm{"SplitAfterTheEsc", cutAfter(1), 0ms},
                      AnswerForm{"LateAndSplit", cutAfter(3), 300ms},
                      AnswerForm{"LateAndSplitAfterTheEsc", cutAfter(1), 300ms},
                      AnswerForm{"EightBit", introducedBy("\x9b"), 0ms},
                      AnswerForm{"EightBitInUtf8", introducedBy("\xc2\x9b"), 0ms}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the first late answer sets the width: what Shift+F3 sends (CSI 1 ; 2 R) reads
// as a report too, and must not switch the screen back to the narrow form.
TEST(Program, ReportAfterTheLateAnswerChangesNothing) {
  PtySession session(SessionOptions{.ambiguousWide = true, .answerDelay = 250ms});
  ASSERT_TRUE(showsEventually(session, preface()));
  ASSERT_TRUE(session.waitUntil([&] { return session.answersSent() == 1; }));
  // Keys are read in the order sent: once a key's echo has come, so has all the program
  // wrote for what came before it (here the redraw in the measured form). A pause would
  // not do on a loaded machine.
  session.send("a");
  ASSERT_TRUE(showsEventually(session, runGameOn("a").lastFrame));
  const std::size_t mark = session.received().size();
  session.send("\x1b[1;2R");
  session.send("b");
  ASSERT_TRUE(showsEventually(session, runGameOn("ab").lastFrame));
  EXPECT_EQ(session.received().substr(mark), "b");  // the echo alone: the report drew nothing
}

// On a terminal that never answers, xterm's Alt+F3 (CSI 1;3R) once the game has taken a
// key is a key, not the width: the chart stays in the narrow form and nothing is redrawn.
TEST(Program, ReportAfterTheFirstKeyIsNoWidthAnswer) {
  PtySession session(SessionOptions{.answerPositionQueries = false});
  ASSERT_TRUE(showsEventually(session, preface()));
  session.send("\r");
  ASSERT_TRUE(showsEventually(session, runGameOn("\r").lastFrame));
  const std::size_t mark = session.received().size();
  session.send("\x1b[1;3R");
  session.send("5");
  ASSERT_TRUE(showsEventually(session, runGameOn("\r5").lastFrame));
  EXPECT_EQ(session.received().substr(mark), "5");  // the echo alone
}

TEST(Program, NarrowOptionDoesNotAsk) {
  PtySession session(SessionOptions{.arguments = {"--ambiguous-width=narrow"}, .ambiguousWide = true});
  ASSERT_TRUE(showsEventually(session, preface()));
  session.send("\r");
  ASSERT_TRUE(showsEventually(session, runGameOn("\r").lastFrame));
  EXPECT_EQ(session.received().find(terminal::vt::askCursorPosition), std::string::npos);
}

// Every way out leaves the screen as it was and the terminal's settings as found.
struct Ending {
  const char* name;
  std::function<void(PtySession&)> cause;
  bool signalled;  // ends by that signal rather than with status 0
  int signal;
};

void PrintTo(const Ending& c, std::ostream* os) { *os << c.name; }

class ProgramEnding : public ::testing::TestWithParam<Ending> {};

TEST_P(ProgramEnding, RestoresTheTerminal) {
  PtySession session;
  ASSERT_TRUE(showsEventually(session, preface()));
  ASSERT_FALSE(sameAttributes(session.attributes(), session.attributesAtStart()));  // raw while playing
  const auto screen = rowsOf(session.terminal());
  GetParam().cause(session);
  const auto status = session.waitForExit();
  ASSERT_TRUE(status) << "the program did not end";
  if (GetParam().signalled) {
    ASSERT_TRUE(WIFSIGNALED(*status)) << *status;
    EXPECT_EQ(WTERMSIG(*status), GetParam().signal);
  } else {
    ASSERT_TRUE(WIFEXITED(*status)) << *status;
    EXPECT_EQ(WEXITSTATUS(*status), 0);
  }
  EXPECT_TRUE(sameAttributes(session.attributes(), session.attributesAtStart()));
  EXPECT_EQ(rowsOf(session.terminal()), screen);
  TerminalModel& t = session.terminal();
  EXPECT_TRUE(t.cursorVisible());
  EXPECT_EQ(t.cursorRow(), 13);
  EXPECT_EQ(t.cursorColumn(), 3);
  t.feed("$");  // the shell's prompt lands at the game's cursor in the terminal's own colours
  EXPECT_EQ(t.cell(13, 3).glyph, U'$');
  EXPECT_TRUE(t.cell(13, 3).terminalColours);
  EXPECT_EQ(session.errors(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ProgramEnding,
    ::testing::Values(Ending{"CtrlC", [](PtySession& s) { s.send("\x03"); }, false, 0},
                      Ending{"CtrlCWhileTyping", [](PtySession& s) { s.send("12\x7f\x7f\x03"); }, false, 0},
                      Ending{"Sigint", [](PtySession& s) { s.signal(SIGINT); }, false, 0},
                      Ending{"Sigterm", [](PtySession& s) { s.signal(SIGTERM); }, true, SIGTERM},
                      Ending{"Sighup", [](PtySession& s) { s.signal(SIGHUP); }, true, SIGHUP},
                      Ending{"Sigquit", [](PtySession& s) { s.signal(SIGQUIT); }, true, SIGQUIT}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Program, HangUpEndsIt) {
  PtySession session;
  ASSERT_TRUE(showsEventually(session, preface()));
  session.hangUp();
  const auto status = session.waitForExit();
  ASSERT_TRUE(status) << "still running after the terminal went away";
  // The kernel both ends the input and sends SIGHUP; whichever the program meets first
  // ends it: like Ctrl+Break (status 0), or by SIGHUP raised again.
  EXPECT_TRUE((WIFEXITED(*status) && WEXITSTATUS(*status) == 0) || (WIFSIGNALED(*status) && WTERMSIG(*status) == SIGHUP))
      << *status;
}

struct Suspension {
  const char* name;
  std::function<void(PtySession&)> cause;
};

void PrintTo(const Suspension& c, std::ostream* os) { *os << c.name; }

// A 4 typed at the preface's prompt, and `typed` the frame that shows it.
void typeAtThePreface(PtySession& session, terminal::Frame& typed) {
  ASSERT_TRUE(showsEventually(session, preface()));
  session.send("4");
  typed = runGameOn("4").lastFrame;
  ASSERT_TRUE(showsEventually(session, typed));
}

// Started as its own session's leader, as a terminal started with the game as its
// command starts it: no shell has job control over it, so a stop would freeze the window.
class SuspensionWithoutJobControl : public ::testing::TestWithParam<Suspension> {};

TEST_P(SuspensionWithoutJobControl, HandsTheTerminalBackThenStaysAndRedraws) {
  PtySession session;
  terminal::Frame typed;
  ASSERT_NO_FATAL_FAILURE(typeAtThePreface(session, typed));
  const std::size_t mark = session.received().size();
  GetParam().cause(session);
  // The release, then everything drawn afresh: what follows the release alone shows the game.
  const auto redrawnAfterRelease = [&] {
    const auto release = session.received().find(std::string(terminal::vt::resetColours).append(terminal::vt::showCursor), mark);
    if (release == std::string::npos) return false;
    TerminalModel fresh(25, 80);
    fresh.feed(session.received().substr(release));
    return showsFrame(fresh, typed);
  };
  ASSERT_TRUE(session.waitUntil(redrawnAfterRelease)) << "no release and redraw";
  EXPECT_FALSE(session.waitForStop(300ms));
  ASSERT_TRUE(showsEventually(session, typed));
  EXPECT_FALSE(sameAttributes(session.attributes(), session.attributesAtStart()));  // raw again
  session.send("\x03");
  const auto status = session.waitForExit();
  ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_TRUE(sameAttributes(session.attributes(), session.attributesAtStart()));
}

INSTANTIATE_TEST_SUITE_P(Ways, SuspensionWithoutJobControl,
                         ::testing::Values(Suspension{"CtrlZ", [](PtySession& s) { s.send("\x1a"); }},
                                           Suspension{"Sigtstp", [](PtySession& s) { s.signal(SIGTSTP); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stop that cannot be caught: on SIGCONT everything is drawn again over whatever the
// terminal showed meanwhile.
TEST(Program, ContinuedAfterSigstopRedraws) {
  PtySession session;
  terminal::Frame typed;
  ASSERT_NO_FATAL_FAILURE(typeAtThePreface(session, typed));
  session.signal(SIGSTOP);
  ASSERT_TRUE(session.waitForStop());
  session.terminal().feed("\x1b[0m\x1b[2J\x1b[H$ kill -CONT\r\n");  // someone else meanwhile
  session.signal(SIGCONT);
  ASSERT_TRUE(showsEventually(session, typed));
  EXPECT_TRUE(session.terminal().cell(1, 1).gameColours);
}

// The notice is on the screen, whole: the size needed and `size` (columns x rows),
// spelled with or without spaces, each on one row.
bool noticeSays(PtySession& session, int rows, int columns) {
  std::string screen;
  for (int row = 1; row <= rows; ++row) screen += session.terminal().rowText(row, columns) + "\n";
  const std::string spaced = std::to_string(columns) + " x " + std::to_string(rows);
  const std::string tight = std::to_string(columns) + "x" + std::to_string(rows);
  return (screen.find("80 x 25") != std::string::npos || screen.find("80x25") != std::string::npos) &&
         (screen.find(spaced) != std::string::npos || screen.find(tight) != std::string::npos);
}

std::size_t occurrences(const std::string& text, std::string_view what) {
  std::size_t count = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// How often the program asked the terminal to resize (CSI 8 ; rows ; columns t).
std::size_t resizeRequests(const std::string& text) {
  static const std::regex request("\x1b\\[8;[0-9]+;[0-9]+t");
  return static_cast<std::size_t>(std::distance(std::sregex_iterator(text.begin(), text.end(), request),
                                                std::sregex_iterator()));
}

// An answer within the probe's wait (a slow link): the first screen is drawn in the
// measured form, and never again for a width learnt late. The delays leave the rest of
// the 200 ms to a starved machine; the wait's own length is the host's unit tests' to check.
TEST(Program, AnswerWithinTheWaitDrawsTheRightFormAtOnce) {
  for (const auto delay : {20ms, 50ms}) {
    SCOPED_TRACE(std::to_string(delay.count()) + " ms");
    PtySession session(SessionOptions{.ambiguousWide = true, .answerDelay = delay});
    ASSERT_TRUE(session.waitUntil([&] { return showsFrame(session.terminal(), preface()); })) << session.errors();
    session.readUntilQuiet(300ms);  // a redraw for a late answer would have come by now
    // A machine too starved to answer within the wait: the program had given up (the
    // probe wiped) before the answer was sent, and a redraw is then what is right.
    const std::string wiped = std::string(terminal::vt::home) + "  " + std::string(terminal::vt::home);
    if (session.received().find(wiped) < session.receivedBeforeLastAnswer()) {
      std::printf("given up before the answer was sent: not telling\n");
      continue;
    }
    TerminalModel wide(25, 80, display::AmbiguousWidth::wide);
    wide.feed(session.received());
    EXPECT_EQ(screenMismatch(wide, preface().cells, display::AmbiguousWidth::wide), "");
    EXPECT_EQ(occurrences(session.received(), terminal::vt::clearWholeTerminal), 1u) << "drawn twice";
  }
}

TEST(Program, SmallWindowWaitsWithANoticeAndKeepsKeys) {
  PtySession session(SessionOptions{.rows = 20, .columns = 70});
  ASSERT_TRUE(session.waitUntil([&] { return noticeSays(session, 20, 70); })) << session.terminal().rowText(1, 70);
  EXPECT_FALSE(session.terminal().cursorVisible()) << "the cursor blinks under the notice";
  session.send("\r5");  // kept until the game can be seen
  session.resize(18, 60);
  ASSERT_TRUE(session.waitUntil([&] { return noticeSays(session, 18, 60); })) << session.terminal().rowText(1, 60);
  EXPECT_FALSE(session.terminal().cursorVisible());
  EXPECT_NE(session.terminal().rowText(2, 60).find("larger"), std::string::npos);  // what to do about it
  for (int row = 3; row <= 18; ++row) EXPECT_EQ(session.terminal().rowText(row, 60), std::string(60, ' '));
  session.resize(25, 80);
  ASSERT_TRUE(showsEventually(session, runGameOn("\r5").lastFrame));
}

// Keys typed while the notice shows wait for the game to be seen: a wrong answer rings
// nothing and moves nothing on out of sight.
TEST(Program, KeysTypedAtTheNoticeWaitForTheGame) {
  const char wrong = wrongFirstAnswer();
  ASSERT_NE(wrong, 0);
  const std::string typed = std::string("\r") + wrong + "\r";
  PtySession session(SessionOptions{.rows = 20, .columns = 70});
  ASSERT_TRUE(session.waitUntil([&] { return noticeSays(session, 20, 70); }));
  session.send(typed);
  EXPECT_FALSE(session.waitUntil([&] { return session.terminal().bells() > 0; }, 1500ms)) << "rang out of sight";
  EXPECT_TRUE(noticeSays(session, 20, 70));
  session.resize(25, 80);
  ASSERT_TRUE(showsEventually(session, runGameOn(typed).lastFrame));
  EXPECT_EQ(session.terminal().bells(), 2);
}

// Ctrl+C at the notice leaves the cursor below it, or on its last row when it fills them.
TEST(Program, CtrlCAtTheNoticeLeavesTheCursorBelowIt) {
  for (const auto& [rows, columns, cursorRow] : std::vector<std::tuple<int, int, int>>{{20, 70, 3}, {2, 70, 2}, {1, 40, 1}}) {
    SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
    PtySession session(SessionOptions{.rows = rows, .columns = columns});
    ASSERT_TRUE(session.waitUntil([&] { return noticeSays(session, rows, columns); }));
    session.send("\x03");
    const auto status = session.waitForExit();
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_TRUE(noticeSays(session, rows, columns));
    EXPECT_TRUE(session.terminal().cursorVisible());
    EXPECT_EQ(session.terminal().cursorRow(), cursorRow);
    EXPECT_EQ(session.terminal().cursorColumn(), 1);
    EXPECT_TRUE(sameAttributes(session.attributes(), session.attributesAtStart()));
  }
}

// Down to 20 columns the size the terminal has is never cut off.
TEST(Program, SizeNoticeFitsNarrowWindows) {
  PtySession session(SessionOptions{.rows = 24, .columns = 58});
  for (const auto& [rows, columns] : std::vector<std::pair<int, int>>{
           {24, 58}, {20, 45}, {10, 30}, {8, 24}, {6, 20}, {1, 40}, {2, 20}, {40, 79}}) {
    SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
    session.resize(rows, columns);
    EXPECT_TRUE(session.waitUntil([&] { return noticeSays(session, rows, columns); }))
        << session.terminal().rowText(1, columns) << "\n" << session.terminal().rowText(2, columns);
  }
}

// Most terminals open at 80 x 24. Asked once to grow (never to shrink), one that can
// starts the game at once; one that cannot shows the notice, and is not asked again.
TEST(Program, TerminalThatGrowsWhenAskedStartsWithoutTheNotice) {
  for (const auto& [rows, columns, request] : std::vector<std::tuple<int, int, std::string>>{
           {24, 80, "\x1b[8;25;80t"}, {30, 70, "\x1b[8;30;80t"}, {20, 100, "\x1b[8;25;100t"}}) {
    SCOPED_TRACE(request.substr(1));
    PtySession session(SessionOptions{.rows = rows, .columns = columns, .honourResizeRequests = true});
    ASSERT_TRUE(showsEventually(session, preface()));
    EXPECT_EQ(occurrences(session.received(), request), 1u);
    EXPECT_EQ(session.received().find("needs"), std::string::npos);
  }
}

// A terminal that grows only once the program has looked at its size and waits, or
// grows a dimension at a time, each once the program waits again: still no notice.
TEST(Program, TerminalThatGrowsLateOrInStepsStartsWithoutTheNotice) {
  for (const auto& [rows, columns, steps] : std::vector<std::tuple<int, int, bool>>{
           {24, 80, false}, {24, 79, true}, {20, 70, true}}) {
    SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows) + (steps ? " in steps" : ""));
    PtySession session(SessionOptions{.rows = rows, .columns = columns, .honourResizeRequests = true,
                                      .resizeLate = true, .resizeInTwoSteps = steps});
    ASSERT_TRUE(showsEventually(session, preface()));
    EXPECT_EQ(resizeRequests(session.received()), 1u);
    EXPECT_EQ(session.received().find("needs"), std::string::npos);
  }
}

TEST(Program, TerminalThatIgnoresTheRequestShowsTheNoticeAndIsAskedOnce) {
  PtySession session(SessionOptions{.rows = 24, .columns = 80});
  ASSERT_TRUE(session.waitUntil([&] { return noticeSays(session, 24, 80); }));
  EXPECT_EQ(resizeRequests(session.received()), 1u);
  session.resize(24, 70);  // the player resizes, still too small
  ASSERT_TRUE(session.waitUntil([&] { return noticeSays(session, 24, 70); }));
  session.resize(25, 80);
  ASSERT_TRUE(showsEventually(session, preface()));
  EXPECT_EQ(resizeRequests(session.received()), 1u);
}

TEST(Program, ShrinkingAndGrowingRedrawsTheScreen) {
  PtySession session;
  ASSERT_TRUE(showsEventually(session, preface()));
  session.resize(24, 80);
  ASSERT_TRUE(session.waitUntil([&] { return noticeSays(session, 24, 80); }));
  EXPECT_EQ(resizeRequests(session.received()), 0u);  // the player's choice: not asked to grow
  session.resize(30, 100);
  ASSERT_TRUE(showsEventually(session, preface()));
  for (int row = 26; row <= 30; ++row) EXPECT_EQ(session.terminal().rowText(row, 100), std::string(100, ' '));
}

struct BellCase {
  const char* name;
  std::vector<std::string> arguments;
  int bells;
  bool needsTone = false;  // a build without the tone player refuses these arguments
};

void PrintTo(const BellCase& c, std::ostream* os) { *os << c.name; }

class ProgramSound : public ::testing::TestWithParam<BellCase> {
 protected:
  // The preface passed and a wrong first answer given, its beeps done and its mark shown.
  void answerWrongly(PtySession& session) {
    const char wrong = wrongFirstAnswer();
    ASSERT_NE(wrong, 0);
    const std::string typed = std::string("\r") + wrong + "\r";
    ASSERT_TRUE(showsEventually(session, preface()));
    session.send(typed);
    ASSERT_TRUE(showsEventually(session, runGameOn(typed).lastFrame));
  }
};

TEST_P(ProgramSound, WrongAnswerRingsTheBellPerTone) {
  if (GetParam().needsTone && !sound::toneAvailable()) GTEST_SKIP() << "built without the tone player";
  PtySession session(SessionOptions{.arguments = GetParam().arguments});
  ASSERT_NO_FATAL_FAILURE(answerWrongly(session));  // the mark comes after the beeps
  EXPECT_EQ(session.terminal().bells(), GetParam().bells);
}

// Whatever the sound device does (here, with no device, or one whose open never returns),
// the program still ends at once after the tones.
TEST_P(ProgramSound, CtrlCAfterTheBeepsEndsAtOnce) {
  if (GetParam().needsTone && !sound::toneAvailable()) GTEST_SKIP() << "built without the tone player";
  PtySession session(SessionOptions{.arguments = GetParam().arguments});
  ASSERT_NO_FATAL_FAILURE(answerWrongly(session));
  const Nanos sent = monotonicNanos();
  session.send("\x03");
  // Ending waits at most 200 ms for a device still opening; the rest is a loaded machine's slack.
  const auto status = session.waitForExit(3s);
  ASSERT_TRUE(status) << "still running 3 s after Ctrl+C; stderr: " << session.errors();
  std::printf("ended %lld ms after Ctrl+C\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(since(sent)).count()));
  ASSERT_TRUE(WIFEXITED(*status)) << *status;
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_TRUE(sameAttributes(session.attributes(), session.attributesAtStart()));
  // At most the one line that says why there was no tone.
  const std::string errors = session.errors();
  if (!errors.empty()) {
    EXPECT_EQ(errors.rfind("polity: no tone: ", 0), 0u) << errors;
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
  }
}

INSTANTIATE_TEST_SUITE_P(Choices, ProgramSound,
                         // No sound device here: the tone falls back to the bell.
                         ::testing::Values(BellCase{"Default", {}, 2}, BellCase{"Bell", {"--sound=bell"}, 2},
                                           BellCase{"ToneWithoutDevice", {"--sound=tone"}, 2, true},
                                           BellCase{"Off", {"--sound=off"}, 0},
                                           // the value as the next argument, an abbreviation, the end of the options
                                           BellCase{"OffAsTheNextArgument", {"--so", "off", "--"}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A monochrome terminal is sent no colour sequence, as NO_COLOR and the option have it.
TEST(Program, TerminalColoursOnRequestUnderNoColorAndOnMonochromeTerminals) {
  for (const auto& options : {SessionOptions{.arguments = {"--colour=terminal"}},
                              SessionOptions{.environment = {{"NO_COLOR", "1"}}},
                              SessionOptions{.environment = {{"TERM", "xterm-mono"}}},
                              SessionOptions{.environment = {{"TERM", "vt100"}}}}) {
    PtySession session(options);
    ASSERT_TRUE(showsEventually(session, preface()));
    EXPECT_TRUE(session.terminal().cell(6, 3).terminalColours);
    EXPECT_TRUE(session.terminal().cell(20, 40).terminalColours);
    EXPECT_FALSE(std::regex_search(session.received(), std::regex("\x1b\\[([0-9]*;)*[34][0-9](;[0-9]*)*m")))
        << "a colour sequence";
  }
  PtySession asked(SessionOptions{.arguments = {"--colour=game"}, .environment = {{"TERM", "vt100"}}});
  ASSERT_TRUE(showsEventually(asked, preface()));
  EXPECT_FALSE(asked.terminal().cell(6, 3).terminalColours);
  // An empty NO_COLOR is as none: the game's colours.
  PtySession empty(SessionOptions{.environment = {{"NO_COLOR", ""}}});
  ASSERT_TRUE(showsEventually(empty, preface()));
  EXPECT_FALSE(empty.terminal().cell(6, 3).terminalColours);
  EXPECT_NE(empty.received().find(terminal::vt::gameColours), std::string::npos);
}

TEST(Program, HardwareTuningVariablesChangeNothing) {
  PtySession session(SessionOptions{.environment = {{"87", "Y"}, {"CGASNOWCHK", "T"}}});
  ASSERT_TRUE(showsEventually(session, preface()));
}

TEST(Program, BytesForThePrefaceAndOneEchoedKey) {
  PtySession session;
  ASSERT_TRUE(showsEventually(session, preface()));
  // From the colour setting that starts the first frame, after the width probe.
  const std::size_t start = session.received().find(terminal::vt::gameColours);
  ASSERT_NE(start, std::string::npos);
  const std::size_t prefaceBytes = session.received().size() - start;
  const std::size_t mark = session.received().size();
  session.send("a");
  ASSERT_TRUE(showsEventually(session, runGameOn("a").lastFrame));
  const std::string echo = session.received().substr(mark);
  std::printf("polity sent %zu bytes to draw the preface and %zu to echo one key\n", prefaceBytes, echo.size());
  RecordProperty("prefaceBytes", static_cast<int>(prefaceBytes));
  EXPECT_EQ(echo, "a");  // the cursor already stands where the key goes
}

// A key or a signal sent before the program's first byte would race its taking the
// terminal: the session refuses it every time, not only when the race is lost.
TEST(ProgramSession, KeysAndSignalsBeforeTheFirstOutputAreRefused) {
  PtySession session;
  EXPECT_THROW(session.send("\x03"), std::logic_error);
  EXPECT_THROW(session.signal(SIGINT), std::logic_error);
  ASSERT_TRUE(showsEventually(session, preface()));
  session.send("a");
  ASSERT_TRUE(showsEventually(session, runGameOn("a").lastFrame));
}

// What is sent counts as taken only once the program has read it: not while it is stopped.
TEST(ProgramSession, KeysAreTakenOnlyOnceTheProgramReadsThem) {
  PtySession session;
  ASSERT_TRUE(showsEventually(session, preface()));
  session.signal(SIGSTOP);
  ASSERT_TRUE(session.waitForStop());
  session.send("a");
  EXPECT_FALSE(session.waitUntilTaken(300ms));
  session.signal(SIGCONT);
  EXPECT_TRUE(session.waitUntilTaken());
  ASSERT_TRUE(showsEventually(session, runGameOn("a").lastFrame));
}

// A program that ends while a stop is awaited still gives its status to the wait for its end.
TEST(ProgramSession, AnEndWhileAStopIsAwaitedIsKept) {
  PtySession session;
  ASSERT_TRUE(showsEventually(session, preface()));
  session.send("\x03");
  EXPECT_FALSE(session.waitForStop(2s));
  const auto status = session.waitForExit();
  ASSERT_TRUE(status) << "the end was lost";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
}

// A machine whose sound device opens (here the null device, as the machine's own
// configuration) does not take the tones the tests count as bells.
TEST(ProgramSession, TheMachinesSoundDeviceIsNotTheProgramsOwn) {
  const char wrong = wrongFirstAnswer();
  ASSERT_NE(wrong, 0);
  const std::string typed = std::string("\r") + wrong + "\r";
  const char* found = std::getenv("ALSA_CONFIG_PATH");
  const std::optional<std::string> machines = found ? std::optional<std::string>(found) : std::nullopt;
  setenv("ALSA_CONFIG_PATH", POLITY_NULL_SOUND_DEVICE, 1);
  PtySession session;
  if (machines) {
    setenv("ALSA_CONFIG_PATH", machines->c_str(), 1);
  } else {
    unsetenv("ALSA_CONFIG_PATH");
  }
  ASSERT_TRUE(showsEventually(session, preface()));
  session.send(typed);
  ASSERT_TRUE(showsEventually(session, runGameOn(typed).lastFrame));
  EXPECT_EQ(session.terminal().bells(), 2);
}

// The session's window is the program's size, whatever COLUMNS and LINES the suite
// inherited: curses takes them over the terminal's own (the benchmarks' replay drew a
// 10-row screen so), and the glossary takes COLUMNS where the terminal gives no width.
TEST(ProgramSession, TheSuitesColumnsAndLinesAreNotTheProgramsOwn) {
  const char* names[] = {"COLUMNS", "LINES"};
  std::optional<std::string> inherited[2];
  for (int i = 0; i < 2; ++i) {
    if (const char* v = std::getenv(names[i])) inherited[i] = v;
    setenv(names[i], i == 0 ? "40" : "10", 1);
  }
  PtySession session(SessionOptions{.command = {"/bin/sh", "-c", "echo \"[${COLUMNS-none} ${LINES-none}]\""}});
  for (int i = 0; i < 2; ++i) {
    if (inherited[i]) {
      setenv(names[i], inherited[i]->c_str(), 1);
    } else {
      unsetenv(names[i]);
    }
  }
  ASSERT_TRUE(session.waitForExit());
  EXPECT_NE(session.received().find("[none none]"), std::string::npos) << session.received();
}

// ---- Without a terminal ----

TEST(ProgramCommandLine, NotATerminalIsRefused) {
  for (bool stdinFromTerminal : {false, true}) {
    const PlainRun run = runWithoutTerminal({}, stdinFromTerminal);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 1);
    EXPECT_NE(run.err.find("must be a terminal"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

// One line naming the fault and one pointing at --help, as GNU programs write them.
TEST(ProgramCommandLine, BadOptionIsOneLineAndStatus2) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--bogus"}, "unrecognized option '--bogus'"},
      {{"--colour=pink"}, "invalid argument 'pink' for '--colour'; valid arguments are 'game', 'terminal'"},
      {{"extra"}, "extra operand 'extra'"},
      {{"--sound"}, "option '--sound' requires an argument"},
      {{"--glossary", "--width=wide"}, "invalid argument 'wide' for '--width'; valid arguments are whole numbers from 10 to 1000"},
      {{"--width=40"}, "--width needs --glossary"},
  };
  for (const auto& [arguments, error] : cases) {
    SCOPED_TRACE(arguments.back());
    const PlainRun run = runWithoutTerminal(arguments);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 2);
    EXPECT_EQ(run.err, "polity: " + error + "\nTry 'polity --help' for more information.\n");
    EXPECT_EQ(run.out, "");
  }
}

TEST(ProgramCommandLine, ToneOnlyWhereTheBuildHasIt) {
  const PlainRun run = runWithoutTerminal({"--sound=tone"});
  ASSERT_TRUE(WIFEXITED(run.status));
  if (sound::toneAvailable()) {
    EXPECT_EQ(WEXITSTATUS(run.status), 1);  // accepted; refused only for want of a terminal
  } else {
    EXPECT_EQ(WEXITSTATUS(run.status), 2);
    EXPECT_NE(run.err.find("not available"), std::string::npos) << run.err;
  }
}

// A full disk, or standard output closed (polity --help >&-): the text went nowhere,
// as coreutils reports it.
TEST(ProgramCommandLine, FailedWriteOfHelpOrVersionIsStatus1) {
  for (const char* outputTo : {"/dev/full", closedOutput}) {
    for (const auto& arguments :
         std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"--version"}, {"--glossary"}}) {
      SCOPED_TRACE(arguments.front() + " to " + (outputTo == closedOutput ? "a closed output" : outputTo));
      const PlainRun run = runWithoutTerminal(arguments, false, outputTo);
      ASSERT_TRUE(WIFEXITED(run.status));
      EXPECT_EQ(WEXITSTATUS(run.status), 1);
      EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
    }
  }
}

// An editor's shell buffer and the like: a message, not a screen of escape sequences.
TEST(Program, DumbTerminalIsRefused) {
  PtySession session(SessionOptions{.environment = {{"TERM", "dumb"}}});
  const auto status = session.waitForExit();
  ASSERT_TRUE(status && WIFEXITED(*status)) << "did not end";
  EXPECT_EQ(WEXITSTATUS(*status), 1);
  EXPECT_NE(session.errors().find("TERM=dumb"), std::string::npos) << session.errors();
  EXPECT_EQ(session.received(), "");
  EXPECT_TRUE(sameAttributes(session.attributes(), session.attributesAtStart()));
}

TEST(ProgramCommandLine, HelpAndVersion) {
  for (const char* option : {"--help", "-h"}) {
    const PlainRun help = runWithoutTerminal({option});
    ASSERT_TRUE(WIFEXITED(help.status));
    EXPECT_EQ(WEXITSTATUS(help.status), 0);
    EXPECT_NE(help.out.find("--ambiguous-width=auto|narrow|wide"), std::string::npos);
    EXPECT_NE(help.out.find("--sound=auto|tone|bell|off"), std::string::npos);
  }
  const PlainRun version = runWithoutTerminal({"--version"});
  ASSERT_TRUE(WIFEXITED(version.status));
  EXPECT_EQ(WEXITSTATUS(version.status), 0);
  EXPECT_TRUE(version.out.starts_with(std::string("polity ") + POLITY_VERSION + "\nCopyright (C) 2026 the polity developers\n"))
      << version.out;
  EXPECT_EQ(version.out, terminal::versionText(POLITY_VERSION));
  // The first of the two wins.
  EXPECT_EQ(runWithoutTerminal({"--version", "--help"}).out, version.out);
  EXPECT_EQ(runWithoutTerminal({"--help", "--version"}).out, runWithoutTerminal({"--help"}).out);
}

}  // namespace
}  // namespace polity::testing
