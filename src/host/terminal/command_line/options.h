// SPDX-License-Identifier: MIT
#pragma once
// The command line, read as getopt_long reads one: long options abbreviated to any
// unambiguous prefix, a value after `=` or as the next argument, `--` ending the options,
// and --help or --version ending the reading where they stand.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/terminal/output/colours.h"
#include "host/terminal/sound/sound_choice.h"

namespace polity::terminal {

enum class WidthChoice { automatic, narrow, wide };
enum class SoundChoice { automatic, tone, bell, off };

struct Options {
  enum class Action { play, help, version, glossary };
  Action action = Action::play;
  WidthChoice width = WidthChoice::automatic;
  Colours colours = Colours::game;
  SoundChoice sound = SoundChoice::automatic;
  int glossaryWidth = 0;  // --width: the glossary's columns; 0 when not given
};

// The glossary's widths --width and COLUMNS may name.
inline constexpr int minimumGlossaryWidth = 10;
inline constexpr int maximumGlossaryWidth = 1000;

// A width as --width and COLUMNS give one: digits only, within the range above.
std::optional<int> glossaryWidthValue(std::string_view text);

// The sound output --sound names.
sound::Choice soundOutputChoice(SoundChoice choice);

struct ParsedOptions {
  std::optional<Options> options;
  std::string error;  // one line naming the argument at fault, when options is empty
};

// `arguments` excludes the program name. `terminalColoursByDefault`: NO_COLOR is set, or
// the terminal has no colours; an explicit --colour wins over either.
ParsedOptions parseOptions(std::span<const std::string_view> arguments, bool terminalColoursByDefault);

// A long option's name (without the dashes) and what it stands for: spellings of one
// option share an `id`.
struct LongOptionName {
  std::string_view name;
  int id;
};

struct LongOptionMatch {
  std::optional<std::size_t> index;  // into the table: the exact name, or the one option a prefix names
  std::vector<std::string_view> candidates;  // when the prefix names several options
};

// `written` is what stands between `--` and any `=`.
LongOptionMatch matchLongOption(std::string_view written, std::span<const LongOptionName> table);

// TERM names of terminals that show no colour (terminfo gives them no `colors`, or
// fewer than 8), without a terminfo library: the DEC VT family and the `-m` and `-mono`
// entries among others.
bool monochromeTerminal(std::string_view term);

// `toneAvailable`: whether this build can play the tone, which the help text says.
std::string usageText(bool toneAvailable);

// GNU's form: the program and `version`, the copyright, the licence, no warranty.
std::string versionText(std::string_view version);

}  // namespace polity::terminal
