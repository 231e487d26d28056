// SPDX-License-Identifier: MIT
#include "exits/orderly_end.h"

#include <sys/wait.h>

#include "host/terminal/output/vt.h"
#include "support/screen_match.h"
#include "terminal/session_processes.h"

namespace polity::testing {

namespace {
constexpr std::string_view release = terminal::vt::showCursor;  // the last thing the program writes
}

::testing::AssertionResult endsInOrder(PtySession& session, const EndExpectation& expected) {
  // Comes first, because the checks after it look at what the ended program has left behind.
  const auto status = session.waitForExit();
  if (!status) return ::testing::AssertionFailure() << "the program did not end";
  if (expected.signal) {
    // WIFSIGNALED holds only if a signal itself ended the program; one that catches SIGTERM and
    // then exits with 0 fails here.
    if (!WIFSIGNALED(*status) || WTERMSIG(*status) != *expected.signal) {
      return ::testing::AssertionFailure() << "wait status " << *status << ", expected signal " << *expected.signal;
    }
  } else if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
    return ::testing::AssertionFailure() << "wait status " << *status << ", expected exit status 0";
  }
  // The program's pid also serves as the session's id, which holds as long as the program leads
  // its own session.
  if (const auto left = processesLeftBy(session.pid()); !left.empty()) {
    return ::testing::AssertionFailure() << left.size() << " process(es) left behind, the first " << left.front();
  }
  if (const std::string errors = session.errors(); !errors.empty()) {
    return ::testing::AssertionFailure() << "standard error: " << errors;
  }
  // A terminal that has hung up takes no settings any more.
  if (expected.terminalGone) return ::testing::AssertionSuccess();
  if (!sameAttributes(session.attributes(), session.attributesAtStart())) {
    return ::testing::AssertionFailure() << "terminal settings not restored";
  }

  const std::string& out = session.received();
  // The length is tested first, since the unsigned subtraction would wrap round on a shorter
  // output. The message below shows the output from the last release on, or all of it if there is
  // none.
  if (out.size() < release.size() || out.compare(out.size() - release.size(), release.size(), release) != 0) {
    return ::testing::AssertionFailure() << "output after the release: ["
                                         << out.substr(out.rfind(release) == std::string::npos ? 0 : out.rfind(release))
                                         << "]";
  }
  TerminalModel& t = session.terminal();
  if (!t.cursorVisible()) return ::testing::AssertionFailure() << "cursor left hidden";
  // An empty list skips the comparison; otherwise it must have as many rows as rowsOf gives, as
  // the loop below indexes both alike.
  if (!expected.rows.empty() && rowsOf(t) != expected.rows) {
    auto failure = ::testing::AssertionFailure() << "the last screen changed:";
    const auto now = rowsOf(t);
    for (std::size_t r = 0; r < now.size(); ++r) {
      if (now[r] != expected.rows[r]) failure << "\n row " << r + 1 << " [" << now[r] << "]\n  was   [" << expected.rows[r] << "]";
    }
    return failure;
  }
  // Row 0 skips the column too; 16 and 1, as after N at the report, must both match.
  if (expected.cursorRow && (t.cursorRow() != expected.cursorRow || t.cursorColumn() != expected.cursorColumn)) {
    return ::testing::AssertionFailure() << "cursor at " << t.cursorRow() << "," << t.cursorColumn() << ", expected "
                                         << expected.cursorRow << "," << expected.cursorColumn;
  }
  // The shell's prompt comes at the cursor in the terminal's own colours.
  const int row = t.cursorRow(), column = t.cursorColumn();
  // Comes last, as it changes the model's screen and moves its cursor; for the same reason the
  // position is taken beforehand.
  t.feed("$");
  if (t.cell(row, column).glyph != U'$' || !t.cell(row, column).terminalColours) {
    return ::testing::AssertionFailure() << "colours not reset";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace polity::testing
