/*
 * Lists the processes that are in the given session or are children of its leader, by going
 * through /proc once.
 */
#include "session_processes.h"

#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace polity::testing {

std::vector<pid_t> processesLeftBy(pid_t session) {
  std::vector<pid_t> left;
  DIR* proc = opendir("/proc");
  if (!proc) return left;
  while (const dirent* entry = readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    // Names that are not numbers give 0 and are skipped.
    if (pid <= 0) continue;
    std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // pid (comm) state ppid pgrp session ...; comm may hold spaces, so read after the last ')'.
    const auto close = text.rfind(')');
    // Empty text, as when the process has ended meanwhile, stops here.
    if (close == std::string::npos) continue;
    std::istringstream fields(text.substr(close + 1));
    char state = 0;
    long ppid = 0, group = 0, sid = 0;
    fields >> state >> ppid >> group >> sid;
    // The parent test finds a child that has moved to a session of its own.
    if (sid == session || ppid == session) left.push_back(pid);
  }
  closedir(proc);
  return left;
}

}  // namespace polity::testing
