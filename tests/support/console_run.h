// SPDX-License-Identifier: MIT
#pragma once
// Runs console operations on the scripted host and reports how the program ended.

#include <functional>
#include <optional>

#include "console/console.h"
#include "support/scripted_host.h"

namespace polity::testing {

struct ConsoleRun {
  ScriptedHost host;
  console::Console console{host};

  // Runs `steps`; returns the program's end when they ended it.
  std::optional<console::ProgramEnd> operator()(const std::function<void(console::Console&)>& steps) {
    try {
      steps(console);
    } catch (const console::ProgramEnd& end) {
      return end;
    }
    return std::nullopt;
  }
};

}  // namespace polity::testing
