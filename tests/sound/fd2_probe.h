// SPDX-License-Identifier: MIT
#pragma once
// Points fd 2 at a pipe the test reads, to see what code under test writes there.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace polity::sound::testing {

class Fd2Probe {
 public:
  Fd2Probe() {
    std::fflush(stderr);
    saved_ = dup(2);
    if (pipe2(ends_, O_NONBLOCK | O_CLOEXEC) == 0) dup2(ends_[1], 2);
  }
  ~Fd2Probe() {
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    close(ends_[0]);
    close(ends_[1]);
  }
  Fd2Probe(const Fd2Probe&) = delete;
  Fd2Probe& operator=(const Fd2Probe&) = delete;

  // What reached fd 2 since the last call.
  std::string take() {
    std::fflush(stderr);
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(ends_[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }

 private:
  int saved_ = -1;
  int ends_[2] = {-1, -1};
};

}  // namespace polity::sound::testing
