// SPDX-License-Identifier: MIT
#include "host/web/practice_json.h"

#include "content/levels.h"
#include "host/web/companion_json.h"

namespace polity::web {

namespace {

// A level without a pass mark gets a bare null, not a quoted one, so the page can tell it from a
// number.
std::string resultJson(const study::PracticeResult& result) {
  return "{\"score\":" + std::to_string(result.score) + ",\"outOf\":" + std::to_string(result.outOf) +
         ",\"passMark\":" + (result.passMark ? std::to_string(*result.passMark) : std::string("null")) +
         ",\"passed\":" + (result.passed() ? "true" : "false") + "}";
}

// {"zh", "en"}: the level's title, as the study view names it.
std::string titleJson(const content::LevelSpec& level) {
  return "{\"zh\":" + jsonString(level.chartTitle) + ",\"en\":" + jsonString(level.chartTitleEnglish) + "}";
}

// Gives null for a key with no level, which is how "nextTitle" becomes null when levelAfter
// returns an empty key.
std::string titleOf(std::string_view key) {
  const auto* level = content::findLevel(key);
  return level ? titleJson(*level) : std::string("null");
}

}  // namespace

std::string practiceJson(std::string_view key, const std::optional<study::PracticeResult>& result) {
  std::string out = "{\"key\":" + jsonString(key);
  // Returns before levelAfter and titleOf are reached; `result` is ignored on this path.
  if (!study::isLevel(key)) {
    out += ",\"unknown\":true,\"levels\":[";
    for (const auto& known : content::LevelCatalogue) {
      // Finds the first element by its address, which works only while `known` is a reference into
      // the catalogue. A copy would have another address and put a comma before the first level
      // too.
      if (&known != content::LevelCatalogue.data()) out += ',';
      out += "{\"key\":" + jsonString(known.key) + ",\"title\":" + titleJson(known) + "}";
    }
    return out + "]}";
  }
  const auto next = study::levelAfter(key);
  out += ",\"title\":" + titleOf(key);
  out += ",\"next\":" + jsonString(next) + ",\"nextTitle\":" + titleOf(next);
  out += ",\"result\":" + (result ? resultJson(*result) : std::string("null"));
  return out + "}";
}

}  // namespace polity::web
