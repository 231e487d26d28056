// SPDX-License-Identifier: MIT
#include "host/terminal/command_line/options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>
#include <initializer_list>
#include <string>
#include <utility>

namespace polity::terminal {

namespace {

// Turns the command line's arguments into an Options or a one-line error, and builds the help and
// version texts. parseOptions walks the arguments once: matchLongOption finds each long name in
// longOptions, takesValue decides whether a value is read, and choose or glossaryWidthValue checks
// that value. The first fault ends the walk with an error, while help and version end it with a
// result. Colours and a stray operand are settled only after the loop, since later arguments can
// still change the outcome.
enum OptionId { ambiguousWidth, colour, sound, glossary, width, help, version };

// Both spellings share one id, so --col is not ambiguous: it resolves to the first entry, and
// messages then say 'colour'.
constexpr std::array<LongOptionName, 8> longOptions{{
    {"ambiguous-width", ambiguousWidth},
    {"colour", colour},
    {"color", colour},
    {"sound", sound},
    {"glossary", glossary},
    {"width", width},
    {"help", help},
    {"version", version},
}};

// Must agree with the switch in parseOptions: an option whose case reads the value has to be
// listed here, or it would see an empty value and have its = refused.
bool takesValue(int id) { return id == ambiguousWidth || id == colour || id == sound || id == width; }

template <typename Value, std::size_t N>
using Choices = std::array<std::pair<std::string_view, Value>, N>;

constexpr Choices<WidthChoice, 3> widthNames{{
    {"auto", WidthChoice::automatic}, {"narrow", WidthChoice::narrow}, {"wide", WidthChoice::wide}}};
constexpr Choices<Colours, 2> colourNames{{{"game", Colours::game}, {"terminal", Colours::terminal}}};
constexpr Choices<SoundChoice, 4> soundNames{{
    {"auto", SoundChoice::automatic}, {"tone", SoundChoice::tone}, {"bell", SoundChoice::bell}, {"off", SoundChoice::off}}};

// Messages built by appending: GCC 12's -Wrestrict misreads `"..." + std::string`.
std::string cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  // The views need to live only for this call, so a std::to_string temporary passed by a caller
  // lasts long enough.
  for (const auto part : parts) out.append(part);
  return out;
}

std::string quoted(std::string_view text) { return cat({"'", text, "'"}); }

// A value as coreutils' argmatch takes one: the whole word, or a prefix of exactly one.
template <typename Value, std::size_t N>
std::optional<Value> choose(std::string_view word, const Choices<Value, N>& choices, std::string_view option,
                            std::string& error) {
  // Holds the latest prefix match, and counts as an answer only when prefixOf ends at 1.
  std::optional<Value> found;
  int prefixOf = 0;
  for (const auto& [name, value] : choices) {
    // An exact word wins at once, even if it also begins another choice.
    if (word == name) return value;
    // An empty word is a prefix of every name, so it is kept out here and --sound= gets the error,
    // not a choice.
    if (!word.empty() && name.starts_with(word)) found = value, ++prefixOf;
  }
  if (prefixOf == 1) return found;
  // No match and several matches share this message. For --sound=x it reads: invalid argument 'x'
  // for '--sound'; valid arguments are 'auto', 'tone', 'bell', 'off'.
  error = cat({"invalid argument ", quoted(word), " for '--", option, "'; valid arguments are"});
  for (std::size_t i = 0; i < N; ++i) error += cat({i == 0 ? " " : ", ", quoted(choices[i].first)});
  return std::nullopt;
}

}  // namespace

std::optional<int> glossaryWidthValue(std::string_view text) {
  int value = 0;  // from_chars takes no sign but '-', no space: "+40", " 40" are refused
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so "80x" parses as 80 but leaves end
  // short of the text. A number too large for int comes back as an error code.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  // "-5" does parse, and is refused here as below the minimum.
  if (value < minimumGlossaryWidth || value > maximumGlossaryWidth) return std::nullopt;
  return value;
}

