// SPDX-License-Identifier: MIT
#include "replay_loop.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <exception>

extern "C" {
// Replays recorded frames through a Drawer and writes the CPU nanoseconds spent drawing to the
// report file. runReplay lets the drawer prepare, draws every frame of a screen, waits for a key
// before the next screen, and finishes after the last. The two wrappers have C linkage and are
// kept out of line so that a profiler can find them by plain name.
__attribute__((noinline)) void polity_bench_draw(polity::bench::Drawer* drawer, std::size_t screen, std::size_t frame) {
  drawer->draw(screen, frame);
}
__attribute__((noinline)) void polity_bench_finish(polity::bench::Drawer* drawer) { drawer->finish(); }
}

namespace polity::bench {

namespace {

// Counts CPU time of the whole process, so time blocked in read adds nothing.
long long cpuNanos() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// One key: the driver writes each key whole, after the screen before it is shown.
bool readKey() {
  char buffer[16];
  for (;;) {
    const auto n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n > 0) return true;
    if (n == 0) return false;
  }
}

}  // namespace

int runReplay(int argc, char** argv, Drawer& drawer) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FRAMES REPORT\n", argv[0]);
    return 2;
  }
  try {
    const Screens screens = readFrames(argv[1]);
    drawer.prepare(screens);
    long long drawing = 0;
    for (std::size_t s = 0; s < screens.size(); ++s) {
      // The first screen needs no key, so 3 screens wait twice. End of input stops the run before
      // a report is written.
      if (s > 0 && !readKey()) return 1;
      for (std::size_t f = 0; f < screens[s].size(); ++f) {
        const long long before = cpuNanos();
        polity_bench_draw(&drawer, s, f);
        drawing += cpuNanos() - before;
      }
    }
    const long long before = cpuNanos();
    polity_bench_finish(&drawer);
    drawing += cpuNanos() - before;
    std::FILE* report = std::fopen(argv[2], "w");
    if (!report) return 1;
    std::fprintf(report, "%lld\n", drawing);
    std::fclose(report);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}

}  // namespace polity::bench
