// SPDX-License-Identifier: MIT
// polity --chart as a teacher runs it: every screen against the golden perfect game, the
// key against the answers that game typed, the list, and the refusals (--practice's too).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "content/english.h"
#include "content/levels.h"
#include "display/display.h"
#include "game/stage_table.h"
#include "support/process.h"
#include "utf8/utf8.h"

namespace polity::testing {
namespace {

constexpr int screenRows = 25;

// One read of a golden game: where the cursor stood, what was typed, the screen's rows.
struct GoldenRead {
  int row = 0, column = 0;
  std::string typed;
  std::vector<std::string> rows;
};

std::vector<GoldenRead> goldenReads(const std::string& name) {
  std::ifstream in(std::string(POLITY_GOLDEN_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  static const std::regex header(R"re(## read \d+ at (\d+),(\d+) typed "(.*)")re");
  std::vector<GoldenRead> reads;
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_match(line, m, header)) {
      reads.push_back({std::stoi(m[1]), std::stoi(m[2]), m[3], {}});
    } else if (!reads.empty() && reads.back().rows.size() < screenRows) {
      reads.back().rows.push_back(line);
    }
  }
  return reads;
}

// The read's screen without its prompt: the "? " a read writes just before the cursor,
// which no chart has. Fails the test when the prompt is not there.
std::string withoutPrompt(const GoldenRead& read) {
  std::string out;
  for (int r = 1; r <= screenRows; ++r) {
    std::string text = read.rows.at(static_cast<std::size_t>(r - 1));
    if (r == read.row) {
      // Columns up to the prompt, counted as the narrow form counts them.
      std::size_t at = 0;
      for (int columns = 0; columns < read.column - 3 && at < text.size();) {
        const std::size_t start = at;
        utf8::nextCharacter(text, at);
        columns += display::textColumns(std::string_view(text).substr(start, at - start),
                                        display::AmbiguousWidth::narrow);
      }
      EXPECT_EQ(text.substr(at, 2), "? ") << "row " << r << ": " << text;
      text.replace(at, 2, "  ");
    }
    out += text + '\n';
  }
  return out;
}

// What a screen of the game looks like in the golden perfect game, by its key.
struct GoldenScreens {
  std::string shown;  // a level's answer chart, or the narrative or table
  std::string questions;
  std::vector<GoldenRead> boxes;  // a level's reads of its boxes, in order
};

// Walks the perfect game's reads as the game's stages take them: a narrative one, a level
// one a box, one on its score and one on its answer chart; the table two (its title, itself).
std::vector<std::pair<std::string, GoldenScreens>> perfectGameScreens() {
  const auto reads = goldenReads("perfect_game.txt");
  std::vector<std::pair<std::string, GoldenScreens>> screens;
  std::size_t next = 0;
  const auto take = [&] { return reads.at(next++); };
  for (const auto& stage : game::stageTable()) {
    if (const auto* n = std::get_if<game::Narrative>(&stage)) {
      screens.push_back({std::string(n->screen->key), {withoutPrompt(take()), {}, {}}});
    } else if (const auto* l = std::get_if<game::Level>(&stage)) {
      const auto* level = content::findLevel(l->key);
      GoldenScreens golden;
      golden.questions = withoutPrompt(reads.at(next));
      for (std::size_t i = 0; level->answerKey[i] != content::endMarker; i += 3) golden.boxes.push_back(take());
      take();  // the score, every box answered
      golden.shown = withoutPrompt(take());
      screens.push_back({std::string(l->key), golden});
    } else {
      screens.push_back({"mainstream-title", {withoutPrompt(take()), {}, {}}});
      screens.push_back({"mainstream-table", {withoutPrompt(take()), {}, {}}});
    }
  }
  EXPECT_EQ(next + 1, reads.size()) << "the final report's read is the only one left";
  return screens;
}

PlainRun runChart(std::vector<std::string> arguments, const char* columns = nullptr) {
  EnvironmentChange environment;
  if (columns) {
    environment.set = {{"COLUMNS", columns}};
  } else {
    environment.unset = {"COLUMNS"};
  }
  return runWithoutTerminal(arguments, false, nullptr, environment);
}

std::string firstLines(const std::string& text, int count, std::string* rest = nullptr) {
  std::size_t at = 0;
  for (int i = 0; i < count && at != std::string::npos; ++i) {
    at = text.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  if (rest) *rest = at == std::string::npos ? "" : text.substr(at);
  return text.substr(0, at);
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void expectSuccess(const PlainRun& run) {
  ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.err;
  EXPECT_EQ(run.err, "");
}

// Every screen printed as the perfect game shows it; a level's answers as at its review,
// its questions as at its first box, and its key the numbers that game typed, box by box.
TEST(ChartProgram, EveryScreenIsTheGoldenGamesAndEveryKeyItsAnswers) {
  for (const auto& [key, golden] : perfectGameScreens()) {
    SCOPED_TRACE(key);
    std::string english;
    const PlainRun answers = runChart({"--chart=" + key, "--width=1000"});
    expectSuccess(answers);
    EXPECT_EQ(firstLines(answers.out, screenRows, &english), golden.shown);
    const auto* level = content::findLevel(key);
    if (level == nullptr) {
      for (const auto& text : english::findScreen(key)->texts) {
        EXPECT_NE(english.find(std::string(text.english)), std::string::npos) << text.english;
      }
      continue;
    }
    const PlainRun questions = runChart({"--chart=" + key, "--questions"});
    expectSuccess(questions);
    EXPECT_EQ(firstLines(questions.out, screenRows), golden.questions);

    // "  N. RIGHT  CHINESE  ENGLISH" a box, in the order the game asked them.
    static const std::regex keyLine(R"(  (\d+)\. (\d+)  (.+)  (.+))");
    std::vector<std::string> typed;
    const auto lines = linesOf(english);
    const auto heading = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.starts_with("Key, "); });
    ASSERT_NE(heading, lines.end()) << english;
    // Every line from the key's heading to the scoring line is a box's.
    for (auto line = heading + 1; line + 1 < lines.end(); ++line) {
      std::smatch m;
      ASSERT_TRUE(std::regex_match(*line, m, keyLine)) << *line;
      EXPECT_EQ(std::stoul(m[1]), typed.size() + 1) << *line;
      typed.push_back(m[2].str() + "\\r");  // as the golden file writes Enter
      const int right = std::stoi(m[2]);
      const auto label = std::find_if(level->candidateLabels.begin(), level->candidateLabels.end(),
                                      [&](const auto& l) { return l.slot == right; });
      ASSERT_NE(label, level->candidateLabels.end()) << *line;
      EXPECT_EQ(m[3].str(), label->chinese) << *line;
      EXPECT_EQ(m[4].str(), label->english) << *line;
    }
    std::vector<std::string> goldenTyped;
    for (const auto& box : golden.boxes) goldenTyped.push_back(box.typed);
    EXPECT_EQ(typed, goldenTyped);
    const std::string scoring = std::to_string(level->pointsPerRight) + " points for each right answer; " +
                                (level->passMark ? "pass mark " + std::to_string(*level->passMark) : "no pass mark") +
                                ".\n";
    EXPECT_TRUE(english.ends_with(scoring)) << english;
  }
}

TEST(ChartProgram, ListNamesEveryScreenInTheGamesOrderWithItsTitles) {
  const PlainRun run = runChart({"--chart=list"});
  expectSuccess(run);
  const std::vector<std::string> keys = {
      "preface",        "hong-kong-1989", "hong-kong-1991", "foreign-interlude", "united-states",
      "united-kingdom", "china",          "france",         "interlude-1997",    "proposal-89",
      "proposal-190",   "mainstream-title", "mainstream-table", "conclusion"};
  const auto lines = linesOf(run.out);
  ASSERT_EQ(lines.size(), keys.size()) << run.out;
  // The English titles in one column, as a terminal shows the Chinese before them.
  std::set<int> englishColumns;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto* level = content::findLevel(keys[i]);
    const std::string english(level ? level->chartTitleEnglish : english::findScreen(keys[i])->heading);
    const auto at = lines[i].rfind(english);
    ASSERT_NE(at, std::string::npos) << lines[i];
    englishColumns.insert(display::textColumns(std::string_view(lines[i]).substr(0, at), display::AmbiguousWidth::narrow));
  }
  EXPECT_EQ(englishColumns.size(), 1u) << run.out;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(lines[i].substr(0, lines[i].find(' ')), keys[i]);
    if (const auto* level = content::findLevel(keys[i])) {
      // Its Chinese, padded to the column's width, then its English.
      const auto chinese = lines[i].find(std::string(level->chartTitle) + "  ");
      EXPECT_NE(chinese, std::string::npos) << lines[i];
      EXPECT_TRUE(lines[i].ends_with("  " + std::string(level->chartTitleEnglish))) << lines[i];
      EXPECT_EQ(lines[i].find_first_not_of(' ', chinese + level->chartTitle.size()), lines[i].size() - level->chartTitleEnglish.size())
          << lines[i];
    } else {
      EXPECT_NE(lines[i].find(std::string(english::findScreen(keys[i])->heading)), std::string::npos) << lines[i];
    }
  }
}

