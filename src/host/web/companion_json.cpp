// SPDX-License-Identifier: MIT
#include "host/web/companion_json.h"

#include <cstdio>
#include <string_view>

#include "content/english.h"
#include "content/texts.h"
#include "host/web/json_string.h"

namespace polity::web {

namespace {

using Part = game::ContentShown::Part;

void appendString(std::string& out, std::string_view s) { appendJsonString(out, s); }

// Leaves a comma behind the value, so another member has to follow. companionJson can use it
// freely because its object closes with the two arrays, which are written without it.
void appendField(std::string& out, std::string_view name, std::string_view value) {
  appendString(out, name);
  out += ':';
  appendString(out, value);
  out += ',';
}

// The last member is written by hand rather than through appendField, whose trailing comma before
// the brace would make the JSON invalid.
void appendRendering(std::string& out, const english::Rendering& r) {
  out += '{';
  appendField(out, "zh", r.chinese);
  appendString(out, "en");
  out += ':';
  appendString(out, r.english);
  out += '}';
}

std::string_view kindName(english::ScreenKind kind) {
  switch (kind) {
    case english::ScreenKind::narrative: return "narrative";
    case english::ScreenKind::level: return "level";
    case english::ScreenKind::labels: return "labels";
  }
  // Reached only by a value outside the enumerators; the page would then get an empty "kind".
  return "";
}

std::string_view partName(Part part) {
  switch (part) {
    case Part::screen: return "screen";
    case Part::questionChart: return "question";
    case Part::answered: return "answered";
    case Part::answerChart: return "answer";
    case Part::report: return "report";
  }
  return "";
}

// The mark the quiz writes, with its English.
english::Rendering mark(bool right) {
  const content::TranslatedText& written = right ? content::rightMark : content::wrongMark;
  return {written.chinese, written.english};
}

}  // namespace

std::vector<english::Rendering> companionTexts(const game::ContentShown& content) {
  const english::ScreenEnglish* screen = english::findScreen(content.key);
  if (!screen) return {};
  return english::distinctTexts(screen->textsAtWait());
}

std::string companionJson(const game::ContentShown& content) {
  const english::ScreenEnglish* screen = english::findScreen(content.key);
  // An empty string, not "{}", stands for no screen: WebHost::contentShown tests for it and leaves
  // the page uncalled.
  if (!screen) return {};
  std::string out = "{";
  appendField(out, "key", screen->key);
  appendField(out, "kind", kindName(screen->kind));
  appendField(out, "heading", screen->heading);
  appendField(out, "part", partName(content.part));
  if (content.part == Part::answered || content.part == Part::report) {
    char score[32];
    // Fifteen significant digits drop needless zeros: 10.0 is written as 10 and 2.5 as 2.5. The
    // longest form, such as -1.23456789012345e-300, takes 22 characters, so the buffer holds it.
    std::snprintf(score, sizeof score, "%.15g", content.score);
    out += "\"score\":";
    out += score;
    out += ',';
  }
  if (content.part == Part::answered) {
    // The page styles the result by this, not by the mark's text.
    out += content.right ? "\"right\":true," : "\"right\":false,";
    out += "\"mark\":";
    appendRendering(out, mark(content.right));
    out += ',';
  }
  out += "\"texts\":[";
  const auto texts = companionTexts(content);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The comma goes before each element but the first, so an empty list gives [] and no comma is
    // left at the end.
    if (i > 0) out += ',';
    appendRendering(out, texts[i]);
  }
  out += "],\"candidates\":[";
  for (std::size_t i = 0; i < screen->candidates.size(); ++i) {
    if (i > 0) out += ',';
    out += "{\"slot\":" + std::to_string(screen->candidates[i].slot) + ",\"label\":";
    appendRendering(out, screen->candidates[i].label);
    out += '}';
  }
  out += "]}";
  return out;
}

// The returning form of appendString, for callers such as practiceJson that build their JSON by
// joining strings.
std::string jsonString(std::string_view text) {
  std::string out;
  appendString(out, text);
  return out;
}

}  // namespace polity::web
