// SPDX-License-Identifier: MIT
#include "support/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace polity::testing {

namespace {
Nanos nanosOf(std::chrono::milliseconds m) { return std::chrono::nanoseconds(m).count(); }

// The state letter of the process's main thread and how many times it has gone to sleep
// of its own accord; {0, -1} when it cannot be read.
std::pair<char, long> mainThreadSleeps(pid_t pid) {
  const std::string task = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/status";
  std::FILE* file = std::fopen(task.c_str(), "r");
  if (!file) return {0, -1};
  char state = 0;
  long sleeps = -1;
  char line[256];
  while (std::fgets(line, sizeof line, file)) {
    std::sscanf(line, "State: %c", &state);
    std::sscanf(line, "voluntary_ctxt_switches: %ld", &sleeps);
  }
  std::fclose(file);
  return {state, sleeps};
}
}  // namespace

bool sameAttributes(const termios& a, const termios& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

PtySession::PtySession(SessionOptions options)
    : terminal_(options.rows, options.columns),
      answer_(options.answerPositionQueries),
      ambiguousWide_(options.ambiguousWide),
      answerDelay_(options.answerDelay),
      answerPieces_(options.answerPieces),
      pieceGap_(options.pieceGap),
      honourResize_(options.honourResizeRequests),
      resizeLate_(options.resizeLate),
      resizeInTwoSteps_(options.resizeInTwoSteps),
      pty_(options.rows, options.columns, options.holdTerminal) {
  if (pty_.slaveName.empty()) throw std::runtime_error("no pty");
  if (options.holdTerminal && slave_ < 0) throw std::runtime_error("cannot open the pty's slave");
  const std::string slaveName = pty_.slaveName;
  if (options.holdTerminal) tcgetattr(slave_, &attributesAtStart_);
  terminal_.onAnswer([this](std::string_view answer) {
    if (!answer_) return;
    // The probe's one character left the cursor at column 2 here; a wide terminal says 3.
    std::string said(ambiguousWide_ && answer == "\x1b[1;2R" ? "\x1b[1;3R" : answer);
    const Nanos due = monotonicNanos() + nanosOf(answerDelay_);
    const std::vector<std::string> pieces = answerPieces_ ? answerPieces_(said) : std::vector<std::string>{said};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      pendingAnswers_.emplace_back(due + nanosOf(pieceGap_) * static_cast<Nanos>(i), pieces[i]);
    }
    sendDueAnswers();
  });

  FILE* errorFile = std::tmpfile();
  if (!errorFile) throw std::runtime_error("no file for standard error");
  errors_ = fcntl(fileno(errorFile), F_DUPFD_CLOEXEC, 3);
  std::fclose(errorFile);
  if (errors_ < 0) throw std::runtime_error("no file for standard error");

  ChildStart start{.argv = {programPath()}, .controllingTerminal = slaveName};
  start.argv.insert(start.argv.end(), options.arguments.begin(), options.arguments.end());
  if (!options.command.empty()) start.argv = options.command;
  // A shell writes its prompt on standard error: that one is the terminal.
  const bool errorsOnTerminal = options.errorsOnTerminal.value_or(!options.command.empty());
  start.descriptors = {{STDIN_FILENO, theTerminal},
                       {STDOUT_FILENO, theTerminal},
                       {STDERR_FILENO, errorsOnTerminal ? theTerminal : errors_}};
  start.descriptors.insert(start.descriptors.end(), options.descriptors.begin(), options.descriptors.end());
  if (options.closedDescriptor >= 0) start.closed = {options.closedDescriptor};
  // The same sound wherever the suite runs: no device (a machine's sound card or server
  // would take the tones the tests count as bells, and play them aloud), and the choice
  // made as at the machine itself, not over SSH. The window's size is the terminal's
  // alone: COLUMNS and LINES would override it. A session's own setting wins.
  start.environment = {{"TERM", "xterm-256color"}, {"ALSA_CONFIG_PATH", POLITY_NO_SOUND_DEVICE}};
  start.environment.insert(start.environment.end(), options.environment.begin(), options.environment.end());
  start.unset = {"NO_COLOR", "SSH_CONNECTION", "SSH_TTY", "COLUMNS", "LINES"};
  start.unset.insert(start.unset.end(), options.unset.begin(), options.unset.end());
  pid_ = startChild(start);
  if (pid_ < 0) throw std::runtime_error("no process");
}

PtySession::~PtySession() {
  if (pid_ > 0 && !endStatus_) killGroup(pid_);
  if (errors_ >= 0) close(errors_);  // the terminal's two sides close with pty_
}

bool PtySession::pump(std::chrono::milliseconds wait) {
  if (master_ < 0 || hungUpAt_) return false;
  sendDueAnswers();
  resizeWhenDue();
  bool ended = false;
  const std::string bytes = readOnce(master_, static_cast<int>(wait.count()), ended);
  const Nanos now = monotonicNanos();
  if (ended) hungUpAt_ = now;
  if (bytes.empty()) return false;
  lastReadAt_ = now;
  received_ += bytes;
  terminal_.feed(bytes);  // answers go back through onAnswer
  if (honourResize_) honourResizeRequests();
  return true;
}

void PtySession::sendDueAnswers() {
  const Nanos now = monotonicNanos();
  while (!pendingAnswers_.empty() && pendingAnswers_.front().first <= now) {
    receivedBeforeLastAnswer_ = received_.size();
    type(pendingAnswers_.front().second);
    pendingAnswers_.erase(pendingAnswers_.begin());
    ++answersSent_;
  }
}