// A screen with no question form prints as it is, saying so on stderr.
TEST(ChartProgram, QuestionsOfAScreenWithOneFormPrintItSayingSo) {
  for (const std::string key : {"preface", "mainstream-table", "conclusion"}) {
    const PlainRun plain = runChart({"--chart=" + key});
    const PlainRun asked = runChart({"--chart=" + key, "--questions"});
    ASSERT_EQ(WEXITSTATUS(asked.status), 0) << asked.err;
    EXPECT_EQ(asked.out, plain.out) << key;
    EXPECT_EQ(asked.err, "polity: '" + key + "' has no question form; printing it as it is\n");
  }
}

// The English after the 25 rows wraps to --width, else COLUMNS, else 80; the rows stay 80.
TEST(ChartProgram, TheEnglishWrapsToWidthOrColumnsOr80) {
  struct Case {
    std::vector<std::string> arguments;
    const char* columns;
    int width;
  };
  for (const auto& c : {Case{{"--chart=united-kingdom"}, nullptr, 80}, Case{{"--chart=united-kingdom", "--width=30"}, "60", 30},
                        Case{{"--chart=preface"}, "40", 40}, Case{{"--chart=china", "--questions", "--width", "24"}, nullptr, 24}}) {
    SCOPED_TRACE(c.width);
    const PlainRun run = runChart(c.arguments, c.columns);
    expectSuccess(run);
    std::string english;
    const auto rows = linesOf(firstLines(run.out, screenRows, &english));
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(screenRows));
    for (const auto& row : rows) EXPECT_EQ(display::textColumns(row, display::AmbiguousWidth::narrow), 80) << row;
    int widest = 0;
    for (const auto& line : linesOf(english)) {
      widest = std::max(widest, display::textColumns(line, display::AmbiguousWidth::narrow));
    }
    EXPECT_LE(widest, c.width) << english;
    EXPECT_GE(widest, c.width - 8) << english;
  }
}

