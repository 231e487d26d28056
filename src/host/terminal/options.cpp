// SPDX-License-Identifier: MIT
#include "host/terminal/options.h"

#include <array>
#include <utility>

namespace polity::terminal {

namespace {

// Turns the command-line words into one set of options, or into an error naming the first argument
// that can't be accepted, and builds the help text. The parser splits each argument at its first
// '=', looks named values up in the constant tables by a linear search that yields nothing for an
// unlisted word, and stops at the first failure. Colours are settled after the loop, once it is
// known whether an argument chose them.
template <typename Value, std::size_t N>
std::optional<Value> choose(std::string_view word, const std::array<std::pair<std::string_view, Value>, N>& table) {
  for (const auto& [name, value] : table) {
    if (word == name) return value;
  }
  return std::nullopt;
}

// Keep the count equal to the entries: a larger one would leave a default entry with an empty
// name, which `--ambiguous-width=` would then match.
constexpr std::array<std::pair<std::string_view, WidthChoice>, 3> widthNames{{
    {"auto", WidthChoice::automatic}, {"narrow", WidthChoice::narrow}, {"wide", WidthChoice::wide}}};
constexpr std::array<std::pair<std::string_view, Colours>, 2> colourNames{{
    {"game", Colours::game}, {"terminal", Colours::terminal}}};
constexpr std::array<std::pair<std::string_view, SoundChoice>, 4> soundNames{{
    {"auto", SoundChoice::automatic}, {"tone", SoundChoice::tone}, {"bell", SoundChoice::bell}, {"off", SoundChoice::off}}};

}  // namespace

ParsedOptions parseOptions(std::span<const std::string_view> arguments, bool noColorSet) {
  Options options;
  // Kept apart from `options.colours` so that "not given" differs from an explicit `game`, which
  // must hold even when `noColorSet` is true.
  std::optional<Colours> colours;
  for (std::string_view argument : arguments) {
    const auto equals = argument.find('=');
    // Without '=' `equals` is npos, so this takes the whole argument. `--sound=a=b` gives the
    // value `a=b`, which no table holds.
    const std::string_view name = argument.substr(0, equals);
    const std::string_view value = equals == std::string_view::npos ? std::string_view{} : argument.substr(equals + 1);
    // Tells `--help` from `--help=`, whose value is empty too; the second is refused.
    const bool hasValue = equals != std::string_view::npos;
    bool understood = false;
    if (!hasValue && (name == "--help" || name == "-h")) {
      options.action = Options::Action::help;
      understood = true;
    } else if (!hasValue && name == "--version") {
      // --help wins when both are given
      if (options.action != Options::Action::help) options.action = Options::Action::version;
      understood = true;
    } else if (!hasValue && name == "--glossary") {
      // Replaces only the default, so help and version win over the glossary in either order.
      if (options.action == Options::Action::play) options.action = Options::Action::glossary;
      understood = true;
    } else if (hasValue && name == "--ambiguous-width") {
      // The comma puts both assignments under the `if`: a failed lookup leaves `understood` false.
      // When an option is repeated, the last value wins.
      if (auto v = choose(value, widthNames)) options.width = *v, understood = true;
    } else if (hasValue && name == "--colour") {
      if (auto v = choose(value, colourNames)) colours = *v, understood = true;
    } else if (hasValue && name == "--sound") {
      if (auto v = choose(value, soundNames)) options.sound = *v, understood = true;
    }
    // Discards what was parsed so far, so `--help --bad` gives the error, not the help.
    if (!understood) return {std::nullopt, "unknown option or value: " + std::string(argument)};
  }
  options.colours = colours.value_or(noColorSet ? Colours::terminal : Colours::game);
  return {options, {}};
}

std::string usageText(bool toneAvailable) {
  return "Usage: polity [OPTION]...\n"
         "A civics quiz in Traditional Chinese, played in an 80 x 25 terminal.\n"
         "\n"
         "  --ambiguous-width=auto|narrow|wide\n"
         "                 how the terminal draws box-drawing characters and arrows\n"
         "                 (auto: measured at start)\n"
         "  --colour=game|terminal\n"
         "                 light grey on black, or the terminal's own colours\n"
         "                 (NO_COLOR in the environment means terminal)\n"
         "  --sound=auto|tone|bell|off\n"
         "                 how a wrong answer sounds: the game's own tone, the terminal\n"
         "                 bell, or nothing (auto: the tone when run at this machine and\n"
         "                 a sound device opens, otherwise the bell)\n" +
         std::string(toneAvailable ? "" : "                 (this build has no tone: only bell and off)\n") +
         "  --glossary     print every Chinese text of the game with its English, and exit\n"
         "  -h, --help     show this help and exit\n"
         "  --version      show the version and exit\n";
}

}  // namespace polity::terminal
