// SPDX-License-Identifier: MIT
// polity --glossary as a player runs it: the option, and the program into a pipe, a full
// device and a terminal.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <array>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "glossary/glossary.h"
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

// polity --glossary with standard output on `outPath` (a pipe when empty), standard error on a pipe.
ProgramRun runGlossary(const char* outPath) {
  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = outPath ? open(outPath, O_WRONLY) : outPipe[1];
    dup2(out, STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    execl(POLITY_PROGRAM, POLITY_PROGRAM, "--glossary", static_cast<char*>(nullptr));
    _exit(127);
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

TEST(GlossaryProgram, PrintsTheWholeTableUnwrappedIntoAPipe) {
  const ProgramRun run = runGlossary(nullptr);
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 0);
  EXPECT_EQ(run.out, glossaryText(0));
  EXPECT_EQ(run.err, "");
}

TEST(GlossaryProgram, AFailedWriteIsAMessageAndStatusOne) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  const ProgramRun run = runGlossary("/dev/full");
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 1);
  EXPECT_TRUE(run.err.starts_with("polity: cannot write the glossary")) << run.err;
}

TEST(GlossaryProgram, WrapsToTheTerminalsWidth) {
  winsize size{};
  size.ws_col = 50;
  size.ws_row = 25;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execl(POLITY_PROGRAM, POLITY_PROGRAM, "--glossary", static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string out = readAll(master);
  close(master);
  int status = -1;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::erase(out, '\r');  // the terminal's own line ends
  EXPECT_EQ(out, glossaryText(50));
}

}  // namespace
}  // namespace polity::terminal
