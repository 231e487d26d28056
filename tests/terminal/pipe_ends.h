// SPDX-License-Identifier: MIT
#pragma once
// A pipe whose two ends close with the scope: a terminal's stand-in where only its bytes matter.

#include <fcntl.h>
#include <unistd.h>

namespace polity::testing {

struct PipeEnds {
  PipeEnds() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) == 0) {
      read = ends[0];
      write = ends[1];
    }
  }
  PipeEnds(const PipeEnds&) = delete;
  PipeEnds& operator=(const PipeEnds&) = delete;
  ~PipeEnds() {
    if (read >= 0) ::close(read);
    if (write >= 0) ::close(write);
  }
  int read = -1, write = -1;
};

}  // namespace polity::testing
