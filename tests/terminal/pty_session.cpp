// SPDX-License-Identifier: MIT
#include "terminal/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace polity::testing {

namespace {

// The pointers refer to the strings inside `words`, so `words` must outlive the result and stay
// unchanged until exec. The null at the end is how exec finds the end of the list.
std::vector<char*> argvOf(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return argv;
}

// Setting the size on the master changes it for the slave too, and the kernel sends SIGWINCH to
// the terminal's foreground process group when the size differs.
void setSize(int fd, int rows, int columns) {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(columns);
  ioctl(fd, TIOCSWINSZ, &ws);
}

// Polls with a zero timeout before each read, so it takes what is waiting and returns without
// blocking; nothing waiting, end of file and an error all end the loop.
std::string readAvailable(int fd) {
  std::string out;
  char buffer[8192];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) break;
    const auto n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return out;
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
      resizeDelay_(options.resizeDelay),
      resizeInTwoSteps_(options.resizeInTwoSteps) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) throw std::runtime_error("no pty");
  const std::string slaveName = ptsname(master_);
  // The test process keeps this end open for attributes(). O_NOCTTY keeps it from becoming the
  // test's own controlling terminal.
  slave_ = open(slaveName.c_str(), O_RDWR | O_NOCTTY);
  if (slave_ < 0) throw std::runtime_error("cannot open the pty's slave");
  // Size and starting attributes are settled before the fork, so the program finds the right size
  // at once and cannot have touched the attributes recorded here.
  setSize(master_, options.rows, options.columns);
  tcgetattr(slave_, &attributesAtStart_);
  // Runs inside terminal_.feed(), on the thread that pumps.
  terminal_.onAnswer([this](std::string_view answer) {
    if (!answer_) return;
    // The probe's one character left the cursor at column 2 here; a wide terminal says 3.
    std::string said(ambiguousWide_ && answer == "\x1b[1;2R" ? "\x1b[1;3R" : answer);
    const auto due = std::chrono::steady_clock::now() + answerDelay_;
    const std::vector<std::string> pieces = answerPieces_ ? answerPieces_(said) : std::vector<std::string>{said};
    // Each piece gets its own due time: with a delay of 50 ms and a gap of 20 ms, three pieces are
    // due after 50, 70 and 90 ms.
    for (std::size_t i = 0; i < pieces.size(); ++i) pendingAnswers_.emplace_back(due + pieceGap_ * i, pieces[i]);
    // Without a delay the first piece is due already and goes out before feed() returns.
    sendDueAnswers();
  });

  int errorPipe[2];
  if (pipe(errorPipe) != 0) throw std::runtime_error("no pipe");
  std::vector<std::string> words{POLITY_BINARY};
  words.insert(words.end(), options.arguments.begin(), options.arguments.end());
  // A command replaces the whole list, the program's path and `arguments` included.
  if (!options.command.empty()) words = options.command;
  auto argv = argvOf(words);

  pid_ = fork();
  if (pid_ == 0) {
    // A new session has no controlling terminal, which lets the child take the pty as its own; it
    // also makes pid_ the session's leader.
    setsid();
    const int tty = open(slaveName.c_str(), O_RDWR);  // becomes the controlling terminal
    ioctl(tty, TIOCSCTTY, 0);
    dup2(tty, STDIN_FILENO);
    dup2(tty, STDOUT_FILENO);
    // A shell writes its prompt on standard error: that one is the terminal.
    dup2(options.command.empty() ? errorPipe[1] : tty, STDERR_FILENO);
    if (options.closedDescriptor >= 0) close(options.closedDescriptor);
    // Also closes the child's copies of the master and the pipe. A master left open here would
    // keep the terminal alive after hangUp() closes the parent's.
    for (int fd = 3; fd < 256; ++fd) close(fd);
    unsetenv("NO_COLOR");
    setenv("TERM", "xterm-256color", 1);
    // Set last, so a test can override TERM or put NO_COLOR back.
    for (const auto& [name, value] : options.environment) setenv(name.c_str(), value.c_str(), 1);
    execvp(argv[0], argv.data());
    // Reached when exec fails. _exit skips the exit handlers and buffered output copied from the
    // test process.
    _exit(127);
  }
  close(errorPipe[1]);
  errors_ = errorPipe[0];
}

