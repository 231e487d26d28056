// SPDX-License-Identifier: MIT
#include "host/terminal/sound/stderr_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace polity::sound {

StderrCapture::StderrCapture() {
  std::fflush(stderr);
  saved_ = fcntl(2, F_DUPFD_CLOEXEC, 3);
  if (saved_ < 0) return;
  int ends[2];
  int target = -1;
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
    reader_ = ends[0];
    target = ends[1];
  } else {
    target = open("/dev/null", O_WRONLY | O_CLOEXEC);
  }
  if (target < 0 || dup2(target, 2) < 0) {
    if (target >= 0) close(target);
    if (reader_ >= 0) close(reader_);
    reader_ = -1;
    close(saved_);
    saved_ = -1;
    return;
  }
  close(target);  // fd 2 now holds the only write end, so restoring it gives the reader an end
}

StderrCapture::~StderrCapture() { restore(); }

std::string StderrCapture::restore() {
  std::string text;
  if (saved_ < 0) return text;
  std::fflush(stderr);
  dup2(saved_, 2);
  close(saved_);
  saved_ = -1;
  std::clearerr(stderr);  // a write into the full pipe may have marked it
  if (reader_ < 0) return text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(reader_, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // end, or nothing more (a copy of the write end survives in a child)
    }
  }
  close(reader_);
  reader_ = -1;
  return text;
}

}  // namespace polity::sound
