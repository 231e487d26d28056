// SPDX-License-Identifier: MIT
#include "sound/child_run.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace polity::sound::testing {

// The child sends its fields down a pipe, each ended by a NUL, and the parent takes end of file as
// the sign that the message is complete. A field must therefore hold no NUL of its own. When the
// pipe or fork fails, or the child exits with an error, the run keeps its default outcome.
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
    for (std::size_t done = 0; done < message.size();) {
      const ssize_t n = write(ends[1], message.data() + done, message.size() - done);
      if (n <= 0) _exit(1);
      done += static_cast<std::size_t>(n);
    }
    _exit(0);  // no exit handlers: the libraries' threads may still be running
  }
  // The parent must drop its own copy of the write end, or read() would never report end of file.
  close(ends[1]);
  const auto giveUp = std::chrono::steady_clock::now() + limit;
  std::string message;
  bool ended = false;
  while (!ended) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd fd{ends[0], POLLIN, 0};
    // An interrupted poll leaves revents at 0, so the loop goes round again with the time left
    // worked out afresh.
    if (poll(&fd, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    if (!(fd.revents & (POLLIN | POLLHUP))) continue;
    char buffer[4096];
    const ssize_t n = read(ends[0], buffer, sizeof buffer);
    if (n > 0) {
      message.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      ended = true;
    }
  }
  close(ends[0]);
  // A stuck child has to be killed before waitpid(), which would otherwise wait on it without
  // limit.
  if (!ended) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!ended) {
    run.outcome = ChildRun::Outcome::timedOut;
    return run;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return run;
  run.outcome = ChildRun::Outcome::finished;
  for (std::size_t start = 0; start < message.size();) {
    // Empty fields survive: "ab", NUL, NUL gives "ab" and "".
    const std::size_t end = message.find('\0', start);
    run.fields.push_back(message.substr(start, end - start));
    start = end + 1;
  }
  return run;
}

}  // namespace polity::sound::testing
