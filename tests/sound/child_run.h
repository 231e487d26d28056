// SPDX-License-Identifier: MIT
#pragma once
// Runs code that may block for good in a child process: opening a real sound device can
// hang inside the sound libraries (a plug-in waiting on a sound server's stale lock), and a test
// must then still end.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace polity::sound::testing {

// Long enough for a device to open on a loaded machine; an open still under way by then
// is stuck in the sound system.
inline constexpr std::chrono::milliseconds deviceOpenLimit{10'000};

struct ChildRun {
  enum class Outcome { finished, timedOut, died } outcome = Outcome::died;
  std::vector<std::string> fields;  // what `body` returned, when it finished
};

// Runs `body` in a child process, killed if it has not finished within `limit`.
ChildRun runInChild(const std::function<std::vector<std::string>()>& body, std::chrono::milliseconds limit);

}  // namespace polity::sound::testing
