// SPDX-License-Identifier: MIT
#include "host/terminal/modes/signal_pipe.h"

#include <cerrno>
#include <cstdlib>

#include "host/terminal/system_calls.h"

namespace polity::terminal {

namespace {

// A handler writes the signal's number as one byte to a pipe, and take() drains the other end from
// ordinary code. The constructor publishes the write end before it installs a handler, and the
// destructor puts the old dispositions back before it closes the pipe, so no handler of ours
// writes to a closed descriptor. stopJob() and dieBySignal() bypass the pipe by setting the
// default action.
constexpr int handledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT};

volatile sig_atomic_t writeEndForHandler = -1;

extern "C" void onSignal(int signal) {
  // The interrupted code may be about to read errno, which the write below can change.
  const int savedErrno = errno;
  const unsigned char byte = static_cast<unsigned char>(signal);
  // Non-blocking: when the pipe is full the loop already has a wake-up waiting.
  [[maybe_unused]] const auto written = sys::calls.write(writeEndForHandler, &byte, 1);
  errno = savedErrno;
}

bool makeNonBlockingCloseOnExec(int fd) {
  const int flags = sys::calls.fcntl(fd, F_GETFL, 0);
  return flags >= 0 && sys::calls.fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 &&
         sys::calls.fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

}  // namespace

SignalPipe::SignalPipe() {
  int ends[2];
  if (sys::calls.pipe(ends) != 0) return;
  // On failure readEnd_ stays -1, so installed() is false and no disposition has been touched.
  if (!makeNonBlockingCloseOnExec(ends[0]) || !makeNonBlockingCloseOnExec(ends[1])) {
    sys::calls.close(ends[0]);
    sys::calls.close(ends[1]);
    return;
  }
  readEnd_ = ends[0];
  writeEnd_ = ends[1];
  writeEndForHandler = writeEnd_;
  for (int signal : handledSignals) {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    struct sigaction old {};
    if (sys::calls.sigaction(signal, &action, &old) == 0) previous_.emplace_back(signal, old);
  }
}

SignalPipe::~SignalPipe() {
  uninstall();
  if (readEnd_ >= 0) sys::calls.close(readEnd_);
  if (writeEnd_ >= 0) sys::calls.close(writeEnd_);
}

void SignalPipe::uninstall() {
  for (const auto& [signal, old] : previous_) sys::calls.sigaction(signal, &old, nullptr);
  // Emptied so that a second call, such as the destructor's, does nothing.
  previous_.clear();
}

void SignalPipe::stopJob() {
  struct sigaction ours {};
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  if (sys::calls.sigaction(SIGTSTP, &defaultAction, &ours) != 0) return;
  sys::calls.kill(0, SIGTSTP);  // delivered to this process before kill returns: stopped here until SIGCONT
  sys::calls.sigaction(SIGTSTP, &ours, nullptr);
}

std::vector<int> SignalPipe::take() {
  std::vector<int> signals;
  if (readEnd_ < 0) return signals;
  unsigned char buffer[64];
  for (;;) {
    // Reads until the pipe is empty, when the non-blocking read fails with EAGAIN and ends the
    // loop.
    const auto n = sys::calls.read(readEnd_, buffer, sizeof buffer);
    if (n > 0) {
      signals.insert(signals.end(), buffer, buffer + n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  return signals;
}

void dieBySignal(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sys::calls.sigaction(signal, &action, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  // While blocked, the signal would only stay pending after raise, and the process would exit with
  // a status such as 143 for SIGTERM (128 + 15).
  sys::calls.sigprocmask(SIG_UNBLOCK, &set, nullptr);
  sys::calls.raise(signal);
  std::_Exit(128 + signal);  // only if the default action did not end the process
}

}  // namespace polity::terminal
