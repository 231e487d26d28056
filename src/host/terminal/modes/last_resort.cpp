// SPDX-License-Identifier: MIT
#include "host/terminal/modes/last_resort.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "host/terminal/output/vt.h"
#include "host/terminal/system_calls.h"

namespace polity::terminal::lastResort {

namespace {

constexpr std::string_view newLine = "\r\n";  // the shell's prompt on a line of its own

struct Copy {
  int modeFd = -1;
  termios saved{};
  int outputFd = -1;
  int flagsFd = -1;
  int flags = -1;
};

Copy copy;
volatile std::sig_atomic_t armed = 0;

void say(const char* text) {
  for (std::size_t left = std::strlen(text); left > 0;) {
    const auto n = sys::calls.write(STDERR_FILENO, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<std::size_t>(n);
  }
}

[[noreturn]] void onTerminate() {
  restoreTerminal();
  // Standard error may be the same stalled terminal: the message may wait, not for ever.
  sys::calls.alarm(2);
  say("polity: ended by an unexpected error");
  if (const std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      say(": ");
      say(e.what());
    } catch (...) {
    }
  }
  say("\n");
  std::abort();
}

}  // namespace

void arm(int modeFd, const termios& saved, int outputFd, int flagsFd, int flags) {
  armed = 0;
  copy = Copy{modeFd, saved, outputFd, flagsFd, flags};
  armed = 1;
  std::set_terminate(onTerminate);
}

void disarm() { armed = 0; }

void restoreTerminal() {
  if (!armed) return;
  armed = 0;
  sys::calls.tcsetattr(copy.modeFd, TCSANOW, &copy.saved);
  if (copy.outputFd >= 0) {
    // CAN first: it ends any sequence cut short.
    static constexpr auto release = vt::joined<vt::cancel, vt::resetColours, vt::showCursor, newLine>();
    [[maybe_unused]] const auto written = sys::calls.write(copy.outputFd, release.bytes.data(), release.bytes.size());
  }
  if (copy.flagsFd >= 0) sys::calls.fcntl(copy.flagsFd, F_SETFL, copy.flags);
}

}  // namespace polity::terminal::lastResort
