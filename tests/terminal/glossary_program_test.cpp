// SPDX-License-Identifier: MIT
// polity --glossary as a player runs it: the option, and the program into a pipe, a full
// device and a terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "glossary/glossary.h"
#include "host/terminal/command_line/options.h"
#include "support/process.h"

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

TEST(GlossaryProgram, PrintsTheWholeTableUnwrappedIntoAPipe) {
  const testing::PlainRun run = testing::runWithoutTerminal({"--glossary"});
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 0);
  EXPECT_EQ(run.out, glossaryText(0));
  EXPECT_EQ(run.err, "");
}

TEST(GlossaryProgram, AFailedWriteIsAMessageAndStatusOne) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  const testing::PlainRun run = testing::runWithoutTerminal({"--glossary"}, false, "/dev/full");
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 1);
  EXPECT_TRUE(run.err.starts_with("polity: cannot write the glossary")) << run.err;
}

TEST(GlossaryProgram, WrapsToTheTerminalsWidth) {
  testing::PlainRun run = testing::runOnTerminal({"--glossary"}, 25, 50);
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 0);
  EXPECT_EQ(run.err, "");
  std::erase(run.out, '\r');  // the terminal's own line ends
  EXPECT_EQ(run.out, glossaryText(50));
}

}  // namespace
}  // namespace polity::terminal
