// SPDX-License-Identifier: MIT
// polity --practice through the real program in a pseudo-terminal, replayed from a golden
// file of its own: every read's screen and cursor, the bells, the score printed at the end.
// After an intended change, regenerate it with:
//   POLITY_UPDATE_GOLDEN=1 ctest --test-dir build -R PracticeProgram
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "content/levels.h"
#include "support/pty_session.h"

namespace polity::testing {
namespace {

constexpr int rows = 25;

struct Read {
  int row = 0, column = 0;
  std::string typed;  // as written in the file: Enter as \r
  std::vector<std::string> screen;
};

std::string keysOf(const std::string& written) { return std::regex_replace(written, std::regex(R"(\\r)"), "\r"); }

std::vector<Read> readsOf(std::istream& in, std::string* end) {
  static const std::regex header(R"re(## read \d+ at (\d+),(\d+) typed "(.*)")re");
  std::vector<Read> reads;
  bool atEnd = false;
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_match(line, m, header)) {
      reads.push_back({std::stoi(m[1]), std::stoi(m[2]), m[3], {}});
    } else if (line == "## end") {
      atEnd = true;
    } else if (atEnd) {
      *end += line + '\n';
    } else if (!reads.empty()) {
      reads.back().screen.push_back(line);
    }
  }
  return reads;
}

std::vector<Read> goldenReads(const std::string& path, std::string* end) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "missing " << path << " (POLITY_UPDATE_GOLDEN=1 writes it)";
  return readsOf(in, end);
}

std::vector<std::string> shown(const TerminalModel& t) {
  std::vector<std::string> screen;
  for (int r = 1; r <= rows; ++r) screen.push_back(t.rowText(r, 80));
  return screen;
}

bool at(const TerminalModel& t, const Read& read) {
  return t.cursorVisible() && t.cursorRow() == read.row && t.cursorColumn() == read.column && shown(t) == read.screen;
}

// The perfect game's screen of the read at (row, column) typed `typed`, the first one from
// read `from` on.
const Read* perfectGameRead(const std::vector<Read>& reads, std::size_t from, int row, int column) {
  for (std::size_t i = from; i < reads.size(); ++i) {
    if (reads[i].row == row && reads[i].column == column) return &reads[i];
  }
  return nullptr;
}

// United Kingdom: an answer out of range (refused, asked again), a wrong one (two beeps),
// the rest right; then its score and its answer chart.
std::vector<std::string> script() {
  const auto* level = content::findLevel("united-kingdom");
  std::vector<std::string> replies;
  for (std::size_t i = 0; level->answerKey[i] != content::endMarker; i += 3) {
    const int right = level->answerKey[i + 2];
    if (i == 0) replies.push_back(std::to_string(level->maxAnswer + 1) + "\\r");
    if (i == 3) replies.push_back(std::to_string(right % level->maxAnswer + 1) + "\\r");
    if (i != 3) replies.push_back(std::to_string(right) + "\\r");
  }
  replies.push_back("\\r");
  replies.push_back("\\r");
  return replies;
}

std::string transcript(const std::vector<Read>& reads, const std::string& end) {
  std::ostringstream out;
  int n = 0;
  for (const auto& read : reads) {
    out << "## read " << ++n << " at " << read.row << "," << read.column << " typed \"" << read.typed << "\"\n";
    for (const auto& line : read.screen) out << line << '\n';
  }
  out << "## end\n" << end;
  return out.str();
}

TEST(PracticeProgram, OneLevelAloneAsTheGoldenFileHasIt) {
  const std::string path = std::string(POLITY_PRACTICE_GOLDEN);
  PtySession session({.arguments = {"--practice=united-kingdom", "--ambiguous-width=narrow", "--sound=bell"}});
  const TerminalModel& t = session.terminal();
  std::vector<Read> reads;
  std::string end;
  const bool update = std::getenv("POLITY_UPDATE_GOLDEN") != nullptr;
  if (update) {
    for (const auto& typed : script()) {
      ASSERT_TRUE(session.waitUntil([&] { return t.cursorVisible(); }));
      session.readUntilQuiet(500ms);
      reads.push_back({t.cursorRow(), t.cursorColumn(), typed, shown(t)});
      session.send(keysOf(typed));
      ASSERT_TRUE(session.waitUntilTaken());
    }
  } else {
    reads = goldenReads(path, &end);
    ASSERT_FALSE(reads.empty());
    for (std::size_t i = 0; i < reads.size(); ++i) {
      ASSERT_TRUE(session.waitUntil([&] { return at(t, reads[i]); }))
          << "read " << i + 1 << ": the cursor at " << t.cursorRow() << "," << t.cursorColumn();
      session.send(keysOf(reads[i].typed));
    }
  }
  const auto status = session.waitForExit();
  ASSERT_TRUE(status);
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_EQ(session.errors(), "");
  // The score, once the terminal is put back: what follows the release's last sequence.
  const std::string release = "\x1b[?25h";
  const auto released = session.received().rfind(release);
  ASSERT_NE(released, std::string::npos);
  std::string said = session.received().substr(released + release.size());
  std::erase(said, '\r');
  const auto bells = std::count(session.received().begin(), session.received().end(), '\a');
  const std::string ending = "bells " + std::to_string(bells) + "\n" + said;
  if (update) {
    std::ofstream(path, std::ios::binary) << transcript(reads, ending);
    GTEST_SKIP() << "wrote " << path;
  }
  EXPECT_EQ(ending, end);
}