// Three outcomes: index set for a match, candidates filled for an ambiguous prefix, both empty for
// no match. parseOptions tells them apart by testing candidates first.
LongOptionMatch matchLongOption(std::string_view written, std::span<const LongOptionName> table) {
  LongOptionMatch match;
  if (written.empty()) return match;
  std::optional<int> prefixId;
  bool ambiguous = false;
  for (std::size_t i = 0; i < table.size(); ++i) {
    // An exact name drops any candidates gathered so far, so a name that is also a prefix of a
    // longer one stays usable.
    if (table[i].name == written) return {i, {}};
    if (!table[i].name.starts_with(written)) continue;
    // Gathered before ambiguity is known, and cleared below if every match had the same id.
    match.candidates.push_back(table[i].name);
    if (!match.index) {
      match.index = i;
      prefixId = table[i].id;
    } else if (table[i].id != *prefixId) {
      ambiguous = true;
    }
  }
  if (ambiguous) {
    match.index.reset();
  } else {
    match.candidates.clear();
  }
  return match;
}

ParsedOptions parseOptions(std::span<const std::string_view> arguments, bool terminalColoursByDefault) {
  Options options;
  // Empty until --colour is given, so an explicit game can be told from the default and wins over
  // terminalColoursByDefault.
  std::optional<Colours> colours;
  auto fail = [](std::string error) { return ParsedOptions{std::nullopt, std::move(error)}; };
  // The program takes no operand. As getopt_long permutes them to the end, one is
  // reported only once every option has been read: an option's fault, or --help, first.
  std::optional<std::string_view> operand;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string_view argument = arguments[at];
    if (argument == "--") {
      // Only the first operand is kept for the message. A final -- with nothing after it is no
      // error.
      if (!operand && at + 1 < arguments.size()) operand = arguments[at + 1];
      break;
    }
    // An empty argument and a lone "-" count as operands. Past this test, argument[1] exists.
    if (argument.size() < 2 || argument[0] != '-') {
      if (!operand) operand = argument;
      continue;
    }
    if (argument[1] != '-') {
      // Short options, which may share one argument: -h is the only one, and it ends the reading.
      if (argument[1] == 'h') return ParsedOptions{Options{.action = Options::Action::help}, {}};
      return fail(cat({"invalid option -- ", quoted(argument.substr(1, 1))}));
    }
    const std::string_view body = argument.substr(2);
    const std::size_t equals = body.find('=');
    // Without an = sign, equals is npos and substr takes the whole body. "--=x" leaves an empty
    // name, which matches nothing.
    const std::string_view written = body.substr(0, equals);
    const LongOptionMatch match = matchLongOption(written, longOptions);
    if (!match.candidates.empty()) {
      std::string error = cat({"option '--", written, "' is ambiguous; possibilities:"});
      for (const auto name : match.candidates) error += cat({" '--", name, "'"});
      return fail(error);
    }
    if (!match.index) return fail(cat({"unrecognized option ", quoted(argument)}));
    const LongOptionName& option = longOptions[*match.index];
    std::string_view value;
    if (!takesValue(option.id)) {
      if (equals != std::string_view::npos) return fail(cat({"option '--", option.name, "' doesn't allow an argument"}));
    } else if (equals != std::string_view::npos) {
      value = body.substr(equals + 1);
    } else if (at + 1 < arguments.size()) {
      // The next argument is taken whatever it looks like: in "--sound --help" the value is
      // "--help". Advancing at keeps it from being read again as an option.
      value = arguments[++at];
    } else {
      return fail(cat({"option '--", option.name, "' requires an argument"}));
    }
    std::string error;
    // The option's value, one of its choices, into `to`; false with `error` when none.
    const auto chosen = [&](const auto& choices, auto& to) {
      const auto v = choose(value, choices, option.name, error);
      if (v) to = *v;
      return v.has_value();
    };
    switch (option.id) {
      case help:
        // Returns a fresh Options, so settings read earlier are dropped, but a fault in an earlier
        // argument has already been reported.
        return ParsedOptions{Options{.action = Options::Action::help}, {}};
      case version:
        return ParsedOptions{Options{.action = Options::Action::version}, {}};
      case glossary:
        // Reading goes on, so a --width after --glossary still counts. When an option is repeated,
        // the last value stands.
        options.action = Options::Action::glossary;
        break;
      case ambiguousWidth:
        if (!chosen(widthNames, options.width)) return fail(error);
        break;
      case colour:
        if (!chosen(colourNames, colours)) return fail(error);
        break;
      case sound:
        if (!chosen(soundNames, options.sound)) return fail(error);
        break;
      case width:
        if (const auto columns = glossaryWidthValue(value)) {
          options.glossaryWidth = *columns;
        } else {
          return fail(cat({"invalid argument ", quoted(value), " for '--width'; valid arguments are whole numbers from ",
                           std::to_string(minimumGlossaryWidth), " to ", std::to_string(maximumGlossaryWidth)}));
        }
        break;
    }
  }
  if (operand) return fail(cat({"extra operand ", quoted(*operand)}));
  options.colours = colours.value_or(terminalColoursByDefault ? Colours::terminal : Colours::game);
  return {options, {}};
}

