// SPDX-License-Identifier: MIT
#pragma once
// The command line, read by the C library's getopt_long: long options abbreviated to any
// unambiguous prefix, a value after `=` or as the next argument, `--` ending the options,
// and --help or --version ending the reading where they stand. What getopt_long cannot
// judge, the values, is checked here.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/terminal/output/colours.h"
#include "host/terminal/sound/sound_choice.h"

namespace polity::terminal {

enum class WidthChoice { automatic, narrow, wide };

struct Options {
  enum class Action { play, help, version, glossary, chart, practice };
  Action action = Action::play;
  WidthChoice width = WidthChoice::automatic;
  Colours colours = Colours::game;
  sound::Choice sound = sound::Choice::automatic;
  int glossaryWidth = 0;  // --width: the glossary's or the chart's columns; 0 when not given
  std::string chartName{};  // --chart: a screen key, or "list"; checked where it is printed
  bool questions = false;  // --questions: the chart before it is answered
  std::string practiceName{};  // --practice: a level's key; checked where it is played
};

// The glossary's widths --width and COLUMNS may name.
inline constexpr int minimumGlossaryWidth = 10;
inline constexpr int maximumGlossaryWidth = 1000;

// A width as --width and COLUMNS give one: digits only, within the range above.
std::optional<int> glossaryWidthValue(std::string_view text);

// `arguments` excludes the program name. `terminalColoursByDefault`: NO_COLOR is set, or
// the terminal has no colours; an explicit --colour wins over either. Empty once one
// line naming the argument at fault, "polity: ...", is on standard error (getopt_long's
// own for the options' form, in its words); the caller adds where help is to be had.
// The same whatever POSIXLY_CORRECT says, and as often as it is called.
std::optional<Options> parseOptions(std::span<const std::string_view> arguments, bool terminalColoursByDefault);

// Whether the terminal's own colours are the default: NO_COLOR (`noColor`, the variable's
// value or null) set and not empty, as the convention has it, or TERM (`term`, likewise)
// naming a terminal that shows no colour.
bool terminalColoursByDefault(const char* noColor, const char* term);

// TERM names of terminals that show no colour (terminfo gives them no `colors`, or
// fewer than 8), without a terminfo library: the DEC VT family and the `-m` and `-mono`
// entries among others.
bool monochromeTerminal(std::string_view term);

// `toneAvailable`: whether this build can play the tone, which the help text says.
std::string usageText(bool toneAvailable);

// GNU's form: the program and `version`, the copyright, the licence, no warranty.
std::string versionText(std::string_view version);

}  // namespace polity::terminal
