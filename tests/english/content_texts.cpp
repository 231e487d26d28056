// SPDX-License-Identifier: MIT
#include "english/content_texts.h"

#include <algorithm>
#include <cstdint>

#include "big5/big5_bytes.h"
#include "content/levels.h"
#include "content/screen_keys.h"
#include "content/screen_texts.h"
#include "content/texts.h"
#include "display/display.h"
#include "support/utf8_strings.h"

namespace polity::english::testing {

std::string asShown(std::string_view big5) {
  std::string out;
  for (std::size_t i = 0; i < big5.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(big5[i]);
    // The last byte gets 0 as its neighbour. That lies outside both trail ranges, so a lead byte
    // at the end is shown as a single byte and nothing is read past the text.
    const auto next = i + 1 < big5.size() ? static_cast<std::uint8_t>(big5[i + 1]) : 0;
    if (big5::isLeadByte(byte) && big5::isTrailByte(next)) {
      display::appendUtf8(out, display::pairGlyph(byte, next));
      // The trail byte is already used; without this step it would be read again as a single byte
      // or as the lead of a new pair.
      ++i;
    } else {
      display::appendUtf8(out, display::singleByteGlyph(byte));
    }
  }
  return out;
}

namespace {

void addLines(std::vector<std::string>& out, std::span<const content::TextLine> lines) {
  for (const auto& line : lines) out.push_back(asShown(line.text));
}

ScreenContent narrative(std::string_view key, std::span<const content::TextLine> lines) {
  ScreenContent screen{std::string(key), {}};
  addLines(screen.texts, lines);
  return screen;
}

ScreenContent narrative(const content::NarrativeScreen& shown) { return narrative(shown.key, shown.lines); }

// The title comes first, then the question chart, the answer chart, the candidates and the score
// line. The title is copied as it stands, because passing it through asShown would read its UTF-8
// bytes as Big5.
ScreenContent level(const content::LevelSpec& levelSpec) {
  ScreenContent screen{std::string(levelSpec.key), {std::string(levelSpec.chartTitle)}};  // UTF-8 already
  addLines(screen.texts, levelSpec.questionChart.lines);
  addLines(screen.texts, levelSpec.answerChart.lines);
  for (const auto& label : levelSpec.candidateLabels) screen.texts.push_back(asShown(label.text));
  screen.texts.push_back(asShown(levelSpec.scoreSuffix.text));
  return screen;
}

ScreenContent level(std::string_view key) {
  const content::LevelSpec* levelSpec = content::findLevel(key);
  if (!levelSpec) return {std::string(key), {}};  // no texts: every check of the screen fails by its key
  return level(*levelSpec);
}

}  // namespace

// The order is part of the result: the table's test compares screens() with this list index by
// index. The marks and the report have no lines of their own and are built from single texts.
std::vector<ScreenContent> contentScreens() {
  return {
      narrative(content::preface),
      level(content::keys::hongKong1989),
      level(content::keys::hongKong1991),
      narrative(content::foreignInterlude),
      level(content::keys::unitedStates),
      level(content::keys::unitedKingdom),
      level(content::keys::china),
      level(content::keys::france),
      narrative(content::interlude1997),
      level(content::keys::proposal89),
      level(content::keys::proposal190),
      narrative(content::mainstreamTitle),
      narrative(content::mainstreamTable.key, content::mainstreamTable.lines),
      narrative(content::conclusion),
      {std::string(content::keys::marks), {asShown(content::rightMark.text), asShown(content::wrongMark.text)}},
      {std::string(content::keys::report), {asShown(content::totalScoreLabel.text)}},
  };
}

// Box drawing, arrows and the other chart strokes all lie below U+3000; CJK punctuation,
// ideographs, full-width forms and the private-use pair lie above.
bool isChinese(char32_t c) { return c >= 0x3000; }

// There is one piece more than there are newlines, so an empty text gives one empty piece, and a
// newline at the end gives an empty last one. The pieces are views into `text`, which must outlive
// them.
std::vector<std::string_view> pieces(std::string_view text) {
  std::vector<std::string_view> out;
  for (std::size_t from = 0;;) {
    const auto end = text.find('\n', from);
    out.push_back(text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
    if (end == std::string_view::npos) return out;
    from = end + 1;
  }
}

std::u32string compact(std::string_view utf8) {
  std::u32string out = test_utf8::decodeUtf8(utf8);
  // Only the ASCII space goes; the ideographic space U+3000 stays and counts as a character.
  std::erase(out, U' ');
  return out;
}

std::vector<Uncovered> uncoveredCharacters(const std::vector<std::string>& texts,
                                           const std::vector<std::string_view>& pieces) {
  std::vector<std::u32string> compactPieces;
  for (auto piece : pieces) compactPieces.push_back(compact(piece));
  std::vector<Uncovered> out;
  for (const auto& text : texts) {
    const std::u32string line = compact(text);
    std::vector<bool> covered(line.size(), false);
    for (const auto& piece : compactPieces) {
      // An empty piece covers nothing, but find would report it at every position, so it is
      // skipped.
      if (piece.empty()) continue;
      // The search goes on one character after each match, not after its end, so overlapping
      // matches are marked too. Each text is searched by itself: a piece never covers characters
      // across two lines.
      for (auto at = line.find(piece); at != std::u32string::npos; at = line.find(piece, at + 1)) {
        std::fill_n(covered.begin() + static_cast<std::ptrdiff_t>(at), piece.size(), true);
      }
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (isChinese(line[i]) && !covered[i]) out.push_back({text, line[i]});
    }
  }
  return out;
}

bool occursIn(std::string_view piece, const std::vector<std::string>& texts) {
  const std::u32string wanted = compact(piece);
  // An empty piece, or one of spaces only, counts as absent; otherwise find would report it in any
  // text.
  return !wanted.empty() && std::ranges::any_of(texts, [&](const std::string& text) {
    return compact(text).find(wanted) != std::u32string::npos;
  });
}

std::vector<std::u32string> chineseRuns(std::string_view line) {
  const std::u32string text = test_utf8::decodeUtf8(line);
  std::vector<std::u32string> runs;
  std::u32string run;
  // Ends the current run: its spaces go, it is kept only if a Chinese character is left, and it is
  // cleared either way, so two strokes in a row add nothing.
  auto close = [&] {
    std::erase(run, U' ');
    if (std::ranges::any_of(run, isChinese)) runs.push_back(run);
    run.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    const bool stroke = (c >= 0x2190 && c <= 0x21FF) || c == 0x2223 || (c >= 0x2500 && c <= 0x259F);
    // Only the first space of a gap has to match. 中 央   官 員 closes 中央 there; the other two spaces
    // join the next run and are erased when it closes, giving 官員. Fewer than three characters at
    // the end never match.
    const bool wideGap = c == U' ' && text.compare(i, 3, U"   ") == 0;
    if (stroke || wideGap) {
      close();
    } else {
      run.push_back(c);
    }
  }
  // The last run has no stroke or gap after it, so it is closed here.
  close();
  return runs;
}

}  // namespace polity::english::testing