bool monochromeTerminal(std::string_view term) {
  // Entries whose terminfo descriptions carry no colours.
  static constexpr std::array<std::string_view, 17> names{
      "vt52",   "vt100",     "vt102",    "vt220",     "vt320",  "vt420", "vt510", "vt520", "xterm-r5",
      "xterm-r6", "xterm-old", "rxvt-basic", "sun",    "mach",   "mach-bold", "wy50", "adm3a"};
  if (std::find(names.begin(), names.end(), term) != names.end()) return true;
  // Variants of a DEC VT (vt100-am, vt220-8bit): no colours either. vt525 and vt340 have them.
  for (const std::string_view vt : {"vt100-", "vt102-", "vt220-", "vt320-", "vt420-", "vt510-", "vt520-"}) {
    // The dash is part of each prefix, so a longer number such as vt1000 does not match. The bare
    // names are in the list above.
    if (term.starts_with(vt)) return true;
  }
  // terminfo's naming: a -m or -mono ending is the monochrome form (xterm-mono, linux-m).
  return term.ends_with("-m") || term.ends_with("-mono");
}

// The range 10 to 1000 is spelt out in the text and must be changed together with
// minimumGlossaryWidth and maximumGlossaryWidth. The std::string in the middle is what lets + join
// the literals on either side.
std::string usageText(bool toneAvailable) {
  return "Usage: polity [OPTION]...\n"
         "A civics quiz in Traditional Chinese, played in an 80 x 25 terminal.\n"
         "\n"
         "  --ambiguous-width=auto|narrow|wide\n"
         "                 how the terminal draws box-drawing characters and arrows\n"
         "                 (auto: measured at start)\n"
         "  --colour=game|terminal\n"
         "                 light grey on black, or the terminal's own colours (also\n"
         "                 spelt --color; NO_COLOR in the environment, or a terminal\n"
         "                 without colours, means terminal)\n"
         "  --sound=auto|tone|bell|off\n"
         "                 how a wrong answer sounds: the game's own tone, the terminal\n"
         "                 bell, or nothing (auto: the tone when run at this machine and\n"
         "                 a sound device opens, otherwise the bell)\n" +
         std::string(toneAvailable ? "" : "                 (this build has no tone: only bell and off)\n") +
         "  --glossary     print every Chinese text of the game with its English, and exit\n"
         "  --width=COLUMNS\n"
         "                 the glossary's width, 10 to 1000 (without it: the terminal's\n"
         "                 when printing to one, else COLUMNS, else 80)\n"
         "  -h, --help     show this help and exit\n"
         "  --version      show the version and exit\n"
         "\n"
         "A value may also follow as the next argument (--sound off), and a long option\n"
         "may be shortened to any prefix that names only it (--amb=wide).\n";
}

std::string versionText(std::string_view version) {
  return "polity " + std::string(version) +
         "\n"
         "Copyright (C) 2026 the polity developers\n"
         "License MIT <https://opensource.org/licenses/MIT>\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

sound::Choice soundOutputChoice(SoundChoice choice) {
  switch (choice) {
    case SoundChoice::automatic:
      return sound::Choice::automatic;
    case SoundChoice::tone:
      return sound::Choice::tone;
    case SoundChoice::bell:
      return sound::Choice::bell;
    case SoundChoice::off:
      return sound::Choice::off;
  }
  // Reached only by a value that is none of the enumerators. Without a default case, a compiler
  // can warn when a new one is not handled.
  return sound::Choice::automatic;
}

}  // namespace polity::terminal
