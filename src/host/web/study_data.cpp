// SPDX-License-Identifier: MIT
// Every screen of the study catalogue written as JSON for web/make_site.mjs, which draws
// them into the study view's page as the grid draws the game's rows:
// {"screens": [{"key", "kind": "narrative"|"level"|"table", "title": {"zh", "en"},
//   "shown": [[words of row 1], ...], "questions": rows or null, "candidates": [{"number",
//   "zh", "en"}], "answers": [{"row", "column", "number", "zh", "en"}], "points",
//   "passMark" (or null), "texts": [{"zh", "en"}]}]}, the words as the page's host is
// given them (row_words.h). Run by node at build time.

#include <cstdio>
#include <string>

#include "host/web/json_string.h"
#include "host/web/row_words.h"
#include "study/catalogue.h"

namespace {

using polity::web::appendJsonString;

void appendTexts(std::string& out, std::string_view chinese, std::string_view english) {
  out += "\"zh\":";
  appendJsonString(out, chinese);
  out += ",\"en\":";
  appendJsonString(out, english);
}

const char* kindName(polity::study::Kind kind) {
  switch (kind) {
    case polity::study::Kind::level: return "level";
    case polity::study::Kind::table: return "table";
    case polity::study::Kind::narrative: break;
  }
  return "narrative";
}

void appendScreen(std::string& out, const polity::study::StudyScreen& s) {
  const bool level = s.kind == polity::study::Kind::level;
  out += "{\"key\":";
  appendJsonString(out, s.key);
  out += ",\"kind\":\"";
  out += kindName(s.kind);
  out += "\",\"title\":{";
  appendTexts(out, s.chineseTitle, s.englishTitle);
  out += "},\"shown\":";
  polity::web::appendRowsJson(out, s.shown);
  out += ",\"questions\":";
  if (level) polity::web::appendRowsJson(out, s.questions); else out += "null";
  out += ",\"candidates\":[";
  for (std::size_t i = 0; i < s.candidates.size(); ++i) {
    const auto& c = s.candidates[i];
    out += i > 0 ? ",{" : "{";
    out += "\"number\":" + std::to_string(c.number) + ',';
    appendTexts(out, c.chinese, c.english);
    out += '}';
  }
  out += "],\"answers\":[";
  for (std::size_t i = 0; i < s.answers.size(); ++i) {
    const auto& a = s.answers[i];
    out += i > 0 ? ",{" : "{";
    out += "\"row\":" + std::to_string(a.row) + ",\"column\":" + std::to_string(a.column) +
           ",\"number\":" + std::to_string(a.number) + ',';
    appendTexts(out, a.chinese, a.english);
    out += '}';
  }
  out += "],\"points\":" + std::to_string(s.pointsPerRight);
  out += ",\"passMark\":" + (s.passMark ? std::to_string(*s.passMark) : std::string("null"));
  out += ",\"texts\":[";
  for (std::size_t i = 0; i < s.english.size(); ++i) {
    out += i > 0 ? ",{" : "{";
    appendTexts(out, s.english[i].chinese, s.english[i].english);
    out += '}';
  }
  out += "]}";
}

}  // namespace

int main() {
  std::string out = "{\"screens\":[";
  bool first = true;
  for (const auto& screen : polity::study::catalogue()) {
    if (!first) out += ",\n";
    first = false;
    appendScreen(out, screen);
  }
  out += "]}\n";
  std::fputs(out.c_str(), stdout);
  return 0;
}