void PtySession::honourResizeRequests() {
  for (;;) {
    const auto at = received_.find("\x1b[8;", resizeScannedTo_);
    if (at == std::string::npos) {
      resizeScannedTo_ = received_.size() > 4 ? received_.size() - 4 : 0;  // a request may be cut short
      return;
    }
    const auto end = received_.find('t', at);
    if (end == std::string::npos) {
      resizeScannedTo_ = at;
      return;
    }
    int rows = 0, columns = 0;
    if (std::sscanf(received_.c_str() + at, "\x1b[8;%d;%dt", &rows, &columns) == 2 && rows > 0 && columns > 0) {
      winsize ws{};
      ioctl(master_, TIOCGWINSZ, &ws);
      if (resizeInTwoSteps_) dueResizes_.push_back({rows, ws.ws_col});
      dueResizes_.push_back({rows, columns});
      wakeUpsAtLastStep_ = -1;
      resizeWhenDue();
    }
    resizeScannedTo_ = end + 1;
  }
}

void PtySession::resizeWhenDue() {
  while (!dueResizes_.empty()) {
    if (resizeLate_) {
      // Asleep, and (after a step) woken since: it has read its size and waits again.
      const auto [state, sleeps] = mainThreadSleeps(pid_);
      if (state != 'S' || sleeps <= wakeUpsAtLastStep_) return;
      wakeUpsAtLastStep_ = sleeps;
    }
    resize(dueResizes_.front().rows, dueResizes_.front().columns);
    dueResizes_.erase(dueResizes_.begin());
  }
}

bool PtySession::waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const Deadline deadline(timeout);
  for (;;) {
    if (condition()) return true;
    if (deadline.passed() || hungUpAt_) return false;
    pump(std::min(10ms, std::chrono::milliseconds(deadline.millisecondsLeft())));
  }
}

void PtySession::readUntilQuiet(std::chrono::milliseconds quiet) {
  while (pump(quiet)) {
  }
}

void PtySession::refuseBeforeFirstOutput(const char* what) const {
  if (received_.empty()) {
    throw std::logic_error(std::string(what) + " before the child wrote anything: wait for its first screen");
  }
}

std::string PtySession::takeInputLeft() {
  if (slave_ < 0) throw std::logic_error("takeInputLeft needs the terminal held");
  // Non-canonical, so that a line not yet ended is read too.
  termios t = attributes();
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  tcsetattr(slave_, TCSANOW, &t);
  std::string left;
  char buffer[256];
  for (ssize_t n; (n = read(slave_, buffer, sizeof buffer)) > 0;) left.append(buffer, static_cast<std::size_t>(n));
  return left;
}

bool PtySession::waitUntilTaken(std::chrono::milliseconds timeout) {
  if (slave_ < 0) throw std::logic_error("waitUntilTaken needs the terminal held");
  // A poll of the program's side first hands the line discipline whatever the kernel's
  // worker still holds of what was sent, so "nothing to read" there means all was read.
  return waitUntil([this] {
    pollfd p{slave_, POLLIN, 0};
    return poll(&p, 1, 0) == 0;
  }, timeout);
}

void PtySession::send(std::string_view bytes) {
  refuseBeforeFirstOutput("keys sent");
  type(bytes);
}

void PtySession::type(std::string_view bytes) {
  if (master_ >= 0) writeAll(master_, bytes);
}

void PtySession::signal(int signal) {
  refuseBeforeFirstOutput("a signal sent");
  kill(pid_, signal);
}

void PtySession::resize(int rows, int columns) {
  terminal_.resize(rows, columns);
  setWindowSize(master_, rows, columns);
}

void PtySession::hangUp() {
  close(master_);
  master_ = -1;
}

// Still readable once the program has stopped or ended, since the slave is held open here.
void PtySession::readWhatIsLeft() {
  while (pump(0ms)) {
  }
}

std::optional<int> PtySession::waitForExit(std::chrono::milliseconds timeout) {
  if (endStatus_) return endStatus_;  // reaped while waiting for a stop
  const auto status = testing::waitForExit(pid_, timeout, [this] {
    if (master_ >= 0 && !hungUpAt_) {
      pump(10ms);
    } else {
      poll(nullptr, 0, 10);
    }
  });
  if (!status) return std::nullopt;
  endStatus_ = status;
  readWhatIsLeft();
  return status;
}

bool PtySession::waitForStop(std::chrono::milliseconds timeout) {
  if (endStatus_) return false;
  const Deadline deadline(timeout);
  for (;;) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG | WUNTRACED) == pid_) {
      // Ended instead: kept for waitForExit, and no group left to kill.
      if (!WIFSTOPPED(status)) endStatus_ = status;
      readWhatIsLeft();
      return WIFSTOPPED(status);
    }
    if (deadline.passed()) return false;
    pump(10ms);
  }
}

std::optional<int> PtySession::waitForExitWithoutReading(std::chrono::milliseconds timeout) {
  if (endStatus_) return endStatus_;
  const auto status = testing::waitForExit(pid_, timeout);
  if (status) endStatus_ = status;
  return status;
}

int PtySession::unreadBytes() const {
  int n = 0;
  return master_ >= 0 && ioctl(master_, FIONREAD, &n) == 0 ? n : 0;
}

termios PtySession::attributes() const {
  termios t{};
  tcgetattr(slave_, &t);
  return t;
}

std::string PtySession::errors() const {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = pread(errors_, buffer, sizeof buffer, static_cast<off_t>(text.size()))) > 0;) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

}  // namespace polity::testing
