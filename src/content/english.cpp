// SPDX-License-Identifier: MIT
// The English of the chart texts and the mainstream table, each beside the Chinese it
// translates, quoted from the screen's lines as the screen shows them (FA 42 as 金); a '\n'
// separates the pieces of one text that the screen breaks over several places. The other
// texts carry their English where they are defined: a level's title, candidates and score
// line in levels.cpp, the narratives' in narratives.cpp, the marks and the report's label
// in texts.h; the table takes it from there. Names are the official English of the time.
//
// In this file, in order:
//   each level's chart texts, the mainstream table's, the marks', the report's;
//   `written`: every screen's key, kind and texts, in the order the game shows them;
//   `made()`: the table, each level's entry completed from its catalogue entry and each
//     narrative's quoted from its lines, once;
//   sameText and distinctTexts; screens() and findScreen().
#include "content/english.h"

#include <algorithm>
#include <array>
#include <deque>
#include <stdexcept>
#include <string>

#include "content/levels.h"
#include "content/screen_keys.h"
#include "content/screen_texts.h"
#include "content/shared_names.h"
#include "content/texts.h"

namespace polity::english {

namespace {

using namespace content::names;


constexpr Rendering hongKong1989ChartTexts[] = {
    {"委 任", appoints},
    {"立 法 局 議 員", legislativeCouncilMembers},
    {"20 名 委 任", "20 appointed members"},
    {"行 政 局", executiveCouncil},
    {"最 高 法 院 法 官", hongKongSupremeCourtJudges},
    {"12 名 民 選", "12 elected members"},
    {"功 能 團 體", functionalConstituencies},
    {"全 港 市 民 直 選", "Direct election by all the people of Hong Kong"},
};

constexpr Rendering hongKong1991ChartTexts[] = {
    {"委 任", appoints},
    {"立 法 局 議 員", legislativeCouncilMembers},
    {"20 名 委 任", "20 appointed members"},
    {"10 民選", "10 elected members"},
    {"市 政 局", "Urban Council"},
    {"各 級 公 務 員", civilServantsOfAllGrades},
    {"各 級 法 院 法 官", judgesOfAllCourts},
    {"區 域 市 政 局", "Regional Council"},
    {"全港市民分區直選", "Direct elections in geographical constituencies, by all Hong Kong people"},
};


constexpr Rendering unitedStatesChartTexts[] = {
    {"國 會", "Congress"},
    {"委 員 會 制", "Committee system"},
    {"委 任", appoints},
    {"各 級 法 院 法 官", judgesOfAllCourts},
    {"全 國 人 民\n分 區 直 選\n(約 50 萬 人 1 席)",
     "Direct election by district, by all the people of the nation (about 1 seat per 500,000 people)"},
    {"全 國 人 民\n分 州 直 選\n(每 州 2 席)", "Direct election by state, by all the people of the nation (2 seats per state)"},
    {"全 國 人 民 分 州 直 選", "Direct election by state, by all the people of the nation"},
};

constexpr Rendering unitedKingdomChartTexts[] = {
    {"下 議 院", "House of Commons"},
    {"各 級 法 院 法 官", judgesOfAllCourts},
    {"各 政 府 部 門 首 長", "Heads of government departments"},
    {"全 國 人 民 分 區 直 選", "Direct election by constituency, by all the people of the nation"},
};

constexpr Rendering chinaChartTexts[] = {
    {"全 國 人 民 代 表 大 會", "National People's Congress"},
    {"最 高 檢 察 院", "Supreme People's Procuratorate"},
    {"最 高 人\n民 法 院", "Supreme People's Court"},
    {"地 方 人 大", "Local people's congresses"},
};

constexpr Rendering franceChartTexts[] = {
    {"監\n察", "oversees"},
    {"任\n免", "appoints and dismisses"},
    {"國 會", "Parliament"},
    {"總 理 及 內 閣 成 員", "Prime Minister and members of the Government"},
    {"最 高 司 法 會 議", "High Council of the Judiciary"},
    {"直\n選\n產\n生", "directly elected"},
    {"各 級 地 方 議 會", "Local councils at all levels"},
    {"選 民", "Voters"},
};


constexpr Rendering proposal89ChartTexts[] = {
    {"中央", centralAuthorities},
    {"任\n命", appoints},
    {"委\n任", appoints},
    {"立 法 會\n議  ( 議\n員 )", "Legislative Council (members)"},
    {"提 名", nominates},
    {"委任", appoints},
    {"各主要官員", principalOfficials},
    {"最高法院法官", hongKongSupremeCourtJudges},
    {"功能團體", functionalConstituencies},
    {"立法會議成員", legislativeCouncilMembers},
    {"區域組織代表", "Representatives of district organisations"},
    {"600 人 大 選 舉 團", "600-member Grand Electoral College"},
    {"各 級 法 院 法 官", judgesOfAllCourts},
    {"全 港 市 民 一 人一 票 直 選", "Direct election, one person one vote, by all the people of Hong Kong"},
};

constexpr Rendering proposal190ChartTexts[] = {
    {"任 命", appoints},
    {"行 政 首 長", chiefExecutive},
    {"不少於50%", "Not less than 50%"},
    {"不多於50%", "Not more than 50%"},
    {"提\n名", nominates},
    {"最高法院法官", hongKongSupremeCourtJudges},
    {"軍隊", armedForces},
    {"全 港 市 民 一 人 一 票", "One person one vote, by all the people of Hong Kong"},
    {"各 級 法 院 法 官", judgesOfAllCourts},
};


// "Provided that" and the three numbered conditions after it form one sentence spread over four
// entries, hence the semicolons and the lower-case verbs. They have to stay together and in this
// order to make sense. The headings with a '\n' after nearly every character run down the side of
// the table.
constexpr Rendering mainstreamTableTexts[] = {
    {"* 註 釋", "* Notes"},
    {"立\n法\n會\n議\n的\n組\n成", "Composition of the Legislative Council"},
    {"(一).全民普選", "(1) Universal suffrage"},
    {"(二).工商金融界", "(2) Industrial, commercial and financial sectors"},
    {"(三).專業界", "(3) Professions"},
    {"(四).勞工,社會服\n務,宗教界等", "(4) Labour, social services, religious and other sectors"},
    {"總  人  數", "Total number"},
    {"全\n民\n普\n選", "Universal suffrage"},
    {"但  須", "Provided that"},
    {"1.立法會成員多數通\n過;", "1. a majority of the members of the Legislative Council approve;"},
    {"2.行政長官同意", "2. the Chief Executive consents;"},
    {"3.人大贊成", "3. the National People's Congress approves"},
    {"行\n政\n長\n官\n的\n產\n生\n方\n法", "Method of selecting the Chief Executive"},
    {"首任行政長官推\n選委員會組成 %",
     "Composition of the Selection Committee for the first Chief Executive, in %"},
    {"行政長官應否由普選\n產生?", "Should the Chief Executive be chosen by universal suffrage?"},
    {"* 需符合上述之條件,\n且交由全體選民在\n第三屆任內投票選\n出.",
     "* The conditions above must be met, and the question put to a vote of all voters "
     "during the third term."},
    {"1.工商,金融界", "1. Industrial, commercial and financial sectors"},
    {"2.專業界", "2. Professions"},
    {"3.勞工,基層,", "3. Labour, grass-roots,"},
    {"4.原政界人士,\n港區人大,\n政協代表",
     "4. Former political figures, Hong Kong deputies to the National People's Congress, "
     "members of the Chinese People's Political Consultative Conference"},
    {"* 立法議員,區域組織\n議員代原政界人仕.",
     "* Legislators and members of district organisations represent the \"former political "
     "figures\"."},
};


constexpr Rendering marksTexts[] = {
    {content::rightMark.chinese, content::rightMark.english},
    {content::wrongMark.chinese, content::wrongMark.english},
};

constexpr Rendering reportTexts[] = {
    {content::totalScoreLabel.chinese, content::totalScoreLabel.english},
};

using enum ScreenKind;
namespace keys = content::keys;

// A screen as written here. A level's heading, title, candidates and score line are its
// catalogue entry's, around the chart texts written here; a narrative's texts are its own.
struct Written {
  std::string_view key;
  ScreenKind kind;
  std::string_view heading;  // a narrative's is its title: its first text's English
  std::span<const Rendering> texts;
  std::size_t scrolledAway = 0;
  const content::NarrativeScreen* source = nullptr;  // a narrative: the screen whose texts these are
};

// The mainstream table, whose title is the screen before it, has a name of its own. The
// table's first two rows (the notes column's heading among them) scroll off the top as
// its last rows are written.
constexpr auto written = std::to_array<Written>({
    {keys::preface, narrative, {}, {}, 0, &content::preface},
    {keys::hongKong1989, level, {}, hongKong1989ChartTexts},
    {keys::hongKong1991, level, {}, hongKong1991ChartTexts},
    {keys::foreignInterlude, narrative, {}, {}, 0, &content::foreignInterlude},
    {keys::unitedStates, level, {}, unitedStatesChartTexts},
    {keys::unitedKingdom, level, {}, unitedKingdomChartTexts},
    {keys::china, level, {}, chinaChartTexts},
    {keys::france, level, {}, franceChartTexts},
    {keys::interlude1997, narrative, {}, {}, 0, &content::interlude1997},
    {keys::proposal89, level, {}, proposal89ChartTexts},
    {keys::proposal190, level, {}, proposal190ChartTexts},
    {keys::mainstreamTitle, narrative, {}, {}, 0, &content::mainstreamTitle},
    {keys::mainstreamTable, labels, "The mainstream proposal", mainstreamTableTexts, 1},
    {keys::conclusion, narrative, {}, {}, 0, &content::conclusion},
    {keys::marks, labels, "Marks written while a chart is answered", marksTexts},
    {keys::report, labels, "Final report", reportTexts},
});

// Every screen with its level's parts in place, made once.
struct Table {
  std::vector<std::vector<Rendering>> levelTexts;
  std::vector<std::vector<Candidate>> levelCandidates;
  std::vector<std::vector<Rendering>> narrativeTexts;
  std::deque<std::string> narrativeChinese;  // a deque: the texts' views stay where they point
  std::vector<ScreenEnglish> screens;
};

// A narrative's text as the companion quotes it: its lines without the spaces that place
// them on the screen, one piece a line.
std::string_view quoted(const content::NarrativeScreen& screen, const content::TranslatedRows& rows,
                        Table& table) {
  std::string& chinese = table.narrativeChinese.emplace_back();
  for (const auto& line : screen.lines) {
    if (line.row < rows.firstRow || line.row > rows.lastRow) continue;
    if (!chinese.empty()) chinese += '\n';
    const auto start = std::min(line.chinese.find_first_not_of(' '), line.chinese.size());
    chinese += line.chinese.substr(start);
  }
  return chinese;
}

ScreenEnglish narrativeScreen(const Written& screen, Table& table) {
  auto& texts = table.narrativeTexts.emplace_back();
  for (const auto& rows : screen.source->translations) {
    texts.push_back({quoted(*screen.source, rows, table), rows.english});
  }
  if (texts.empty()) throw std::logic_error("no English for " + std::string(screen.key));
  return {screen.key, narrative, texts.front().english, texts, {}, screen.scrolledAway};
}

ScreenEnglish levelScreen(const Written& screen, Table& table) {
  const content::LevelSpec* entry = content::findLevel(screen.key);
  if (!entry) throw std::logic_error("no level in the catalogue for " + std::string(screen.key));
  auto& texts = table.levelTexts.emplace_back();
  texts.push_back({entry->chartTitle, entry->chartTitleEnglish});
  texts.insert(texts.end(), screen.texts.begin(), screen.texts.end());
  texts.push_back({entry->scoreSuffix.chinese, entry->scoreSuffix.english});
  // The listed slots, 1 to candidatesListed: a label past them is never shown.
  auto& candidates = table.levelCandidates.emplace_back();
  for (const auto& label : entry->candidateLabels.first(static_cast<std::size_t>(entry->candidatesListed))) {
    candidates.push_back({label.slot, {label.chinese, label.english}});
  }
  return {screen.key, level, entry->englishName, texts, candidates, screen.scrolledAway};
}

Table made() {
  Table table;
  table.levelTexts.reserve(written.size());
  table.levelCandidates.reserve(written.size());
  table.narrativeTexts.reserve(written.size());
  for (const auto& screen : written) {
    if (screen.kind == level) {
      table.screens.push_back(levelScreen(screen, table));
    } else if (screen.source) {
      table.screens.push_back(narrativeScreen(screen, table));
    } else {
      const auto heading = screen.heading.empty() ? screen.texts.front().english : screen.heading;
      table.screens.push_back({screen.key, screen.kind, heading, screen.texts, {}, screen.scrolledAway});
    }
  }
  return table;
}

const Table& table() {
  static const Table made_ = made();
  return made_;
}

}  // namespace

// Two renderings are the same when their English is identical and their Chinese matches once
// spaces and '\n' are left out, so 委 任, 委任 and 委\n任 are equal if all mean "appoints". The English
// has to match too, because one Chinese name can stand for different things on different screens.
// No copies are made: both texts are walked in step.
bool sameText(const Rendering& a, const Rendering& b) {
  if (a.english != b.english) return false;
  // Comparing single bytes works for UTF-8 text, since the bytes of a space and of '\n' never
  // occur inside a multi-byte character. Other blanks, such as a tab or a full-width space, count
  // as text.
  const auto spaced = [](char c) { return c == ' ' || c == '\n'; };
  auto i = a.chinese.begin();
  auto j = b.chinese.begin();
  // Each turn either returns or moves both positions past one matching byte, so the loop ends by
  // the end of the shorter text at the latest.
  for (;;) {
    while (i != a.chinese.end() && spaced(*i)) ++i;
    while (j != b.chinese.end() && spaced(*j)) ++j;
    // The blanks are skipped before this test, so trailing ones cannot make equal texts differ. If
    // only one text has ended, the other still has characters and the result is false, as for 委
    // against 委 任. Two texts that are empty or all blanks count as equal.
    if (i == a.chinese.end() || j == b.chinese.end()) return i == a.chinese.end() && j == b.chinese.end();
    // Both positions are known to be before the end here, which makes the dereferences valid.
    // Neither step may move above the end test.
    if (*i++ != *j++) return false;
  }
}

// Keeps the first of each group of equal texts, in the order given, with that first one's spacing.
// Comparing with the kept texts alone is enough, because anything dropped equals one of them. The
// work grows with the square of the number of texts, which suits lists as short as these. An empty
// input gives an empty result.
std::vector<Rendering> distinctTexts(std::span<const Rendering> texts) {
  std::vector<Rendering> out;
  for (const auto& text : texts) {
    // none_of is true for an empty range, so the first text is kept without a special case.
    if (std::none_of(out.begin(), out.end(), [&](const Rendering& kept) { return sameText(kept, text); })) {
      out.push_back(text);
    }
  }
  return out;
}

std::span<const ScreenEnglish> screens() { return table().screens; }

const ScreenEnglish* findScreen(std::string_view key) {
  const auto all = screens();
  const auto it = std::find_if(all.begin(), all.end(), [key](const ScreenEnglish& screen) { return screen.key == key; });
  return it == all.end() ? nullptr : &*it;
}

}  // namespace polity::english