PtySession::~PtySession() {
  // Once reaped, the process number may belong to another process, so it must not be signalled.
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
  if (errors_ >= 0) close(errors_);
}

// One turn of the session: what is due goes out first, then it waits up to `wait` for output.
// Delayed answers and resizes have no timer of their own, so they happen while a test pumps.
void PtySession::pump(std::chrono::milliseconds wait) {
  if (master_ < 0) return;
  sendDueAnswers();
  resizeWhenDue();
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, static_cast<int>(wait.count())) <= 0) return;
  const std::string bytes = readAvailable(master_);
  // Appended before feeding, because an answer sent during feed() records received_.size() as the
  // point the output had reached.
  received_ += bytes;
  terminal_.feed(bytes);  // answers go back through onAnswer
  if (honourResize_) honourResizeRequests();
}

void PtySession::sendDueAnswers() {
  const auto now = std::chrono::steady_clock::now();
  // Stops at the first entry not yet due, so answers leave in the order they were queued.
  while (!pendingAnswers_.empty() && pendingAnswers_.front().first <= now) {
    receivedBeforeLastAnswer_ = received_.size();
    send(pendingAnswers_.front().second);
    pendingAnswers_.erase(pendingAnswers_.begin());
    ++answersSent_;
  }
}

// Searches the output from resizeScannedTo_ on, so that a request split between two reads is found
// once its rest has come and a handled one is not taken twice.
void PtySession::honourResizeRequests() {
  for (;;) {
    const auto at = received_.find("\x1b[8;", resizeScannedTo_);
    if (at == std::string::npos) {
      resizeScannedTo_ = received_.size() > 4 ? received_.size() - 4 : 0;  // a request may be cut short
      return;
    }
    const auto end = received_.find('t', at);
    if (end == std::string::npos) {
      // The start is here but not the final letter: the next call begins again at this request.
      resizeScannedTo_ = at;
      return;
    }
    int rows = 0, columns = 0;
    if (std::sscanf(received_.c_str() + at, "\x1b[8;%d;%dt", &rows, &columns) == 2 && rows > 0 && columns > 0) {
      const auto now = std::chrono::steady_clock::now();
      winsize ws{};
      ioctl(master_, TIOCGWINSZ, &ws);
      // The height changes first, at the present width. At 24 x 80, a request for 25 rows and 100
      // columns with a delay of 50 ms gives 25 x 80 after 50 ms and 25 x 100 after 100 ms.
      if (resizeInTwoSteps_) dueResizes_.push_back({now + resizeDelay_, rows, ws.ws_col});
      dueResizes_.push_back({now + resizeDelay_ * (resizeInTwoSteps_ ? 2 : 1), rows, columns});
      resizeWhenDue();
    }
    resizeScannedTo_ = end + 1;
  }
}

void PtySession::resizeWhenDue() {
  const auto now = std::chrono::steady_clock::now();
  while (!dueResizes_.empty() && dueResizes_.front().at <= now) {
    resize(dueResizes_.front().rows, dueResizes_.front().columns);
    dueResizes_.erase(dueResizes_.begin());
  }
}

bool PtySession::waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto giveUp = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Tested before the clock, so a condition that already holds succeeds even with a zero
    // timeout, and the last pump's output still counts.
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= giveUp) return false;
    pump(10ms);
  }
}

