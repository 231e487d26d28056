// SPDX-License-Identifier: MIT
// The English of the narratives, the chart texts and the mainstream table, each beside the
// Chinese it translates, quoted from the screen's lines as the screen shows them (FA 42 as
// 金); a '\n' separates the pieces of one text that the screen breaks over several places.
// A level's title, candidates and score line, the marks and the report's label carry their
// English where they are defined (levels.cpp, texts.h); the table takes it from there.
// Names are the official English of the time.
//
// In this file, in order:
//   the screens' texts in the order the game shows them: each narrative's, each level's
//     chart texts, the mainstream title and table, the conclusion, the marks, the report;
//   `written`: every screen's key, kind and texts, in that order;
//   `made()`: the table, each level's entry completed from its catalogue entry, once;
//   sameText and distinctTexts; screens() and findScreen().
#include "content/english.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "content/levels.h"
#include "content/screen_keys.h"
#include "content/shared_names.h"
#include "content/texts.h"

namespace polity::english {

namespace {

using namespace content::names;

constexpr Rendering prefaceTexts[] = {
    {"前 言", "Preface"},
    {"為 了 配 合 97 年 後 『 一 國 兩 制 』, 本 港 由 現 在 至 97 年 間 的\n"
     "過 度 期 內 , 政 制 將 面 臨 不 少 的 改 變 . 作 為 市 民 的 一 份 子\n"
     ", 你 對 本 港 現 行 的 政 制 有 多 少 認 識 ?",
     "In step with \"one country, two systems\" after 1997, Hong Kong's political system will "
     "undergo many changes in the transition period from now to 1997. As a citizen, how much "
     "do you know of Hong Kong's present political system?"},
    {"你 知 道 怎 樣 擬 定 一 個 民 主 自 由 的 政 制 ?",
     "Do you know how to draw up a democratic and free political system?"},
    {"你 認 識 世 界 上 一 些 主 要 國 家 的 政 制 嗎 ?",
     "Do you know the political systems of some of the world's major countries?"},
    {"本 遊 戲 可 協 助 你 達 至 上 述 的 目 的 , 你 願 意 接 受 挑 戰 嗎 ?",
     "This game can help you reach these aims. Will you take up the challenge?"},
    {"『 v e z u 』與 『 v i r i 』編 委 會", "The editorial board of \"vezu\" and \"viri\""},
};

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

constexpr Rendering foreignInterludeTexts[] = {
    {"外 國 政 制", "Foreign political systems"},
    {"恭 喜 你 跨 越 本 港 的 政 制 問 題 , 但 你 面 臨 更 大 的 挑 戰\n"
     "----- 併 合 世 界 上 主 要 國 家 的 政 制 . 願 你 從 中 明 白 民 主 的\n"
     "政 制 模 式 .",
     "Congratulations on getting past the questions on Hong Kong's political system. A "
     "greater challenge lies ahead: putting together the political systems of the world's "
     "major countries. May it help you understand the democratic model of government."},
    {"祝 你 好 運 !", goodLuck},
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

constexpr Rendering interlude1997Texts[] = {
    {"97 政 制 方 案", "Proposals for the political system after 1997"},
    {"恭 喜 你 進 八 97 政 制 方 案 此 部 份 中 !",
     "Congratulations on reaching the part on the proposals for the political system after "
     "1997!"},
    {"97 年 後 ,  本 港 將 以 基 本 法 作 為 法 治 之 基 礎 , 並 以 港 人 治\n"
     "港 的 政 制 作 依 歸 .  現 時 本 港 人 仕 對 未 來 政 制 有 三 個 主 要\n"
     "的 方 案 ,  你 知 道 是 怎 樣 的 嗎 ?",
     "After 1997 the Basic Law will be the foundation of Hong Kong's rule of law, and its "
     "political system will rest on \"Hong Kong people ruling Hong Kong\". People in Hong "
     "Kong now hold three main proposals for the future political system; do you know what "
     "they are?"},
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

constexpr Rendering mainstreamTitleTexts[] = {
    {"89年經修政後經草委全體大會通過之主流政制方案",
     "The mainstream proposal for the political system, adopted in 1989 by the plenary "
     "session of the Basic Law Drafting Committee after amendment"},
};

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

constexpr Rendering conclusionTexts[] = {
    {"結 語", "Conclusion"},
    {"恭 喜 你 順 利 完 成 所 有 難 關 , 請 把 你 的 時 間 與 大 會 的 標\n"
     "準 比 較 . 如 符 合 標 準 , 你 將 有 神 秘 禮 品 一 份 !",
     "Congratulations on clearing every stage. Compare your time with the organisers' "
     "standard: if you meet it, a mystery gift is yours!"},
    {"祝 你 好 運 !", goodLuck},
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
// catalogue entry's, around the chart texts written here.
struct Written {
  std::string_view key;
  ScreenKind kind;
  std::string_view heading;  // a narrative's is its title: its first text's English
  std::span<const Rendering> texts;
  std::size_t scrolledAway = 0;
};

// The mainstream table, whose title is the screen before it, has a name of its own. The
// table's first two rows (the notes column's heading among them) scroll off the top as
// its last rows are written.
constexpr auto written = std::to_array<Written>({
    {keys::preface, narrative, {}, prefaceTexts},
    {keys::hongKong1989, level, {}, hongKong1989ChartTexts},
    {keys::hongKong1991, level, {}, hongKong1991ChartTexts},
    {keys::foreignInterlude, narrative, {}, foreignInterludeTexts},
    {keys::unitedStates, level, {}, unitedStatesChartTexts},
    {keys::unitedKingdom, level, {}, unitedKingdomChartTexts},
    {keys::china, level, {}, chinaChartTexts},
    {keys::france, level, {}, franceChartTexts},
    {keys::interlude1997, narrative, {}, interlude1997Texts},
    {keys::proposal89, level, {}, proposal89ChartTexts},
    {keys::proposal190, level, {}, proposal190ChartTexts},
    {keys::mainstreamTitle, narrative, {}, mainstreamTitleTexts},
    {keys::mainstreamTable, labels, "The mainstream proposal", mainstreamTableTexts, 1},
    {keys::conclusion, narrative, {}, conclusionTexts},
    {keys::marks, labels, "Marks written while a chart is answered", marksTexts},
    {keys::report, labels, "Final report", reportTexts},
});

// Every screen with its level's parts in place, made once.
struct Table {
  std::vector<std::vector<Rendering>> levelTexts;
  std::vector<std::vector<Candidate>> levelCandidates;
  std::vector<ScreenEnglish> screens;
};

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
  for (const auto& screen : written) {
    if (screen.kind == level) {
      table.screens.push_back(levelScreen(screen, table));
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

bool sameText(const Rendering& a, const Rendering& b) {
  if (a.english != b.english) return false;
  const auto spaced = [](char c) { return c == ' ' || c == '\n'; };
  auto i = a.chinese.begin();
  auto j = b.chinese.begin();
  for (;;) {
    while (i != a.chinese.end() && spaced(*i)) ++i;
    while (j != b.chinese.end() && spaced(*j)) ++j;
    if (i == a.chinese.end() || j == b.chinese.end()) return i == a.chinese.end() && j == b.chinese.end();
    if (*i++ != *j++) return false;
  }
}

std::vector<Rendering> distinctTexts(std::span<const Rendering> texts) {
  std::vector<Rendering> out;
  for (const auto& text : texts) {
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