// The golden file's screens are the game's own: the level's chart as a game asks it and
// its answer chart at the review, as the perfect game shows them; the score as its marks
// add up, and the two beeps of its one wrong answer.
TEST(PracticeProgram, TheGoldenFileHoldsTheGamesScreens) {
  std::string end, none;
  const auto practice = goldenReads(POLITY_PRACTICE_GOLDEN, &end);
  const auto game = goldenReads(std::string(POLITY_GOLDEN_DIR) + "/perfect_game.txt", &none);
  ASSERT_GE(practice.size(), 3u);
  const auto* level = content::findLevel("united-kingdom");
  const int firstRow = level->answerKey[0], firstColumn = level->answerKey[1] + 2;
  const Read* asked = perfectGameRead(game, 0, firstRow, firstColumn);
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(practice.front().screen, asked->screen);
  // The perfect game's answer chart of this level: the read after its score's.
  const std::size_t askedAt = static_cast<std::size_t>(asked - game.data());
  std::size_t boxes = 0;
  while (level->answerKey[boxes * 3] != content::endMarker) ++boxes;
  ASSERT_LT(askedAt + boxes + 1, game.size());
  EXPECT_EQ(practice.back().screen, game[askedAt + boxes + 1].screen);
  const int score = static_cast<int>(boxes - 1) * level->pointsPerRight;
  EXPECT_EQ(end, "bells 2\nunited-kingdom: " + std::to_string(score) + "/" +
                     std::to_string(static_cast<int>(boxes) * level->pointsPerRight) + " points; pass mark " +
                     std::to_string(*level->passMark) + ": passed\nthe next level: polity --practice=china\n");
}

// The cursor where the level's first box is asked, behind the read's "? ".
bool atFirstBox(const TerminalModel& t, std::string_view key) {
  const auto* level = content::findLevel(key);
  return t.cursorVisible() && t.cursorRow() == level->answerKey[0] && t.cursorColumn() == level->answerKey[1] + 2;
}

// Ctrl+C ends the round as it ends a game, status 0, and no score is said for it.
TEST(PracticeProgram, CtrlCEndsItWithoutAScore) {
  PtySession session({.arguments = {"--practice=proposal-190", "--ambiguous-width=narrow"}});
  const TerminalModel& t = session.terminal();
  ASSERT_TRUE(session.waitUntil([&] { return atFirstBox(t, "proposal-190"); }));
  session.send("\x03");
  const auto status = session.waitForExit();
  ASSERT_TRUE(status);
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_EQ(session.received().find("points"), std::string::npos);
  EXPECT_EQ(session.errors(), "");
}

// The last level has no next one to name, and no pass mark.
TEST(PracticeProgram, TheLastLevelNamesNoNext) {
  PtySession session({.arguments = {"--practice=proposal-190", "--ambiguous-width=narrow"}});
  const TerminalModel& t = session.terminal();
  const auto* level = content::findLevel("proposal-190");
  std::string keys;
  int boxes = 0;
  for (std::size_t i = 0; level->answerKey[i] != content::endMarker; i += 3, ++boxes) {
    keys += std::to_string(level->answerKey[i + 2]) + "\r";
  }
  ASSERT_TRUE(session.waitUntil([&] { return atFirstBox(t, "proposal-190"); }));
  session.send(keys + "\r\r");
  const auto status = session.waitForExit();
  ASSERT_TRUE(status && WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  const std::string out = std::string(session.received());
  const std::string said = "proposal-190: " + std::to_string(boxes * level->pointsPerRight) + "/" +
                           std::to_string(boxes * level->pointsPerRight) + " points; no pass mark\r\n";
  EXPECT_TRUE(out.ends_with(said)) << out.substr(out.size() > 200 ? out.size() - 200 : 0);
}

}  // namespace
}  // namespace polity::testing
