// SPDX-License-Identifier: MIT
#pragma once
// Code that may block for good, run in a child process: opening a real sound device can
// hang inside the sound libraries (a plug-in waiting on a sound server's stale lock), and a
// test must then still end.

#include <chrono>

#include "support/process.h"

namespace polity::sound::testing {

// Long enough for a device to open on a loaded machine; an open still under way by then
// is stuck in the sound system.
inline constexpr std::chrono::milliseconds deviceOpenLimit{10'000};

using polity::testing::ChildRun;
using polity::testing::runInChild;

}  // namespace polity::sound::testing
