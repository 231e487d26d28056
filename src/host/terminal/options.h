// SPDX-License-Identifier: MIT
#pragma once
// The command line.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/terminal/colours.h"

namespace polity::terminal {

enum class WidthChoice { automatic, narrow, wide };
enum class SoundChoice { automatic, tone, bell, off };

struct Options {
  enum class Action { play, help, version, glossary };
  Action action = Action::play;
  WidthChoice width = WidthChoice::automatic;
  Colours colours = Colours::game;
  SoundChoice sound = SoundChoice::automatic;
};

struct ParsedOptions {
  std::optional<Options> options;
  std::string error;  // when options is empty
};

// `arguments` excludes the program name. `noColorSet`: NO_COLOR is set and not empty;
// an explicit --colour wins over it.
ParsedOptions parseOptions(std::span<const std::string_view> arguments, bool noColorSet);

// `toneAvailable`: whether this build can play the tone, which the help text says.
std::string usageText(bool toneAvailable);

}  // namespace polity::terminal
