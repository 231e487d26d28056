// SPDX-License-Identifier: MIT
#include "terminal/session_processes.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace polity::testing {

namespace {
// The fields of /proc/PID/stat after "pid (comm)": comm may hold spaces, so read after the last ')'.
// A process that ends while it is read (ESRCH) has no fields; a stream would throw there.
std::istringstream statFields(pid_t pid) {
  std::string text;
  const int fd = open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    char buffer[512];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(fd);
  }
  const auto close = text.rfind(')');
  return std::istringstream(close == std::string::npos ? std::string() : text.substr(close + 1));
}
}  // namespace

char processState(pid_t pid) {
  char state = 0;
  statFields(pid) >> state;
  return state;
}

std::vector<pid_t> processesLeftBy(pid_t session) {
  std::vector<pid_t> left;
  DIR* proc = opendir("/proc");
  if (!proc) return left;
  while (const dirent* entry = readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    if (pid <= 0) continue;
    // state ppid pgrp session ...
    std::istringstream fields = statFields(pid);
    char state = 0;
    long ppid = 0, group = 0, sid = 0;
    fields >> state >> ppid >> group >> sid;
    if (sid == session || ppid == session) left.push_back(pid);
  }
  closedir(proc);
  return left;
}

}  // namespace polity::testing
