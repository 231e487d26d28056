// SPDX-License-Identifier: MIT
// polity --glossary as a player runs it: the option, and the program into a pipe, a full
// device and a terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/display.h"
#include "glossary/glossary_text.h"
#include "host/terminal/command_line/print_glossary.h"
#include "host/terminal/command_line/options.h"
#include "host/terminal/sound/stderr_capture.h"
#include "support/process.h"

namespace polity::terminal {
namespace {

using glossary::glossaryText;

TEST(GlossaryOption, IsParsedAndNamedInTheHelp) {
  auto parse = [](std::vector<std::string_view> words) { return parseOptions(words, false); };
  EXPECT_EQ(parse({"--glossary"})->action, Options::Action::glossary);
  EXPECT_EQ(parse({"--glossary", "--help"})->action, Options::Action::help);
  EXPECT_EQ(parse({"--glossary", "--version"})->action, Options::Action::version);
  sound::StderrCapture capture;
  EXPECT_FALSE(parse({"--glossary=yes"}));
  EXPECT_EQ(capture.restore(), "polity: option '--glossary' doesn't allow an argument\n");
  EXPECT_NE(usageText(true).find("  --glossary     "), std::string::npos);
  EXPECT_NE(usageText(true).find("  --width=COLUMNS\n"), std::string::npos);
}

// --width, else the terminal's width, else COLUMNS, else 80; a COLUMNS that is no width
// is passed over with a warning.
TEST(GlossaryWidth, TheOptionThenTheTerminalThenColumnsThen80) {
  struct Case {
    int option;
    std::optional<int> terminal;
    const char* columns;
    int width;
    bool warned;
  };
  const Case cases[] = {
      {40, 100, "60", 40, false},
      {0, 100, "60", 100, false},
      {0, std::nullopt, "60", 60, false},
      {0, std::nullopt, nullptr, 80, false},
      {0, std::nullopt, "", 80, false},
      {0, std::nullopt, "wide", 80, true},
      {0, std::nullopt, "5", 80, true},
      {0, std::nullopt, "-60", 80, true},
      {40, std::nullopt, "wide", 40, false},  // not read when the option gives the width
  };
  for (const auto& c : cases) {
    std::string warning;
    EXPECT_EQ(glossaryWidth(c.option, c.terminal, c.columns, warning), c.width) << c.option << " " << (c.columns ? c.columns : "(unset)");
    EXPECT_EQ(warning.empty(), !c.warned) << warning;
    if (c.warned) {
      EXPECT_NE(warning.find(std::string("'") + c.columns + "'"), std::string::npos) << warning;
    }
  }
}

// polity --glossary `arguments`, standard output on `outputTo` (a pipe when null), and
// `columns` as COLUMNS (unset when null).
testing::EnvironmentChange columnsAs(const char* columns) {
  if (columns) return {.set = {{"COLUMNS", columns}}};
  return {.unset = {"COLUMNS"}};
}
testing::PlainRun runGlossary(const char* outputTo, std::vector<std::string> arguments = {},
                              const char* columns = nullptr) {
  arguments.insert(arguments.begin(), "--glossary");
  return testing::runWithoutTerminal(arguments, false, outputTo, columnsAs(columns));
}

int widestLine(const std::string& text) {
  int widest = 0;
  for (std::size_t from = 0; from < text.size();) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    widest = std::max(widest, display::textColumns(std::string_view(text).substr(from, end - from),
                                                   display::AmbiguousWidth::narrow));
    from = end + 1;
  }
  return widest;
}

// Into a pipe or a file: --width, else COLUMNS, else 80 columns, counted as a terminal
// counts them (a Chinese character two).
TEST(GlossaryProgram, IntoAPipeWrapsToWidthOrColumnsOr80) {
  struct Case {
    std::vector<std::string> arguments;
    const char* columns;
    int width;
    std::string err;
  };
  const Case cases[] = {
      {{}, nullptr, 80, ""},
      {{"--width=40"}, nullptr, 40, ""},
      {{}, "60", 60, ""},
      {{"--width", "40"}, "60", 40, ""},
      {{}, "sixty", 80, "polity: ignoring invalid width in environment variable COLUMNS: 'sixty'\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " " + (c.columns ? c.columns : "(no COLUMNS)"));
    const testing::PlainRun run = runGlossary(nullptr, c.arguments, c.columns);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0);
    EXPECT_EQ(run.out, glossaryText(c.width));
    EXPECT_EQ(run.err, c.err);
    EXPECT_LE(widestLine(run.out), c.width);
    EXPECT_GE(widestLine(run.out), c.width - 4);
  }
}

TEST(GlossaryProgram, ABadWidthIsAUsageError) {
  const testing::PlainRun run = runGlossary(nullptr, {"--width=4"});
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "polity: invalid argument '4' for '--width'; valid arguments are whole numbers from 10 to 1000\n"
            "Try 'polity --help' for more information.\n");
}

TEST(GlossaryProgram, AFailedWriteIsAMessageAndStatusOne) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  const testing::PlainRun run = runGlossary("/dev/full");
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 1);
  EXPECT_TRUE(run.err.starts_with("polity: cannot write the glossary")) << run.err;
}

// An output whose writes fail with ENOSPC, or take everything, behind a buffer larger
// than the glossary: whatever fails, fails only at the final flush.
struct Sink {
  bool fails;
  std::string taken;
};

std::FILE* bufferedSink(Sink& sink, std::vector<char>& buffer) {
  cookie_io_functions_t io{};
  io.write = [](void* cookie, const char* data, std::size_t size) -> ssize_t {
    auto& s = *static_cast<Sink*>(cookie);
    if (s.fails) {
      errno = ENOSPC;
      return 0;
    }
    s.taken.append(data, size);
    return static_cast<ssize_t>(size);
  };
  std::FILE* out = fopencookie(&sink, "w", io);
  if (out != nullptr) setvbuf(out, buffer.data(), _IOFBF, buffer.size());
  return out;
}

TEST(PrintGlossary, AWriteThatFailsOnlyAtTheFinalFlushIsStatusOne) {
  const std::string text = glossaryText(80);
  for (const bool fails : {false, true}) {
    Sink sink{fails, {}};
    std::vector<char> buffer(2 * text.size());
    std::FILE* out = bufferedSink(sink, buffer);
    ASSERT_NE(out, nullptr);
    sound::StderrCapture said;
    const int status = printGlossary(out, 80);
    const std::string message = said.restore();
    EXPECT_EQ(status, fails ? 1 : 0) << "writes fail: " << fails;
    EXPECT_EQ(message, fails ? "polity: cannot write the glossary: No space left on device\n" : "");
    EXPECT_EQ(sink.taken, fails ? "" : text);
    std::fclose(out);
  }
}

// At a terminal its width wins over COLUMNS, and --width over both; a terminal that
// reports no width (a serial line's 0) leaves it to COLUMNS.
TEST(GlossaryProgram, WrapsToTheTerminalsWidth) {
  struct Case {
    std::vector<std::string> arguments;
    int terminalColumns;
    int width;
  };
  for (const auto& [arguments, terminalColumns, width] :
       {Case{{}, 50, 50}, Case{{"--width=40"}, 50, 40}, Case{{}, 0, 70}}) {
    std::vector<std::string> words{"--glossary"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    testing::PlainRun run = testing::runOnTerminal(words, 25, terminalColumns, columnsAs("70"));
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0);
    EXPECT_EQ(run.err, "");
    std::erase(run.out, '\r');  // the terminal's own line ends
    EXPECT_EQ(run.out, glossaryText(width)) << width;
  }
}

}  // namespace
}  // namespace polity::terminal
