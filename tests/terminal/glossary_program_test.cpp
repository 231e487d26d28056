// SPDX-License-Identifier: MIT
// polity --glossary as a player runs it: the option, and the program into a pipe, a full
// device and a terminal.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <optional>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "display/display.h"
#include "glossary/glossary.h"
#include "host/terminal/command_line/glossary.h"
#include "host/terminal/command_line/options.h"

namespace polity::terminal {
namespace {

using glossary::glossaryText;

TEST(GlossaryOption, IsParsedAndNamedInTheHelp) {
  auto parse = [](std::vector<std::string_view> words) { return parseOptions(words, false); };
  EXPECT_EQ(parse({"--glossary"}).options->action, Options::Action::glossary);
  EXPECT_EQ(parse({"--glossary", "--help"}).options->action, Options::Action::help);
  EXPECT_EQ(parse({"--glossary", "--version"}).options->action, Options::Action::version);
  EXPECT_FALSE(parse({"--glossary=yes"}).options);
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

struct ProgramRun {
  int status = -1;
  std::string out, err;
};

std::string readAll(int fd) {
  std::string out;
  std::array<char, 4096> buffer;
  for (;;) {
    const ssize_t n = read(fd, buffer.data(), buffer.size());
    if (n > 0) {
      out.append(buffer.data(), static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      return out;  // end of file, or EIO once a pty's other side has closed
    }
  }
}

// The environment of a run: this one's without COLUMNS, and `columns` as COLUMNS when given.
std::vector<std::string> environmentWith(const char* columns) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (!std::string_view(*e).starts_with("COLUMNS=")) env.emplace_back(*e);
  }
  if (columns) env.push_back(std::string("COLUMNS=") + columns);
  return env;
}

[[noreturn]] void execGlossary(const std::vector<std::string>& arguments, const std::vector<std::string>& env) {
  std::vector<char*> argv{const_cast<char*>(POLITY_PROGRAM), const_cast<char*>("--glossary")};
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  execve(POLITY_PROGRAM, argv.data(), envp.data());
  _exit(127);
}

// polity --glossary `arguments` with standard output on `outPath` (a pipe when null),
// standard error on a pipe, and `columns` as COLUMNS (unset when null).
ProgramRun runGlossary(const char* outPath, const std::vector<std::string>& arguments = {}, const char* columns = nullptr) {
  const auto env = environmentWith(columns);
  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = outPath ? open(outPath, O_WRONLY) : outPipe[1];
    dup2(out, STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    execGlossary(arguments, env);
  }
  close(outPipe[1]);
  close(errPipe[1]);
  ProgramRun run;
  run.out = readAll(outPipe[0]);
  run.err = readAll(errPipe[0]);
  close(outPipe[0]);
  close(errPipe[0]);
  waitpid(pid, &run.status, 0);
  return run;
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
    const ProgramRun run = runGlossary(nullptr, c.arguments, c.columns);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0);
    EXPECT_EQ(run.out, glossaryText(c.width));
    EXPECT_EQ(run.err, c.err);
    EXPECT_LE(widestLine(run.out), c.width);
    EXPECT_GE(widestLine(run.out), c.width - 4);
  }
}

TEST(GlossaryProgram, ABadWidthIsAUsageError) {
  const ProgramRun run = runGlossary(nullptr, {"--width=4"});
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "polity: invalid argument '4' for '--width'; valid arguments are whole numbers from 10 to 1000\n"
            "Try 'polity --help' for more information.\n");
}

TEST(GlossaryProgram, AFailedWriteIsAMessageAndStatusOne) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  const ProgramRun run = runGlossary("/dev/full");
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 1);
  EXPECT_TRUE(run.err.starts_with("polity: cannot write the glossary")) << run.err;
}

// At a terminal its width wins over COLUMNS, and --width over both; a terminal that tells
// no width (0 columns, as a pty given no size) leaves it to COLUMNS.
TEST(GlossaryProgram, WrapsToTheTerminalsWidth) {
  struct Case {
    std::vector<std::string> arguments;
    unsigned short terminal;
    int width;
  };
  for (const auto& [arguments, terminal, width] : {Case{{}, 50, 50}, Case{{"--width=40"}, 50, 40}, Case{{}, 0, 70}}) {
    const auto env = environmentWith("70");
    winsize size{};
    size.ws_col = terminal;
    size.ws_row = 25;
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    ASSERT_GE(pid, 0);
    if (pid == 0) execGlossary(arguments, env);
    std::string out = readAll(master);
    close(master);
    int status = -1;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::erase(out, '\r');  // the terminal's own line ends
    EXPECT_EQ(out, glossaryText(width)) << width;
  }
}

}  // namespace
}  // namespace polity::terminal
