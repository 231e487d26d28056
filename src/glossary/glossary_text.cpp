// SPDX-License-Identifier: MIT
#include "glossary/glossary_text.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "content/english.h"
#include "glossary/wrapper.h"
#include "utf8/utf8.h"

namespace polity::glossary {

namespace {

using english::Rendering;
using english::ScreenEnglish;
using english::ScreenKind;

using utf8::nextCharacter;

std::vector<std::string_view> piecesOf(std::string_view chinese) {
  std::vector<std::string_view> pieces;
  for (std::size_t from = 0;;) {
    const auto end = chinese.find('\n', from);
    pieces.push_back(chinese.substr(from, end == std::string_view::npos ? end : end - from));
    if (end == std::string_view::npos) return pieces;
    from = end + 1;
  }
}

// A text broken over places, on one line: a word written downwards (one character per
// place) is joined up, the lines of a box are separated by " / ".
std::string oneLine(std::string_view chinese) {
  const auto pieces = piecesOf(chinese);
  const bool downwards = pieces.size() > 1 && std::all_of(pieces.begin(), pieces.end(), [](std::string_view piece) {
    if (piece.empty()) return false;
    std::size_t at = 0;
    nextCharacter(piece, at);
    return at == piece.size();
  });
  std::string line;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0 && !downwards) line += " / ";
    line += pieces[i];
  }
  return line;
}

// An entry: a text and its English four columns further in.
void entry(Wrapper& out, int indent, const std::string& chinese, std::string_view english) {
  out.paragraph(indent, chinese);
  out.paragraph(indent + 4, english);
}

void narrative(Wrapper& out, const ScreenEnglish& screen) {
  for (const auto& text : screen.texts) {
    for (auto piece : piecesOf(text.chinese)) out.paragraph(2, piece);
    out.paragraph(6, text.english);
  }
}

// A chart's texts and a table's each once, as the page's companion lists them: the same
// word in two places of a chart is one entry.
void level(Wrapper& out, const ScreenEnglish& screen) {
  const auto texts = english::distinctTexts(screen.texts);
  out.paragraph(2, "Title:");
  entry(out, 4, oneLine(texts.front().chinese), texts.front().english);
  out.paragraph(2, "On the charts:");
  for (std::size_t i = 1; i < texts.size(); ++i) entry(out, 4, oneLine(texts[i].chinese), texts[i].english);
  out.paragraph(2, "Candidates:");
  for (const auto& candidate : screen.candidates) {
    entry(out, 4, std::to_string(candidate.slot) + ". " + oneLine(candidate.label.chinese), candidate.label.english);
  }
}

void labels(Wrapper& out, const ScreenEnglish& screen) {
  for (const auto& text : english::distinctTexts(screen.texts)) entry(out, 2, oneLine(text.chinese), text.english);
}

}  // namespace

std::string glossaryText(int columns) {
  std::string text;
  Wrapper out(text, columns);
  out.paragraph(0, "polity: the English of every Chinese text the game shows, screen by screen.");
  for (const auto& screen : english::screens()) {
    out.blank();
    out.paragraph(0, "== " + std::string(screen.heading) + " ==");
    switch (screen.kind) {
      case ScreenKind::narrative:
        narrative(out, screen);
        break;
      case ScreenKind::level:
        level(out, screen);
        break;
      case ScreenKind::labels:
        labels(out, screen);
        break;
    }
  }
  return text;
}

}  // namespace polity::glossary
