// SPDX-License-Identifier: MIT
// A parent with job control that leaves the terminal's modes alone (bash saves and puts
// back a stopped job's modes itself, which would hide a program that does not): runs
// the program named by its arguments as its foreground job, says "[stopped]" when the
// job stops, continues it on SIGUSR1, and ends as the job ends.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  signal(SIGTTOU, SIG_IGN);  // taking the terminal back from a stopped job
  sigset_t usr1;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  sigprocmask(SIG_BLOCK, &usr1, nullptr);
  const pid_t job = fork();
  if (job == 0) {
    setpgid(0, 0);
    tcsetpgrp(STDIN_FILENO, getpid());
    signal(SIGTTOU, SIG_DFL);
    sigprocmask(SIG_UNBLOCK, &usr1, nullptr);
    execv(argv[1], argv + 1);
    _exit(127);
  }
  setpgid(job, job);
  tcsetpgrp(STDIN_FILENO, job);
  for (;;) {
    int status = 0;
    if (waitpid(job, &status, WUNTRACED) != job) return 3;
    if (WIFSTOPPED(status)) {
      tcsetpgrp(STDIN_FILENO, getpgrp());
      static constexpr char said[] = "[stopped]\r\n";
      [[maybe_unused]] const auto written = write(STDOUT_FILENO, said, sizeof said - 1);
      int signal = 0;
      sigwait(&usr1, &signal);
      tcsetpgrp(STDIN_FILENO, job);
      kill(-job, SIGCONT);
      continue;
    }
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
  }
}
