// SPDX-License-Identifier: MIT
#include "host/terminal/output/terminal_output.h"

#include "host/terminal/system_calls.h"

namespace polity::terminal {

namespace {
bool sameTerminal(int a, int b) {
  struct stat sa {};
  struct stat sb {};
  return sys::calls.fstat(a, &sa) == 0 && sys::calls.fstat(b, &sb) == 0 &&
         S_ISCHR(sa.st_mode) && sa.st_rdev == sb.st_rdev;
}
}  // namespace

void TerminalOutput::open(int terminal) {
  close();
  // A file status flag such as O_NONBLOCK belongs to the open file, which the shell and
  // our standard input share: a file of our own keeps the change to ourselves.
  if (const char* name = sys::calls.ttyname(terminal)) {
    const int own = sys::calls.open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (own >= 0 && sameTerminal(own, terminal)) {
      fd_ = own;
      own_ = true;
      return;
    }
    if (own >= 0) sys::calls.close(own);
  }
  // Not ours to open (another user's terminal under su or sudo): the shared file then,
  // put back as found on every way out.
  fd_ = terminal;
  sharedFlags_ = sys::calls.fcntl(terminal, F_GETFL, 0);
  shared_ = sharedFlags_ >= 0;
  takeBack();
}

void TerminalOutput::lend() {
  if (shared_) sys::calls.fcntl(fd_, F_SETFL, sharedFlags_);
}

void TerminalOutput::takeBack() {
  if (shared_) sys::calls.fcntl(fd_, F_SETFL, sharedFlags_ | O_NONBLOCK);
}

void TerminalOutput::close() {
  lend();
  if (own_) sys::calls.close(fd_);
  fd_ = -1;
  own_ = shared_ = false;
  sharedFlags_ = -1;
}

}  // namespace polity::terminal
