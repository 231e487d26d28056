// SPDX-License-Identifier: MIT
#include "glossary/glossary_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/english.h"
#include "display/display.h"
#include "english/content_texts.h"

namespace polity::glossary {
namespace {

using english::testing::chineseRuns;
using english::testing::compact;
using english::testing::contentScreens;

// Splits at line ends and keeps empty lines. Text after the last line end is not returned, so the
// check on `from` is what reports it.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (auto end = text.find('\n'); end != std::string::npos; end = text.find('\n', from)) {
    out.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  EXPECT_EQ(from, text.size()) << "the text ends with a line end";
  return out;
}

// Characters whose width depends on the terminal count as one column here. The width checks below
// all rest on this measure.
int columns(const std::string& line) { return display::textColumns(line, display::AmbiguousWidth::narrow); }

std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::string word;
  // The added space closes the last word. Runs of spaces and line ends give no empty words, so
  // texts that differ only in indentation or line breaks give the same list.
  for (char c : text + ' ') {
    if (c == ' ' || c == '\n') {
      if (!word.empty()) out.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return out;
}

TEST(Glossary, HoldsEveryContentTextAndEveryEnglish) {
  // Width 0 asks for the text unwrapped, which the other tests use as their reference.
  const std::string text = glossaryText(0);
  const std::u32string shown = compact(text);
  for (const auto& screen : contentScreens()) {
    for (const auto& line : screen.texts) {
      for (const auto& run : chineseRuns(line)) {
        EXPECT_NE(shown.find(run), std::u32string::npos) << screen.key << ": a text of \"" << line << "\"";
      }
    }
  }
  for (const auto& screen : english::screens()) {
    EXPECT_NE(text.find("== " + std::string(screen.heading) + " =="), std::string::npos);
    auto holdsEnglish = [&](const english::Rendering& rendering) {
      // The space in front keeps the English from matching the tail of a longer word, and the line
      // end keeps it from matching the start of a longer line.
      std::string line(" ");
      line.append(rendering.english).push_back('\n');
      EXPECT_NE(text.find(line), std::string::npos)
          << screen.key << ": " << rendering.english;
    };
    for (const auto& rendering : screen.texts) holdsEnglish(rendering);
    for (const auto& candidate : screen.candidates) holdsEnglish(candidate.label);
  }
}

TEST(Glossary, CandidatesStandUnderTheirNumbersWithTheirEnglishBelow) {
  const std::string text = glossaryText(0);
  EXPECT_NE(text.find("  Candidates:\n    1. 14 名 民 選\n        14 elected members\n"), std::string::npos);
  EXPECT_NE(text.find("    8. 人 大 常 委 會\n        Standing Committee of the National People's Congress\n"),
            std::string::npos);
  // a name the chart breaks over two lines of its box, and a word written downwards
  EXPECT_NE(text.find("    最 高 人 / 民 法 院\n        Supreme People's Court\n"), std::string::npos);
  EXPECT_NE(text.find("    直選產生\n        directly elected\n"), std::string::npos);
}

TEST(Glossary, WrapsToTheWidthGivenAndLosesNothing) {
  const std::string whole = glossaryText(0);
  std::u32string wholeText = compact(whole);
  // Wrapping adds line ends, so they are taken out of both texts before the comparison. A
  // character lost, doubled or moved still shows.
  std::erase(wholeText, U'\n');
  // 10: the narrowest --width takes, where an indented entry leaves the fewest columns.
  for (int width : {10, 12, 40, 80}) {
    const std::string wrapped = glossaryText(width);
    for (const auto& line : lines(wrapped)) EXPECT_LE(columns(line), width) << width << ": " << line;
    std::u32string wrappedText = compact(wrapped);
    std::erase(wrappedText, U'\n');
    EXPECT_EQ(wrappedText, wholeText) << width;
  }
  // Where every word fits, lines break only between words.
  EXPECT_EQ(words(glossaryText(80)), words(whole));
  // The first line is 36 columns wide and the next word, 8 with its quote mark, would bring it to
  // 45. Continuation lines go two columns further in; the second one here is exactly 40 wide and
  // stays whole.
  EXPECT_NE(glossaryText(40).find("      In step with \"one country, two\n"
                                  "        systems\" after 1997, Hong Kong's\n"
                                  "        political system will undergo\n"),
            std::string::npos);
}

TEST(Glossary, AWordWiderThanTheLineIsSplitBetweenCharacters) {
  const auto wrapped = lines(glossaryText(40));
  const auto title = std::find_if(wrapped.begin(), wrapped.end(), [](const std::string& l) { return l.starts_with("  89年經修政後"); });
  ASSERT_NE(title, wrapped.end());
  // A Chinese character needs two columns, so one column may be left over at the end of a full
  // line: 39 is as good as 40.
  EXPECT_GE(columns(*title), 39);
  // The continuation must be indented by exactly four columns, two more than the line it
  // continues.
  EXPECT_TRUE(title[1].starts_with("    ") && !title[1].starts_with("     ")) << title[1];
}

// A line with nothing but spaces has no first character to find; the minimum then gives its full
// length, and 0 for an empty line.
std::size_t indentOf(const std::string& line) { return std::min(line.find_first_not_of(' '), line.size()); }

std::string trimmed(const std::string& line) {
  // For a line of spaces alone, start is the line's size, and substr from there gives an empty
  // string whatever the count.
  const std::size_t start = indentOf(line);
  return line.substr(start, line.find_last_not_of(' ') + 1 - start);
}

// An entry is a text and the English under it, four columns further in. The same word in
// two places of one chart is listed once for that screen.
TEST(Glossary, NoEntryTwiceWithinAScreensSection) {
  const auto all = lines(glossaryText(0));
  std::string heading;
  std::vector<std::pair<std::string, std::string>> seen;
  int entries = 0;
  // Comparing i + 1 with the size keeps the look at the next line in range and also holds for an
  // empty list, where size - 1 would wrap round.
  for (std::size_t i = 0; i + 1 < all.size(); ++i) {
    if (all[i].starts_with("== ")) {
      heading = all[i];
      seen.clear();
      continue;
    }
    // Indentation alone tells an entry. "Candidates:" is followed by a line only two columns
    // further in and is passed over. A candidate's text includes its number, so one label under
    // two numbers makes two different entries.
    if (all[i].empty() || indentOf(all[i + 1]) != indentOf(all[i]) + 4) continue;
    const std::pair entry(all[i], all[i + 1]);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), entry), 0) << heading << ": " << entry.first << " / " << entry.second;
    seen.push_back(entry);
    ++entries;
  }
  // Without a minimum, a change of layout that hid the entries from the loop would let the test
  // pass with nothing compared.
  EXPECT_GT(entries, 100);
}

// Wrapped to exactly a line's width, the line stays whole: only what would pass the last
// column moves on.
TEST(Glossary, ALineExactlyAsWideAsTheTerminalStaysOneLine) {
  std::vector<std::pair<int, std::string>> exact;
  for (const auto& line : lines(glossaryText(0))) {
    const int width = columns(line);
    if (width >= 20 && width <= 120) exact.emplace_back(width, line);
  }
  // Sorting brings equal widths together, so the glossary is wrapped once for each width and not
  // once for each line. The starting value 0 matches no width, as the smallest kept is 20.
  std::sort(exact.begin(), exact.end());
  ASSERT_GT(exact.size(), 50u);
  std::vector<std::string> wrapped;
  int wrappedAt = 0;
  for (const auto& [width, line] : exact) {
    if (width != wrappedAt) {
      wrapped = lines(glossaryText(width));
      for (auto& l : wrapped) l = trimmed(l);
      wrappedAt = width;
    }
    // Both sides are trimmed, so the test asks whether the words stayed on one line and not how
    // far that line is indented.
    EXPECT_NE(std::find(wrapped.begin(), wrapped.end(), trimmed(line)), wrapped.end()) << width << ": " << line;
  }
}

}  // namespace
}  // namespace polity::glossary
