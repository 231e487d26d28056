// SPDX-License-Identifier: MIT
#include "host/terminal/modes/terminal_mode.h"

#include <cerrno>

#include "host/terminal/system_calls.h"

namespace polity::terminal {

namespace {
// tcsetattr can be interrupted by a signal before it takes effect.
int setAttributes(int fd, int when, const termios& t) {
  int result;
  do result = sys::calls.tcsetattr(fd, when, &t);
  while (result != 0 && errno == EINTR);
  return result;
}
}  // namespace

bool TerminalMode::save() {
  termios t;
  if (sys::calls.tcgetattr(fd_, &t) != 0) return false;
  saved_ = t;
  return true;
}

bool TerminalMode::enterRaw() {
  if (!saved_) return false;
  termios raw = *saved_;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 1;  // read only after poll says there is input; 0 bytes then means hang-up
  raw.c_cc[VTIME] = 0;
  // TCSADRAIN, not TCSAFLUSH: keys typed before the game asks for them are kept.
  if (setAttributes(fd_, TCSADRAIN, raw) != 0) return false;
  raw_ = true;
  return true;
}

void TerminalMode::restore(bool discardInput, bool afterOutput) {
  if (!raw_ || !saved_) return;
  if (afterOutput) {
    setAttributes(fd_, discardInput ? TCSAFLUSH : TCSADRAIN, *saved_);
  } else {
    setAttributes(fd_, TCSANOW, *saved_);
    if (discardInput) sys::calls.tcflush(fd_, TCIFLUSH);
  }
  raw_ = false;
}

}  // namespace polity::terminal