void PtySession::send(std::string_view bytes) {
  if (master_ < 0) return;
  std::size_t done = 0;
  // write() may take part of the bytes, so the rest is offered again; an error ends the sending
  // without a report.
  while (done < bytes.size()) {
    const auto n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

void PtySession::signal(int signal) { kill(pid_, signal); }

// Model and kernel size change together, with no output fed in between.
void PtySession::resize(int rows, int columns) {
  terminal_.resize(rows, columns);
  setSize(master_, rows, columns);
}

// Closing the last master hangs the terminal up, and the kernel sends SIGHUP to the session's
// leader. The -1 makes pump(), send() and the destructor pass over the closed descriptor.
void PtySession::hangUp() {
  close(master_);
  master_ = -1;
}

// Returns the raw waitpid status, to be read with WIFEXITED and its like, or nothing on timeout,
// with the program still running. It pumps while waiting, since a program whose output nobody
// reads can block before it exits.
std::optional<int> PtySession::waitForExit(std::chrono::milliseconds timeout) {
  const auto giveUp = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      reaped_ = true;
      pump(0ms);  // the last bytes: still readable, since the slave is held open here
      return status;
    }
    if (std::chrono::steady_clock::now() >= giveUp) return std::nullopt;
    if (master_ >= 0) {
      pump(10ms);
    } else {
      // pump() returns at once after a hang-up, so this pause keeps the loop from spinning.
      poll(nullptr, 0, 10);
    }
  }
}

bool PtySession::waitForStop(std::chrono::milliseconds timeout) {
  const auto giveUp = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    // WUNTRACED makes waitpid report a stopped child as well; a stopped child is not reaped.
    if (waitpid(pid_, &status, WNOHANG | WUNTRACED) == pid_ && WIFSTOPPED(status)) {
      pump(0ms);
      return true;
    }
    if (std::chrono::steady_clock::now() >= giveUp) return false;
    pump(10ms);
  }
}

// Leaves the output in the kernel, where unreadBytes() can count it. A program that writes more
// than the terminal holds would block and run into the timeout.
std::optional<int> PtySession::waitForExitWithoutReading(std::chrono::milliseconds timeout) {
  const auto giveUp = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      reaped_ = true;
      return status;
    }
    if (std::chrono::steady_clock::now() >= giveUp) return std::nullopt;
    poll(nullptr, 0, 2);
  }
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

// Adds what has arrived since the last call and returns everything so far, so asking twice loses
// nothing.
std::string PtySession::errors() {
  errorText_ += readAvailable(errors_);
  return errorText_;
}

PlainRun runWithoutTerminal(const std::vector<std::string>& arguments, bool stdinFromTerminal, const char* outputTo) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("no pipe");
  int master = -1;
  std::string slaveName;
  if (stdinFromTerminal) {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(master);
    unlockpt(master);
    slaveName = ptsname(master);
  }
  std::vector<std::string> words{POLITY_BINARY};
  words.insert(words.end(), arguments.begin(), arguments.end());
  auto argv = argvOf(words);
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = stdinFromTerminal ? open(slaveName.c_str(), O_RDWR | O_NOCTTY) : open("/dev/null", O_RDONLY);
    dup2(in, STDIN_FILENO);
    // Compares addresses, not text: the caller must pass closedOutput itself. A null `outputTo`
    // selects the pipe, anything else is a path to open.
    if (outputTo == closedOutput) {
      close(STDOUT_FILENO);
    } else {
      dup2(outputTo ? open(outputTo, O_WRONLY) : out[1], STDOUT_FILENO);
    }
    dup2(err[1], STDERR_FILENO);
    for (int fd = 3; fd < 256; ++fd) close(fd);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // With a write end still open in the parent, the reads below would never see the end of the
  // output.
  close(out[1]);
  close(err[1]);
  PlainRun run;
  // The program writes little: read both to the end, then reap it.
  char buffer[4096];
  for (int fd : {out[0], err[0]}) {
    std::string& text = fd == out[0] ? run.out : run.err;
    for (;;) {
      const auto n = read(fd, buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
  }
  waitpid(pid, &run.status, 0);
  // Kept open until the program has ended, as closing it earlier would hang up the program's
  // standard input.
  if (master >= 0) close(master);
  return run;
}

}  // namespace polity::testing
