// SPDX-License-Identifier: MIT
// The terminal model shows what a terminal shows, however the bytes are split between
// reads.

#include "support/terminal_model.h"

#include <gtest/gtest.h>

#include <string>

namespace polity::testing {
namespace {

struct Case {
  const char* name;
  display::AmbiguousWidth width;
  std::string bytes;
  std::string row;  // row 1 as shown, 8 columns
};

class SplitFeed : public ::testing::TestWithParam<Case> {};

TEST_P(SplitFeed, ShowsTheSameAtEverySplit) {
  const Case& c = GetParam();
  for (std::size_t split = 0; split <= c.bytes.size(); ++split) {
    TerminalModel terminal(2, 8, c.width);
    terminal.feed(c.bytes.substr(0, split));
    terminal.feed(c.bytes.substr(split));
    EXPECT_EQ(terminal.rowText(1, 8), c.row) << "split after byte " << split;
  }
}

INSTANTIATE_TEST_SUITE_P(
    TerminalModel, SplitFeed,
    ::testing::Values(Case{"TwoAndThreeByteCharacters", display::AmbiguousWidth::narrow, "a\xc3\xa9\xe4\xb8\xad", "a\xc3\xa9\xe4\xb8\xad    "},
                      // ┌ drawn two columns wide: one column fewer left for spaces.
                      Case{"AmbiguousInTheWideForm", display::AmbiguousWidth::wide, "\xe2\x94\x8c" "b", "\xe2\x94\x8c" "b     "},
                      Case{"SequenceAroundIt", display::AmbiguousWidth::narrow, "\x1b[1;3H\xe2\x94\x82", "  \xe2\x94\x82     "},
                      // A byte that starts no character still reaches the terminal, which shows U+FFFD.
                      Case{"StrayByteInTheWideForm", display::AmbiguousWidth::wide, "a\x80" "b", "a\xef\xbf\xbd" "b     "}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace polity::testing