// A terminal that draws the lines wide gets them so; a pipe always the narrow form.
TEST(ChartProgram, WideLinesOnlyOnATerminal) {
  const auto narrowRun = runChart({"--chart=france", "--ambiguous-width=wide"});
  expectSuccess(narrowRun);
  const auto golden = perfectGameScreens();
  const auto france = std::find_if(golden.begin(), golden.end(), [](const auto& s) { return s.first == "france"; });
  EXPECT_EQ(firstLines(narrowRun.out, screenRows), france->second.shown);

  PlainRun wide = runOnTerminal({"--chart=france", "--ambiguous-width=wide"}, 25, 100, {.unset = {"COLUMNS"}});
  std::erase(wide.out, '\r');
  expectSuccess(wide);
  const auto rows = linesOf(firstLines(wide.out, screenRows));
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(screenRows));
  bool drawnWide = false;
  for (const auto& row : rows) {
    EXPECT_EQ(display::textColumns(row, display::AmbiguousWidth::wide), 80) << row;
    drawnWide |= display::textColumns(row, display::AmbiguousWidth::narrow) < 80;
  }
  EXPECT_TRUE(drawnWide) << "no row of the chart draws a line";
  EXPECT_NE(firstLines(wide.out, screenRows), france->second.shown);
}

TEST(ChartProgram, RefusalsAreUsageErrors) {
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  std::string known;
  for (const auto& [key, _] : perfectGameScreens()) known += "'" + key + "', ";
  std::string levels;
  for (const auto& level : content::LevelCatalogue) levels += (levels.empty() ? "'" : ", '") + std::string(level.key) + "'";
  const Case cases[] = {
      {{"--chart=hongkong"}, "polity: unknown chart 'hongkong'; known charts are " + known + "'list'\n"},
      {{"--chart="}, "polity: unknown chart ''; known charts are " + known + "'list'\n"},
      {{"--questions"}, "polity: --questions needs --chart\nTry 'polity --help' for more information.\n"},
      {{"--width=40"}, "polity: --width needs --glossary or --chart\nTry 'polity --help' for more information.\n"},
      {{"--chart"}, "polity: option '--chart' requires an argument\nTry 'polity --help' for more information.\n"},
      {{"--practice=preface"}, "polity: unknown level 'preface'; known levels are " + levels + "\n"},
      {{"--practice=uk"}, "polity: unknown level 'uk'; known levels are " + levels + "\n"},
      {{"--practice=china", "--questions"}, "polity: --questions needs --chart\nTry 'polity --help' for more information.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    const PlainRun run = runChart(c.arguments);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
}

TEST(ChartProgram, AFailedWriteIsAMessageAndStatusOne) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  const PlainRun run = runWithoutTerminal({"--chart=china"}, false, "/dev/full");
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 1);
  EXPECT_TRUE(run.err.starts_with("polity: cannot write the chart")) << run.err;
}

}  // namespace
}  // namespace polity::testing
