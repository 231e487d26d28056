// SPDX-License-Identifier: MIT
#include "host/terminal/command_line/print_chart.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "display/display.h"
#include "glossary/wrapper.h"
#include "host/terminal/command_line/print_glossary.h"
#include "study/catalogue.h"

namespace polity::terminal {

namespace {

// Turns a screen name into printable text and writes it out with an exit status. printChart
// settles the width and the line form, chartText builds the whole output in one string, and only
// then is anything written to the stream. An empty string is the signal for an unknown name, so
// the text builders never report errors themselves. The catalogue supplies both the lookups and
// the names offered in the error message.
constexpr std::string_view listName = "list";

// Three columns, the Chinese one by its width on a terminal (a CJK glyph takes two).
std::string listText() {
  // The first pass finds the widest entry of each column, since padding needs both maxima before
  // any row is written. Keys are measured in bytes, which lines up only while a key's characters
  // take one byte and one column each.
  std::size_t longest = 0;
  int widest = 0;
  const auto columnsOf = [](std::string_view text) { return display::textColumns(text, display::AmbiguousWidth::narrow); };
  for (const auto& screen : study::catalogue()) {
    longest = std::max(longest, screen.key.size());
    widest = std::max(widest, columnsOf(screen.chineseTitle));
  }
  std::string out;
  for (const auto& screen : study::catalogue()) {
    // Pads to two past the longest key: with a longest of 12, a key of 5 gets 9 spaces, and the
    // longest itself still gets 2.
    out.append(screen.key).append(longest + 2 - screen.key.size(), ' ');
    out.append(screen.chineseTitle).append(static_cast<std::size_t>(widest + 2 - columnsOf(screen.chineseTitle)), ' ');
    out.append(screen.englishTitle).push_back('\n');
  }
  return out;
}

std::string scoring(const study::StudyScreen& screen) {
  std::string line = std::to_string(screen.pointsPerRight) + " points for each right answer; ";
  // Tests whether a pass mark is present, not its value, so a mark of 0 would still be printed.
  if (screen.passMark) return line + "pass mark " + std::to_string(*screen.passMark) + ".";
  return line + "no pass mark.";
}

void levelEnglish(glossary::Wrapper& out, const study::StudyScreen& screen, bool questions) {
  if (questions) {
    out.paragraph(0, "Candidates:");
    for (const auto& c : screen.candidates) {
      out.paragraph(2, std::to_string(c.number) + ". " + std::string(c.chinese) + "  " + std::string(c.english));
    }
  } else {
    out.paragraph(0, "Key, box by box in the order the game asks them: the right number, its Chinese and English.");
    int box = 0;
    for (const auto& a : screen.answers) {
      // Two numbers open each line, the box's place and then the right candidate: a first box
      // answered by candidate 7 starts "1. 7".
      out.paragraph(2, std::to_string(++box) + ". " + std::to_string(a.number) + "  " + std::string(a.chinese) +
                           "  " + std::string(a.english));
    }
  }
  out.paragraph(0, scoring(screen));
}

}  // namespace

std::string knownChartNames() {
  std::string names;
  for (const auto& screen : study::catalogue()) names.append("'").append(screen.key).append("', ");
  return names.append("'").append(listName).append("'");
}

std::string chartText(const ChartRequest& request) {
  // Tested before the lookup, so a screen keyed "list" could not be reached.
  if (request.name == listName) return listText();
  const auto* screen = study::findStudyScreen(request.name);
  if (screen == nullptr) return {};
  const bool questions = request.questions && screen->kind == study::Kind::level;
  std::string out = display::screenText(questions ? screen->questions : screen->shown, request.lines);
  // The wrapper appends to the same string, after the chart; only the English passes through it,
  // so a narrow width never breaks the chart's own lines.
  glossary::Wrapper english(out, request.columns);
  english.blank();
  english.paragraph(0, std::string(screen->key) + ": " + std::string(screen->englishTitle));
  if (screen->kind == study::Kind::level) {
    levelEnglish(english, *screen, questions);
  } else {
    for (const auto& text : screen->english) english.paragraph(2, text.english);
  }
  return out;
}

int printChart(std::FILE* out, std::string_view name, bool questions, bool wide, int widthOption) {
  const bool toTerminal = isatty(fileno(out)) == 1;
  std::string warning;
  const int columns = glossaryWidth(widthOption, terminalWidth(out), std::getenv("COLUMNS"), warning);
  if (!warning.empty()) std::fprintf(stderr, "polity: %s\n", warning.c_str());
  // Only a terminal can be said to draw the lines wide; a file or pipe gets the narrow form.
  const auto lines = wide && toTerminal ? display::AmbiguousWidth::wide : display::AmbiguousWidth::narrow;
  const std::string text = chartText({.name = name, .questions = questions, .lines = lines, .columns = columns});
  if (text.empty()) {
    // A string_view need not end in a null byte, so the length goes along as the precision, which
    // printf takes as an int.
    std::fprintf(stderr, "polity: unknown chart '%.*s'; known charts are %s\n", static_cast<int>(name.size()),
                 name.data(), knownChartNames().c_str());
    return 2;
  }
  // A screen with one form prints it, as the page shows it for such an address; saying so
  // keeps a script that asks every screen for its questions going.
  if (const auto* screen = study::findStudyScreen(name); questions && screen != nullptr && screen->kind != study::Kind::level) {
    std::fprintf(stderr, "polity: '%.*s' has no question form; printing it as it is\n", static_cast<int>(name.size()),
                 name.data());
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  // The flush stands first so that it runs even after a short write; buffered output, to a full
  // disk for instance, may fail only here.
  if (std::fflush(out) == 0 && written && !std::ferror(out)) return 0;
  std::fprintf(stderr, "polity: cannot write the chart: %s\n", std::strerror(errno));
  return 1;
}

}  // namespace polity::terminal
