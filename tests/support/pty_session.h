// SPDX-License-Identifier: MIT
#pragma once
// The real program in a pseudo-terminal, its output read through a terminal in
// memory that answers cursor position questions as a terminal would. The tests drive
// it, and the benchmarks' runner wraps it.

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/process.h"
#include "support/terminal_model.h"

namespace polity::testing {

using namespace std::chrono_literals;

// Generous: the suite runs in parallel on small, loaded machines.
inline constexpr std::chrono::milliseconds patience = 15s;

struct SessionOptions {
  std::vector<std::string> arguments = {};
  int rows = 25, columns = 80;
  bool answerPositionQueries = true;
  // Answer as a terminal that draws ambiguous characters two columns wide would, after
  // the program's probe (libvterm itself draws them one column wide).
  bool ambiguousWide = false;
  // Set in the program's environment, over the session's own: TERM, and an ALSA
  // configuration with no device (so no machine's sound takes the tones the tests count
  // as bells); SSH_CONNECTION, SSH_TTY, NO_COLOR, COLUMNS and LINES are taken out.
  std::vector<std::pair<std::string, std::string>> environment = {};
  std::vector<std::string> unset = {};  // taken out of it
  // Answers reach the program this much later, as over a slow link.
  std::chrono::milliseconds answerDelay = 0ms;
  // An answer as it reaches the program: in these pieces, `pieceGap` apart.
  std::function<std::vector<std::string>(const std::string&)> answerPieces = {};
  std::chrono::milliseconds pieceGap = 60ms;
  // Grow the window when the program asks with CSI 8 ; rows ; columns t, as xterm does.
  bool honourResizeRequests = false;
  // ... only once the program waits, having looked at its size since it asked (or since
  // the step before): late, however slowly either side runs. In two steps, the rows
  // first, then the columns.
  bool resizeLate = false;
  bool resizeInTwoSteps = false;
  int closedDescriptor = -1;  // 0, 1 or 2: the program starts with it closed
  // Run instead of the program, as the session's leader (an interactive shell, say),
  // its standard error the terminal too unless `errorsOnTerminal` says otherwise.
  std::vector<std::string> command = {};
  std::optional<bool> errorsOnTerminal = {};
  // Descriptors of the test's given to the program: {the program's number, the test's}.
  std::vector<std::pair<int, int>> descriptors = {};
  // Keep the terminal's program side open here, so that its settings can be read after
  // the program ends; without it the program's end is seen as a hang-up when it happens.
  bool holdTerminal = true;
};

class PtySession {
 public:
  explicit PtySession(SessionOptions options = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  TerminalModel& terminal() { return terminal_; }
  const std::string& received() const { return received_; }  // every byte the program wrote
  std::string errors() const;                                   // what it wrote on standard error
  pid_t pid() const { return pid_; }

  // Reads the program's output until `condition` holds (tested after every read); false
  // on timeout, or once the terminal has hung up with `condition` still false.
  bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = patience);
  // Keys and signals only once the child has written something: the program takes the
  // terminal and installs its handlers before its first byte, and before that a key meets
  // the line discipline (Ctrl+C there kills it) and a signal its default action. Sent
  // earlier, either throws std::logic_error, so that the mistake shows on every run.
  void send(std::string_view bytes);
  void signal(int signal);
  // New window size: the kernel tells the program with SIGWINCH.
  void resize(int rows, int columns);
  // Closes the terminal's other end, as a closed terminal window does.
  void hangUp();
  // How many answers (cursor reports and the like) have reached the program.
  int answersSent() const { return answersSent_; }
  // How much of received() had come when the last answer was sent: what follows is
  // what the program wrote after it.
  std::size_t receivedBeforeLastAnswer() const { return receivedBeforeLastAnswer_; }

  // The wait status once the program has ended; empty on timeout.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout = patience);
  // True once the program has stopped (job control).
  bool waitForStop(std::chrono::milliseconds timeout = patience);
  // As a terminal that has stopped reading: nothing of the program's output is taken.
  std::optional<int> waitForExitWithoutReading(std::chrono::milliseconds timeout);
  // What the program has written that this terminal has not read.
  int unreadBytes() const;
  // Reads until nothing has come for `quiet`.
  void readUntilQuiet(std::chrono::milliseconds quiet);
  // Reads the program's output until it has read every byte sent to it (false on timeout):
  // a pause timed from here is timed from its read too. Needs `holdTerminal`.
  bool waitUntilTaken(std::chrono::milliseconds timeout = patience);
  // When the last read that brought bytes returned, and when the terminal hung up (no
  // process holds its other side any more; only seen without `holdTerminal`).
  Nanos lastReadAt() const { return lastReadAt_; }
  std::optional<Nanos> hungUpAt() const { return hungUpAt_; }

  // The terminal's settings as the program's side sees them.
  termios attributes() const;
  // As found before the program started.
  const termios& attributesAtStart() const { return attributesAtStart_; }
  // What was typed and never read, as the shell would read it next: once the program has
  // ended (the terminal is left in non-canonical mode after). Needs `holdTerminal`.
  std::string takeInputLeft();

 private:
  // One read, waiting up to `wait`; true when it brought bytes.
  bool pump(std::chrono::milliseconds wait);
  // Reads until nothing is waiting.
  void readWhatIsLeft();
  void refuseBeforeFirstOutput(const char* what) const;
  // The bytes to the program, unchecked: answers always follow what they answer.
  void type(std::string_view bytes);
  void sendDueAnswers();
  void honourResizeRequests();
  void resizeWhenDue();

  TerminalModel terminal_;
  bool answer_;
  bool ambiguousWide_;
  std::chrono::milliseconds answerDelay_;
  std::function<std::vector<std::string>(const std::string&)> answerPieces_;
  std::chrono::milliseconds pieceGap_;
  bool honourResize_;
  std::vector<std::pair<Nanos, std::string>> pendingAnswers_;
  int answersSent_ = 0;
  std::size_t receivedBeforeLastAnswer_ = 0;
  std::size_t resizeScannedTo_ = 0;
  bool resizeLate_;
  long wakeUpsAtLastStep_ = -1;  // the program's sleeps counted when the last step was taken
  bool resizeInTwoSteps_;
  struct DueResize {
    int rows, columns;
  };
  std::vector<DueResize> dueResizes_;
  PtyPair pty_;
  int& master_ = pty_.master;
  int& slave_ = pty_.slave;  // held (`holdTerminal`) so the settings can be read after the program ends
  // The program's standard error: a file of no name, which never fills as a pipe would
  // while nobody reads it.
  int errors_ = -1;
  pid_t pid_ = -1;
  std::optional<int> endStatus_;  // the wait status, once reaped
  std::string received_;
  Nanos lastReadAt_ = 0;
  std::optional<Nanos> hungUpAt_;
  termios attributesAtStart_{};
};

// True when two terminal settings are the same in every field.
bool sameAttributes(const termios& a, const termios& b);

}  // namespace polity::testing
