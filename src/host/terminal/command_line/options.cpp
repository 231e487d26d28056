// SPDX-License-Identifier: MIT
#include "host/terminal/command_line/options.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace polity::terminal {

namespace {

constexpr const char* programName = "polity";

// getopt_long's codes: 'h' for the one short option, the rest past every character.
enum OptionId : int {
  operand = 1,
  help = 'h',
  ambiguousWidth = 256,
  colour,
  sound,
  glossary,
  width,
  version,
  chart,
  questions,
  practice
};

constexpr option longOptions[] = {
    {"ambiguous-width", required_argument, nullptr, ambiguousWidth},
    {"colour", required_argument, nullptr, colour},
    {"color", required_argument, nullptr, colour},  // one option: its prefixes are no ambiguity
    {"sound", required_argument, nullptr, sound},
    {"glossary", no_argument, nullptr, glossary},
    {"width", required_argument, nullptr, width},
    {"chart", required_argument, nullptr, chart},
    {"questions", no_argument, nullptr, questions},
    {"practice", required_argument, nullptr, practice},
    {"help", no_argument, nullptr, help},
    {"version", no_argument, nullptr, version},
    {nullptr, 0, nullptr, 0},
};

// The leading '-' hands each operand back in its place (code 1) rather than permuting
// them, and overrides POSIXLY_CORRECT, under which reading would otherwise stop at the
// first one: `polity play --help` is help in every environment.
constexpr const char* shortOptions = "-h";

template <typename Value, std::size_t N>
using Choices = std::array<std::pair<std::string_view, Value>, N>;

constexpr Choices<WidthChoice, 3> widthNames{{
    {"auto", WidthChoice::automatic}, {"narrow", WidthChoice::narrow}, {"wide", WidthChoice::wide}}};
constexpr Choices<Colours, 2> colourNames{{{"game", Colours::game}, {"terminal", Colours::terminal}}};
constexpr Choices<sound::Choice, 4> soundNames{{{"auto", sound::Choice::automatic},
                                                {"tone", sound::Choice::tone},
                                                {"bell", sound::Choice::bell},
                                                {"off", sound::Choice::off}}};

// Messages built by appending: GCC 12's -Wrestrict misreads `"..." + std::string`.
std::string cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  // The views need to live only for this call, so a std::to_string temporary passed by a caller
  // lasts long enough.
  for (const auto part : parts) out.append(part);
  return out;
}

std::string quoted(std::string_view text) { return cat({"'", text, "'"}); }

// A fault of a value, said as getopt_long says those of the options' form.
void refuse(const std::string& what) { std::fprintf(stderr, "%s: %s\n", programName, what.c_str()); }

// A value as coreutils' argmatch takes one: the whole word, or a prefix of exactly one.
template <typename Value, std::size_t N>
std::optional<Value> choose(std::string_view word, const Choices<Value, N>& choices, std::string_view option) {
  std::optional<Value> found;
  int prefixOf = 0;
  for (const auto& [name, value] : choices) {
    if (word == name) return value;
    if (!word.empty() && name.starts_with(word)) found = value, ++prefixOf;
  }
  if (prefixOf == 1) return found;
  std::string error = cat({"invalid argument ", quoted(word), " for '--", option, "'; valid arguments are"});
  for (std::size_t i = 0; i < N; ++i) error += cat({i == 0 ? " " : ", ", quoted(choices[i].first)});
  refuse(error);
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

std::optional<Options> parseOptions(std::span<const std::string_view> arguments, bool terminalColoursByDefault) {
  // getopt_long wants C strings it may reorder, after the name its messages begin with.
  std::vector<std::string> words{programName};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());
  optind = 0;  // glibc's whole restart: a cluster left part-read (-hx) is forgotten too
  opterr = 1;

  Options options;
  std::optional<Colours> colours;
  // The program takes no operand; one is reported once every option has been read, so
  // that an option's fault, or --help, comes first.
  std::optional<std::string> extra;
  int index = 0;
  for (int id; (id = getopt_long(argc, argv.data(), shortOptions, longOptions, &index)) != -1;) {
    const std::string_view value = optarg != nullptr ? optarg : "";
    // The option's value, one of its choices, into `to`; false once the fault is said,
    // naming the option as written in full (--color's fault is --color's).
    const auto chosen = [&](const auto& choices, auto& to) {
      const auto v = choose(value, choices, longOptions[index].name);
      if (v) to = *v;
      return v.has_value();
    };
    switch (id) {
      case '?':
        return std::nullopt;  // getopt_long has said what
      case operand:
        if (!extra) extra = value;
        break;
      case help:
        return Options{.action = Options::Action::help};
      case version:
        return Options{.action = Options::Action::version};
      case glossary:
        options.action = Options::Action::glossary;
        break;
      case chart:
        options.action = Options::Action::chart;
        options.chartName = value;
        break;
      case questions:
        options.questions = true;
        break;
      case practice:
        options.action = Options::Action::practice;
        options.practiceName = value;
        break;
      case ambiguousWidth:
        if (!chosen(widthNames, options.width)) return std::nullopt;
        break;
      case colour:
        if (!chosen(colourNames, colours)) return std::nullopt;
        break;
      case sound:
        if (!chosen(soundNames, options.sound)) return std::nullopt;
        break;
      case width:
        if (const auto columns = glossaryWidthValue(value)) {
          options.glossaryWidth = *columns;
        } else {
          refuse(cat({"invalid argument ", quoted(value), " for '--width'; valid arguments are whole numbers from ",
                      std::to_string(minimumGlossaryWidth), " to ", std::to_string(maximumGlossaryWidth)}));
          return std::nullopt;
        }
        break;
    }
  }
  if (!extra && optind < argc) extra = argv[static_cast<std::size_t>(optind)];  // after `--`
  if (extra) {
    refuse(cat({"extra operand ", quoted(*extra)}));
    return std::nullopt;
  }
  if (options.glossaryWidth != 0 && options.action != Options::Action::glossary &&
      options.action != Options::Action::chart) {
    refuse("--width needs --glossary or --chart");
    return std::nullopt;
  }
  if (options.questions && options.action != Options::Action::chart) {
    refuse("--questions needs --chart");
    return std::nullopt;
  }
  options.colours = colours.value_or(terminalColoursByDefault ? Colours::terminal : Colours::game);
  return options;
}

bool terminalColoursByDefault(const char* noColor, const char* term) {
  return (noColor != nullptr && noColor[0] != '\0') || (term != nullptr && monochromeTerminal(term));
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
         "  --chart=NAME   print one screen of the game and its English, and exit: a\n"
         "                 level's chart with every box filled and its key (the right\n"
         "                 number, Chinese and English of each box); --chart=list\n"
         "                 names them all (lines drawn narrow unless\n"
         "                 --ambiguous-width=wide)\n"
         "  --questions    with --chart, the level's chart as it is asked, with its\n"
         "                 numbered candidates, instead of its answers\n"
         "  --practice=NAME\n"
         "                 play one level alone under the game's rules, then print its\n"
         "                 score and whether it reached the pass mark\n"
         "  --width=COLUMNS\n"
         "                 the width of the glossary or the chart's English, 10 to 1000;\n"
         "                 with --glossary or --chart only\n"
         "                 (by default the terminal's when printing to one, else\n"
         "                 COLUMNS, else 80)\n"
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

}  // namespace polity::terminal
