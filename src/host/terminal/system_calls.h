// SPDX-License-Identifier: MIT
#pragma once
// Every call the terminal host and its program make to the system, through one table,
// so a test can put a result of its own (EAGAIN, EINTR, EIO, a short write) in front
// of any one of them and see the path that follows without a terminal's timing.
//
// Each entry holds the real function and the one in use; `calls.write(...)` calls the
// one in use. The variadic calls (open, fcntl, ioctl) have entries of the one form the
// host uses. An entry is a lock-free atomic pointer, read with a relaxed load: the
// signal handler and the last resort read the table too, and a lock-free atomic is
// safe to read in a handler, even while a test swaps an entry (a plain pointer written
// while a handler may read it would be a data race). The calls stay async-signal-safe
// where the callers need them to be as long as a replacement is: a test that replaces
// `write` while the signal pipe's handlers are installed gives one that is safe there.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>

namespace polity::terminal::sys {

template <typename Pointer>
class Entry {
 public:
  using Function = Pointer;
  constexpr explicit Entry(Pointer real) : real(real), current_(real) {}
  Entry(const Entry&) = delete;
  Entry& operator=(const Entry&) = delete;

  template <typename... Arguments>
  auto operator()(Arguments... arguments) const {
    return current_.load(std::memory_order_relaxed)(arguments...);
  }
  // The test seam: puts `with` in use and gives back what was. nullptr puts the real one back.
  Pointer replace(Pointer with) { return current_.exchange(with ? with : real); }

  const Pointer real;

 private:
  static_assert(std::atomic<Pointer>::is_always_lock_free, "read from signal handlers");
  std::atomic<Pointer> current_;
};

struct Table {
  // Input, output and the one wait.
  Entry<ssize_t (*)(int, void*, std::size_t)> read{::read};
  Entry<ssize_t (*)(int, const void*, std::size_t)> write{::write};
  Entry<int (*)(pollfd*, nfds_t, int)> poll{::poll};
  // The terminal: its size, its modes.
  Entry<int (*)(int, unsigned long, void*)> ioctl{
      [](int fd, unsigned long request, void* argument) { return ::ioctl(fd, request, argument); }};
  Entry<int (*)(int, termios*)> tcgetattr{::tcgetattr};
  Entry<int (*)(int, int, const termios*)> tcsetattr{::tcsetattr};
  Entry<int (*)(int, int)> tcflush{::tcflush};
  Entry<int (*)(int)> isatty{::isatty};
  Entry<char* (*)(int)> ttyname{::ttyname};
  // Descriptors: the writer's own, the signal pipe, the standard three held open.
  Entry<int (*)(const char*, int)> open{[](const char* name, int flags) { return ::open(name, flags); }};
  Entry<int (*)(int)> close{::close};
  Entry<int (*)(int, int, int)> fcntl{[](int fd, int command, int argument) { return ::fcntl(fd, command, argument); }};
  Entry<int (*)(int, struct stat*)> fstat{::fstat};
  Entry<int (*)(int*)> pipe{::pipe};
  Entry<int (*)(int, int)> dup2{::dup2};
  // Signals and the job.
  Entry<int (*)(int, const struct sigaction*, struct sigaction*)> sigaction{::sigaction};
  Entry<int (*)(int, const sigset_t*, sigset_t*)> sigprocmask{::sigprocmask};
  Entry<int (*)(pid_t, int)> kill{::kill};
  Entry<int (*)(int)> raise{::raise};
  Entry<unsigned (*)(unsigned)> alarm{::alarm};
  // The host's monotonic clock, which times the keys and the width probe's answer.
  Entry<int (*)(clockid_t, timespec*)> clock_gettime{::clock_gettime};
};

// Constant-initialised: ready before any constructor runs, as a handler may need it.
extern Table calls;

}  // namespace polity::terminal::sys
