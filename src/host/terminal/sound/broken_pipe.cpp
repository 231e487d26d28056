// SPDX-License-Identifier: MIT
#include "host/terminal/sound/broken_pipe.h"

#include <signal.h>

namespace polity::sound {
namespace {

// The write that raised it returns EPIPE once this returns: nothing to do here.
void onBrokenPipe(int) {}

}  // namespace

void catchBrokenPipes() {
  struct sigaction action {};
  action.sa_handler = onBrokenPipe;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGPIPE, &action, nullptr);  // fails only for a signal that does not exist
}

}  // namespace polity::sound
