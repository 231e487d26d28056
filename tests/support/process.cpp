// SPDX-License-Identifier: MIT
#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace polity::testing {

int Deadline::millisecondsLeft() const {
  const Nanos left = at_ - monotonicNanos();
  return left <= 0 ? 0 : static_cast<int>((left + 999'999) / 1'000'000);
}

void setWindowSize(int fd, int rows, int columns) {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(columns);
  ioctl(fd, TIOCSWINSZ, &ws);
}

PtyPair::PtyPair(int rows, int columns, bool openSlave) {
  master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
  slaveName = ptsname(master);
  if (openSlave) slave = open(slaveName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  setWindowSize(master, rows, columns);
}

PtyPair::~PtyPair() {
  if (slave >= 0) close(slave);
  if (master >= 0) close(master);
}

std::string readOnce(int fd, int waitMilliseconds, bool& ended) {
  pollfd p{fd, POLLIN, 0};
  const int ready = poll(&p, 1, waitMilliseconds);
  if (ready <= 0) return {};  // nothing in time, or a signal
  char buffer[16384];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n > 0) return std::string(buffer, static_cast<std::size_t>(n));
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return {};
  ended = true;  // end of file, or EIO: no process holds the terminal's other side
  return {};
}

std::string readAvailable(int fd) {
  std::string out;
  bool ended = false;
  for (std::string piece; !ended && !(piece = readOnce(fd, 0, ended)).empty();) out += piece;
  return out;
}

std::string readToEnd(int fd) {
  std::string out;
  bool ended = false;
  while (!ended) out += readOnce(fd, -1, ended);
  return out;
}

bool writeAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

pid_t startChild(const ChildStart& start) {
  // Everything the child needs is made before the fork: after it, only calls that are
  // safe in a child of a process with threads.
  std::vector<std::string> words = start.argv;
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) environment.emplace_back(*e);
  const auto removeNamed = [&](const std::string& name) {
    std::erase_if(environment, [&](const std::string& e) { return e.starts_with(name + "="); });
  };
  for (const auto& name : start.unset) removeNamed(name);
  for (const auto& setting : start.environment) {  // a later one for the same name wins
    removeNamed(setting.first);
    environment.push_back(setting.first + "=" + setting.second);
  }
  std::vector<char*> envp;
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  // Given descriptors are first moved above every target, so that one dup2 cannot close
  // another's source.
  int highest = STDERR_FILENO;
  for (const auto& [target, source] : start.descriptors) highest = std::max({highest, target, source});

  const pid_t pid = fork();
  if (pid != 0) return pid;
  // As a shell starts a foreground job: every signal at its default action and none
  // blocked, whatever the suite inherited (from a script's background SIGINT comes
  // ignored, under nohup SIGHUP), since the tests count on a signal's default end.
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  for (int s = 1; s < NSIG; ++s) sigaction(s, &byDefault, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  int tty = -1;
  if (!start.controllingTerminal.empty()) {
    setsid();
    tty = open(start.controllingTerminal.c_str(), O_RDWR);  // the session's controlling terminal
    if (tty < 0) _exit(127);
    ioctl(tty, TIOCSCTTY, 0);
    if (tty > highest) highest = tty;
  }
  std::vector<std::pair<int, int>> moved;
  int spare = highest + 1;
  for (const auto& [target, source] : start.descriptors) {
    if (dup2(source == theTerminal ? tty : source, spare) < 0) _exit(127);
    moved.emplace_back(target, spare++);
  }
  for (const auto& [target, source] : moved) dup2(source, target);
  for (int fd : start.closed) close(fd);
  int keep = STDERR_FILENO;
  for (const auto& [target, source] : start.descriptors) keep = std::max(keep, target);
  close_range(static_cast<unsigned>(keep + 1), ~0U, 0);
  if (start.argv[0].find('/') == std::string::npos) {
    execvpe(argv[0], argv.data(), envp.data());
  } else {
    execve(argv[0], argv.data(), envp.data());
  }
  _exit(127);
}

std::optional<int> waitForExit(pid_t pid, std::chrono::milliseconds limit, const std::function<void()>& meanwhile) {
  const Deadline deadline(limit);
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return status;
    if (done < 0 && errno != EINTR) return std::nullopt;  // not a child of ours, or reaped already
    if (deadline.passed()) return std::nullopt;
    if (meanwhile) {
      meanwhile();
    } else {
      poll(nullptr, 0, 2);
    }
  }
}

int reap(pid_t pid) {
  int status = -1;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

void killGroup(pid_t leader) {
  if (leader <= 0) return;
  kill(-leader, SIGKILL);
  kill(leader, SIGKILL);  // when it never made a group of its own
  reap(leader);
}

const char* programPath() { return POLITY_BINARY; }

namespace {

// Reads `out` and `err` to their ends together, so that neither pipe fills while the
// other is read.
void readBoth(int out, int err, PlainRun& run) {
  bool outEnded = out < 0, errEnded = err < 0;
  while (!outEnded || !errEnded) {
    pollfd fds[2] = {{outEnded ? -1 : out, POLLIN, 0}, {errEnded ? -1 : err, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[0].revents) run.out += readOnce(out, 0, outEnded);
    if (fds[1].revents) run.err += readOnce(err, 0, errEnded);
  }
}

}  // namespace

PlainRun runWithoutTerminal(const std::vector<std::string>& arguments, bool stdinFromTerminal, const char* outputTo,
                            const EnvironmentChange& environment) {
  std::vector<std::string> argv{programPath()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return runOnPipes(argv, stdinFromTerminal, outputTo, environment);
}

PlainRun runOnPipes(const std::vector<std::string>& argv, bool stdinFromTerminal, const char* outputTo,
                    const EnvironmentChange& environment) {
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  const PtyPair terminal;  // standard input, when it is a terminal
  const int in = stdinFromTerminal ? terminal.slave : open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int output = outputTo && outputTo != closedOutput ? open(outputTo, O_WRONLY | O_CLOEXEC) : out[1];
  ChildStart start{.argv = argv, .environment = environment.set, .unset = environment.unset};
  start.descriptors = {{STDIN_FILENO, in}, {STDERR_FILENO, err[1]}};
  if (outputTo == closedOutput) {
    start.closed = {STDOUT_FILENO};
  } else {
    start.descriptors.emplace_back(STDOUT_FILENO, output);
  }
  const pid_t pid = startChild(start);
  close(out[1]);
  close(err[1]);
  if (!stdinFromTerminal) close(in);
  if (output != out[1]) close(output);
  PlainRun run;
  if (pid > 0) {
    readBoth(out[0], err[0], run);  // the program writes little
    run.status = reap(pid);
  }
  close(out[0]);
  close(err[0]);
  return run;
}

PlainRun runOnTerminal(const std::vector<std::string>& arguments, int rows, int columns,
                       const EnvironmentChange& environment) {
  PlainRun run;
  int err[2];
  if (pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  PtyPair terminal(rows, columns);
  if (!terminal.opened()) throw std::runtime_error("no pty");
  ChildStart start{.argv = {programPath()},
                   .controllingTerminal = terminal.slaveName,
                   .environment = environment.set,
                   .unset = environment.unset};
  start.argv.insert(start.argv.end(), arguments.begin(), arguments.end());
  start.descriptors = {{STDIN_FILENO, terminal.slave}, {STDOUT_FILENO, terminal.slave}, {STDERR_FILENO, err[1]}};
  const pid_t pid = startChild(start);
  close(err[1]);
  // Only the child holds the terminal now: its end is the EIO that ends the reading.
  close(terminal.slave);
  terminal.slave = -1;
  if (pid > 0) {
    readBoth(terminal.master, err[0], run);
    run.status = reap(pid);
  }
  close(err[0]);
  return run;
}

ChildRun runInChild(const std::function<std::vector<std::string>()>& body, std::chrono::milliseconds limit) {
  ChildRun run;
  int ends[2];
  if (pipe(ends) != 0) return run;
  const pid_t pid = fork();
  if (pid < 0) return run;
  if (pid == 0) {
    close(ends[0]);
    std::string message;
    for (const std::string& field : body()) message.append(field).push_back('\0');
    if (!writeAll(ends[1], message)) _exit(1);
    _exit(0);  // no exit handlers: the libraries' threads may still be running
  }
  close(ends[1]);
  const Deadline deadline(limit);
  std::string message;
  bool ended = false;
  while (!ended && !deadline.passed()) message += readOnce(ends[0], deadline.millisecondsLeft(), ended);
  close(ends[0]);
  if (!ended) kill(pid, SIGKILL);
  run.status = reap(pid);
  if (!ended) {
    run.outcome = ChildRun::Outcome::timedOut;
    return run;
  }
  if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) return run;
  run.outcome = ChildRun::Outcome::finished;
  for (std::size_t start = 0; start < message.size();) {
    const std::size_t end = message.find('\0', start);
    run.fields.push_back(message.substr(start, end - start));
    start = end + 1;
  }
  return run;
}

}  // namespace polity::testing
