// SPDX-License-Identifier: MIT
#include "pty_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace polity::bench {

Nanos monotonicNanos() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<Nanos>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

namespace {
constexpr int reportFd = 3;
}

PtyRun::PtyRun(const Command& command) : terminal_(25, 80) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) throw std::runtime_error("no pty");
  const std::string slaveName = ptsname(master_);
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  ioctl(master_, TIOCSWINSZ, &ws);
  terminal_.onAnswer([this](std::string_view answer) { send(answer); });

  char errorTemplate[] = "/tmp/polity-bench-stderr-XXXXXX";
  const int errors = mkstemp(errorTemplate);
  if (errors < 0) throw std::runtime_error("no file for standard error");
  errorPath_ = errorTemplate;
  int report[2];
  if (pipe(report) != 0) throw std::runtime_error("no pipe");

  std::vector<std::string> words{POLITY_BENCH_RUN_MEASURED, std::to_string(reportFd)};
  words.insert(words.end(), command.argv.begin(), command.argv.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  pid_ = fork();
  if (pid_ == 0) {
    setsid();
    const int tty = open(slaveName.c_str(), O_RDWR);  // becomes the controlling terminal
    dup2(tty, STDIN_FILENO);
    dup2(tty, STDOUT_FILENO);
    dup2(errors, STDERR_FILENO);
    dup2(report[1], reportFd);
    for (int fd = reportFd + 1; fd < 1024; ++fd) close(fd);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("NO_COLOR");
    for (const auto& [name, value] : command.environment) setenv(name.c_str(), value.c_str(), 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(errors);
  close(report[1]);
  report_ = report[0];
}

PtyRun::~PtyRun() {
  if (pid_ > 0) {
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  if (report_ >= 0) close(report_);
  if (!errorPath_.empty()) unlink(errorPath_.c_str());
}

bool PtyRun::readOnce(int waitMilliseconds) {
  if (hungUpAt_) return false;
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, waitMilliseconds) <= 0) return false;
  char buffer[16384];
  const auto n = read(master_, buffer, sizeof buffer);
  const Nanos now = monotonicNanos();
  if (n > 0) {
    lastReadAt_ = now;
    output_.append(buffer, static_cast<std::size_t>(n));
    terminal_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    return true;
  }
  if (n < 0 && errno == EINTR) return false;
  hungUpAt_ = now;  // EIO: no process holds the terminal any more
  return false;
}

bool PtyRun::readUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const Nanos giveUp = monotonicNanos() + std::chrono::nanoseconds(timeout).count();
  for (;;) {
    if (done()) return true;
    const Nanos now = monotonicNanos();
    if (hungUpAt_ || now >= giveUp) return false;
    readOnce(static_cast<int>((giveUp - now) / 1'000'000 + 1));
  }
}

void PtyRun::readUntilQuiet(std::chrono::milliseconds quiet) {
  while (readOnce(static_cast<int>(quiet.count()))) {
  }
}

void PtyRun::send(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const auto n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

std::optional<ProcessCost> PtyRun::finish(std::chrono::milliseconds timeout) {
  readUntil([this] { return hungUpAt_.has_value(); }, timeout);
  if (!hungUpAt_) return std::nullopt;
  int status = 0;
  if (waitpid(pid_, &status, 0) != pid_) return std::nullopt;
  pid_ = -1;
  std::string text;
  char buffer[256];
  for (;;) {
    const auto n = read(report_, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  std::istringstream in(text);
  ProcessCost cost;
  long long user = 0, system = 0;
  if (!(in >> cost.startedAt >> cost.status >> user >> system >> cost.peakKilobytes)) return std::nullopt;
  cost.cpuSeconds = static_cast<double>(user + system) / 1e6;
  return cost;
}

std::string PtyRun::errors() const {
  std::ifstream in(errorPath_);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace polity::bench
