// SPDX-License-Identifier: MIT
#pragma once
// Child processes for tests and benchmarks: starting one on pipes, a file or a
// pseudo-terminal, reading what it writes, waiting for it with a time limit and
// killing what it leaves. The one place the suite forks, and the one clock it reads.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/clocks/clocks.h"

namespace polity::testing {

using console::Nanos;

// The monotonic clock the terminal host stamps tones with: a test that compares its own
// times with the program's reads the same one.
inline Nanos monotonicNanos() { return clocks::monotonicNanos(); }

// A time limit from now on.
class Deadline {
 public:
  explicit Deadline(std::chrono::milliseconds limit)
      : at_(monotonicNanos() + std::chrono::nanoseconds(limit).count()) {}
  bool passed() const { return monotonicNanos() >= at_; }
  // What is left, rounded up to a whole millisecond (a poll's unit); 0 once passed.
  int millisecondsLeft() const;

 private:
  Nanos at_;
};
// How long ago `at` was on that clock.
inline std::chrono::nanoseconds since(Nanos at) { return std::chrono::nanoseconds(monotonicNanos() - at); }

// A pseudo-terminal of this process's own, the window `rows` x `columns`; without
// `openSlave`, only its name is known here (a child opens it).
struct PtyPair {
  PtyPair(int rows = 25, int columns = 80, bool openSlave = true);
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;
  bool opened() const { return slave >= 0; }
  int master = -1, slave = -1;
  std::string slaveName;
};
void setWindowSize(int fd, int rows, int columns);

// What can be read from `fd` without waiting.
std::string readAvailable(int fd);
// Everything up to the end of file, or the EIO of a terminal whose other side has closed.
std::string readToEnd(int fd);
// Reads once, waiting up to `waitMilliseconds`: the bytes, or empty when none came in
// time; `ended` set at the end of file or EIO.
std::string readOnce(int fd, int waitMilliseconds, bool& ended);
// False when the other side will take no more.
bool writeAll(int fd, std::string_view bytes);

// The controlling terminal the child opened, as a descriptor to give it.
inline constexpr int theTerminal = -2;

// How a child starts: its program, and what its descriptors and environment are.
struct ChildStart {
  std::vector<std::string> argv;  // argv[0] is the program, found on PATH when it has no '/'
  // The child's own session, with this terminal (a slave's name) as its controlling one.
  std::string controllingTerminal = {};
  // Descriptors of this process given to the child: {the child's number, this process's,
  // or `theTerminal`}. Every other one above standard error is closed.
  std::vector<std::pair<int, int>> descriptors = {};
  std::vector<int> closed = {};  // the child's numbers it starts without
  std::vector<std::pair<std::string, std::string>> environment = {};  // set, a later one winning
  std::vector<std::string> unset = {};
};
// Forks and execs; -1 when no process could be made. A child that cannot exec ends with 127.
pid_t startChild(const ChildStart& start);

// The wait status once `pid` has ended; empty if it had not within `limit`. `meanwhile`,
// when given, runs between looks (reading the child's output, say) and takes the pause.
std::optional<int> waitForExit(pid_t pid, std::chrono::milliseconds limit,
                               const std::function<void()>& meanwhile = {});
// Waits for `pid` to end, however long: its wait status.
int reap(pid_t pid);
// Kills the process group `leader` leads and the leader itself, and reaps the leader.
void killGroup(pid_t leader);

// What a child's environment changes from this process's.
struct EnvironmentChange {
  std::vector<std::pair<std::string, std::string>> set = {};  // a later one winning
  std::vector<std::string> unset = {};
};

// The program run with pipes instead of a terminal.
struct PlainRun {
  int status = -1;  // wait status
  std::string out, err;
};
// `outputTo`: a file for standard output instead of a pipe (/dev/full, say), or
// `closedOutput` for none at all (polity >&-). Told apart by its address, which is one
// object's: two "" literals need not share one (AddressSanitizer keeps them apart).
inline constexpr char closedOutputMark[] = "";
inline constexpr const char* closedOutput = closedOutputMark;
PlainRun runWithoutTerminal(const std::vector<std::string>& arguments, bool stdinFromTerminal = false,
                            const char* outputTo = nullptr, const EnvironmentChange& environment = {});
// The same for any program: argv[0] is its path.
PlainRun runOnPipes(const std::vector<std::string>& argv, bool stdinFromTerminal = false,
                    const char* outputTo = nullptr, const EnvironmentChange& environment = {});
// The program with standard input and output on a terminal of its own, `rows` x `columns`,
// read to the end: `out` as the terminal sent it (its CR LF line ends included).
PlainRun runOnTerminal(const std::vector<std::string>& arguments, int rows, int columns,
                       const EnvironmentChange& environment = {});

// The program under test (polity, built with the suite).
const char* programPath();

// Runs `body` in a child process, killed if it has not finished within `limit`: code that
// may block for good (opening a real sound device can hang inside the sound libraries) or
// that ends the process. `fields` are what `body` returned, when it returned.
struct ChildRun {
  enum class Outcome { finished, timedOut, died } outcome = Outcome::died;
  int status = -1;  // wait status
  std::vector<std::string> fields;
};
ChildRun runInChild(const std::function<std::vector<std::string>()>& body, std::chrono::milliseconds limit);

}  // namespace polity::testing
