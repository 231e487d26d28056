// SPDX-License-Identifier: MIT
/* Runs a program and reports what it cost, for the benchmark driver.
 *
 * run_measured REPORT_FD PROGRAM [ARG...]
 *
 * The clock is read just before the fork, and the program's CPU time, peak resident
 * memory and wait status are written to REPORT_FD when it has ended. This small C
 * program stands between the driver and the program because Linux counts the pages a
 * child inherits at fork in its peak memory: forked from here, that floor is this
 * program's few pages, not the driver's. The terminal is closed here after the fork,
 * so the program's end is seen by the driver as the terminal hanging up. */

#define _DEFAULT_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>


static long long microseconds(struct timeval t) { return (long long)t.tv_sec * 1000000 + t.tv_usec; }

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: run_measured REPORT_FD PROGRAM [ARG...]\n");
    return 2;
  }
  const int report = atoi(argv[1]);
  fcntl(report, F_SETFD, FD_CLOEXEC);
  struct timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  const pid_t pid = fork();
  if (pid < 0) return 1;
  if (pid == 0) {
    execv(argv[2], argv + 2);
    _exit(127);
  }
  close(STDIN_FILENO);
  close(STDOUT_FILENO);
  int status = 0;
  struct rusage usage;
  if (wait4(pid, &status, 0, &usage) != pid) return 1;
  dprintf(report, "%lld %d %lld %lld %ld\n", (long long)start.tv_sec * 1000000000LL + start.tv_nsec, status,
          microseconds(usage.ru_utime), microseconds(usage.ru_stime), usage.ru_maxrss);
  return 0;
}
