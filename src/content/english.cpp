// SPDX-License-Identifier: MIT
// The English of every Chinese text on the game's screens. Chinese texts are written as
// the screen shows them (FA 42 as 金); a '\n' separates the pieces of one text that the
// screen breaks over several places. Names are the official English of the time.
#include "content/english.h"

#include <algorithm>
#include <array>

#include "content/screen_keys.h"

namespace polity::english {

namespace {

// Names that more than one chart uses, so that they read the same everywhere.
constexpr std::string_view appoints = "appoints";
constexpr std::string_view nominates = "nominates";
constexpr std::string_view theQueen = "The Queen";
constexpr std::string_view governor = "Governor";
constexpr std::string_view chiefSecretary = "Chief Secretary";
// Stands for two Chinese names: 行 政 局 in the 1989 and 1991 charts and 行政會議 in the two proposals. A
// change made for one pair of screens also reaches the other.
constexpr std::string_view executiveCouncil = "Executive Council";
constexpr std::string_view legislativeCouncilMembers = "Members of the Legislative Council";
constexpr std::string_view functionalConstituencies = "Functional constituencies";
// Hong Kong's highest court until 1997 was called the Supreme Court. The United Kingdom's
// court of that name dates from 2009; its chart names the Law Lords instead.
constexpr std::string_view hongKongSupremeCourtJudges = "Judges of the Supreme Court";
// Seven levels use this, some as printed text and some as a candidate, so the wording has to suit
// Hong Kong, the United States, the United Kingdom and France alike.
constexpr std::string_view judgesOfAllCourts = "Judges of the courts at all levels";
constexpr std::string_view civilServantsOfAllGrades = "Civil servants of all grades";
constexpr std::string_view chiefExecutive = "Chief Executive";
constexpr std::string_view principalOfficials = "Principal officials";
constexpr std::string_view centralAuthorities = "Central Authorities";
constexpr std::string_view armedForces = "Armed forces";
// Shared by two narratives, the foreign interlude and the conclusion, not by charts.
constexpr std::string_view goodLuck = "Good luck!";

// The heading must stay first, because screenTable takes the screen's title from element 0; the
// other narratives follow the same rule. Adjacent literals are joined with nothing between them,
// so every English piece that continues on the next source line ends in a space. The English has
// no '\n' of its own: the breaks in the Chinese belong to the original screen layout only.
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

// Lists what the level prints besides its candidates, including the score limit. That limit is
// plain text, not worked out from the candidates, so a change to their number leaves it as it is.
constexpr Rendering hongKong1989Texts[] = {
    {"香港政制(1989)", "Hong Kong's political system (1989)"},
    {"委 任", appoints},
    {"立 法 局 議 員", legislativeCouncilMembers},
    {"20 名 委 任", "20 appointed members"},
    {"行 政 局", executiveCouncil},
    {"最 高 法 院 法 官", hongKongSupremeCourtJudges},
    {"12 名 民 選", "12 elected members"},
    {"功 能 團 體", functionalConstituencies},
    {"全 港 市 民 直 選", "Direct election by all the people of Hong Kong"},
    {"/80 分", "/80 points"},
};
// The number is written out, not taken from the position, so reordering the entries does not
// renumber them. Number 4 repeats a text already in hongKong1989Texts, and both use the same
// constant so that the English agrees.
constexpr Candidate hongKong1989Candidates[] = {
    {1, {"14 名 民 選", "14 elected members"}},
    {2, {"各 政 府 部 門", "Government departments"}},
    {3, {"10 名 官 守", "10 official members"}},
    {4, {"功 能 團 體", functionalConstituencies}},
    {5, {"英 女 皇", theQueen}},
    {6, {"各 級 法 院 法 官", judgesOfAllCourts}},
    {7, {"港  督", governor}},
    {8, {"布 政 司", chiefSecretary}},
    {9, {"選 舉 團", "Electoral college"}},
};

// The roles of some names are reversed from 1989: 最 高 法 院 法 官 and 行 政 局 were printed there and are
// candidates here, while 各 級 法 院 法 官 was a candidate there and is printed here. A text moved
// between the two kinds of list must leave one and enter the other.
constexpr Rendering hongKong1991Texts[] = {
    {"香港政制(1991)", "Hong Kong's political system (1991)"},
    {"委 任", appoints},
    {"立 法 局 議 員", legislativeCouncilMembers},
    {"20 名 委 任", "20 appointed members"},
    {"10 民選", "10 elected members"},
    {"市 政 局", "Urban Council"},
    {"各 級 公 務 員", civilServantsOfAllGrades},
    {"各 級 法 院 法 官", judgesOfAllCourts},
    {"區 域 市 政 局", "Regional Council"},
    {"全港市民分區直選", "Direct elections in geographical constituencies, by all Hong Kong people"},
    {"/90 分", "/90 points"},
};
// Spacing differs from entry to entry, as in 功能團體 here and 功 能 團 體 in 1989, because each text
// follows its own screen. Evening it out would break the match with what the screen shows,
// although sameText would not notice.
constexpr Candidate hongKong1991Candidates[] = {
    {1, {"14 議員", "14 members"}},
    {2, {"2 議員", "2 members"}},
    {3, {"10 名 官 守", "10 official members"}},
    {4, {"功能團體", functionalConstituencies}},
    {5, {"英 女 皇", theQueen}},
    {6, {"最 高 法 院 法 官", hongKongSupremeCourtJudges}},
    {7, {"港  督", governor}},
    {8, {"布 政 司", chiefSecretary}},
    {9, {"行 政 局", executiveCouncil}},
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

// The first two texts with '\n' are boxes that stand side by side on rows 18 to 20 of the chart.
// Each is gathered down its own box, since reading across a row would mix 分 區 直 選 with 分 州 直 選.
// The third box has its whole text on row 18 and so needs no '\n'.
constexpr Rendering unitedStatesTexts[] = {
    {"( 美國政制)", "(The political system of the United States)"},
    {"國 會", "Congress"},
    {"委 員 會 制", "Committee system"},
    {"委 任", appoints},
    {"各 級 法 院 法 官", judgesOfAllCourts},
    {"全 國 人 民\n分 區 直 選\n(約 50 萬 人 1 席)",
     "Direct election by district, by all the people of the nation (about 1 seat per 500,000 people)"},
    {"全 國 人 民\n分 州 直 選\n(每 州 2 席)", "Direct election by state, by all the people of the nation (2 seats per state)"},
    {"全 國 人 民 分 州 直 選", "Direct election by state, by all the people of the nation"},
    {"/70 分", "/70 points"},
};
// Numbers 1 to 7 are those of the candidate rows in charts_us_uk.cpp. Number 6, for example, is
// the name on row 9 of the answer chart, where the question chart has 20 blank columns: seven
// characters of two columns with six spaces between them.
constexpr Candidate unitedStatesCandidates[] = {
    {1, {"眾 議 院", "House of Representatives"}},
    {2, {"總 統", "President"}},
    {3, {"聯 邦 法 院 法 官", "Judges of the federal courts"}},
    {4, {"選 舉 人 團", "Electoral College"}},
    {5, {"參 議 院", "Senate"}},
    {6, {"各 政 府 部 門 首 長", "Heads of the executive departments"}},
    {7, {"各 級 公 務 員", civilServantsOfAllGrades}},
};

// Apart from the score limit, these are the texts that the question chart already prints; the
// names missing from its six boxes are in the candidate list below.
constexpr Rendering unitedKingdomTexts[] = {
    {"(英國政制)", "(The political system of the United Kingdom)"},
    {"下 議 院", "House of Commons"},
    {"各 級 法 院 法 官", judgesOfAllCourts},
    {"各 政 府 部 門 首 長", "Heads of government departments"},
    {"全 國 人 民 分 區 直 選", "Direct election by constituency, by all the people of the nation"},
    {"/60 分", "/60 points"},
};
// Number 6 has the same Chinese as Hong Kong's highest court but different English, so a
// translation cannot be looked up by its Chinese alone: the screen it belongs to decides.
constexpr Candidate unitedKingdomCandidates[] = {
    {1, {"各 級 公 務 員", civilServantsOfAllGrades}},
    {2, {"內 閣 成 員", "Members of the Cabinet"}},
    {3, {"英 女 皇", theQueen}},
    {4, {"首 相", "Prime Minister"}},
    {5, {"上 議 院", "House of Lords"}},
    {6, {"最 高 法 院 法 官", "Senior judges (the Law Lords)"}},
};

// The '\n' in 最 高 人\n民 法 院 falls inside a word. It marks only where the screen breaks the text, so
// the pieces must not be translated one by one.
constexpr Rendering chinaTexts[] = {
    {"(中國政制)", "(The political system of China)"},
    {"全 國 人 民 代 表 大 會", "National People's Congress"},
    {"最 高 檢 察 院", "Supreme People's Procuratorate"},
    {"最 高 人\n民 法 院", "Supreme People's Court"},
    {"地 方 人 大", "Local people's congresses"},
    {"/80 分", "/80 points"},
};
constexpr Candidate chinaCandidates[] = {
    {1, {"國 家 軍 委 會", "Central Military Commission"}},
    {2, {"總 理", "Premier"}},
    {3, {"國 務 院", "State Council"}},
    {4, {"地 方 檢 察 院", "Local people's procuratorates"}},
    {5, {"國 家 主 席", "President of the People's Republic of China"}},
    {6, {"地 方 政 府", "Local people's governments"}},
    {7, {"地 方 人 民 法 院", "Local people's courts"}},
    {8, {"人 大 常 委 會", "Standing Committee of the National People's Congress"}},
};

// The labels with a '\n' after each character are written downwards on the screen, one character
// to a row. The English gives the joined word: 任 and 免 together become "appoints and dismisses".
constexpr Rendering franceTexts[] = {
    {"法 國 政 制 方 案", "Scheme of the French political system"},
    {"監\n察", "oversees"},
    {"任\n免", "appoints and dismisses"},
    {"國 會", "Parliament"},
    {"總 理 及 內 閣 成 員", "Prime Minister and members of the Government"},
    {"最 高 司 法 會 議", "High Council of the Judiciary"},
    {"直\n選\n產\n生", "directly elected"},
    {"各 級 地 方 議 會", "Local councils at all levels"},
    {"選 民", "Voters"},
    {"/80 分", "/80 points"},
};
// 上 議 院 is the Senate here and the House of Lords in the United Kingdom's list, so these names
// must not be merged into one shared constant.
constexpr Candidate franceCandidates[] = {
    {1, {"上 議 院", "Senate"}},
    {2, {"國 民 議 會", "National Assembly"}},
    {3, {"總 統", "President of the Republic"}},
    {4, {"各 級 法 院 法 官", judgesOfAllCourts}},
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

// 委 任 occurs twice, once written downwards and once across, because the chart shows it both ways.
// distinctTexts joins the two and so returns 15 of these 16 texts. 任 命 has the same English but
// other characters, and therefore stays separate.
constexpr Rendering proposal89Texts[] = {
    {"89 人 方 案", "The Group of 89 proposal"},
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
    {"/100 分", "/100 points"},
};
// Number 5 has its own English instead of civilServantsOfAllGrades, because the Chinese here lacks
// 各 級, "of all grades".
constexpr Candidate proposal89Candidates[] = {
    {1, {"法定團體", "Statutory bodies"}},
    {2, {"行政會議", executiveCouncil}},
    {3, {"軍 隊", armedForces}},
    {4, {"行 政 首 長", chiefExecutive}},
    {5, {"公 務 員", "Civil servants"}},
};

// 行 政 首 長 and 軍隊 are printed on this chart but were candidates 4 and 3 in the Group of 89
// proposal; the shared constants keep their English the same in both roles.
constexpr Rendering proposal190Texts[] = {
    {"190 方 案", "The Group of 190 proposal"},
    {"任 命", appoints},
    {"行 政 首 長", chiefExecutive},
    {"不少於50%", "Not less than 50%"},
    {"不多於50%", "Not more than 50%"},
    {"提\n名", nominates},
    {"最高法院法官", hongKongSupremeCourtJudges},
    {"軍隊", armedForces},
    {"全 港 市 民 一 人 一 票", "One person one vote, by all the people of Hong Kong"},
    {"各 級 法 院 法 官", judgesOfAllCourts},
    {"/100 分", "/100 points"},
};
constexpr Candidate proposal190Candidates[] = {
    {1, {"功 能 團 體", functionalConstituencies}},
    {2, {"行政會議", executiveCouncil}},
    {3, {"各主要官員", principalOfficials}},
    {4, {"中  央", centralAuthorities}},
    {5, {"各 級 公 務 員", civilServantsOfAllGrades}},
};

// The only text is also the title that screenTable reads from element 0, so this list must not
// become empty.
constexpr Rendering mainstreamTitleTexts[] = {
    {"89年經修政後經草委全體大會通過之主流政制方案",
     "The mainstream proposal for the political system, adopted in 1989 by the plenary "
     "session of the Basic Law Drafting Committee after amendment"},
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

// Element 0 again supplies the title, so the good-luck line, shared with the foreign interlude,
// cannot be moved to the front.
constexpr Rendering conclusionTexts[] = {
    {"結 語", "Conclusion"},
    {"恭 喜 你 順 利 完 成 所 有 難 關 , 請 把 你 的 時 間 與 大 會 的 標\n"
     "準 比 較 . 如 符 合 標 準 , 你 將 有 神 秘 禮 品 一 份 !",
     "Congratulations on clearing every stage. Compare your time with the organisers' "
     "standard: if you meet it, a mystery gift is yours!"},
    {"祝 你 好 運 !", goodLuck},
};

// This list and the report's hold bare labels with no heading, so screenTable gives both screens a
// written-out title instead of element 0.
constexpr Rendering marksTexts[] = {
    {"對", "Right"},
    {"錯", "Wrong"},
};

constexpr Rendering reportTexts[] = {
    {"總 分 =", "Total score ="},
};

using enum ScreenKind;
namespace keys = content::keys;

// A narrative's heading is its title; the mainstream table, whose title is the screen
// before it, has a name of its own. The table's first two rows (the notes column's
// heading among them) scroll off the top as its last rows are written.
constexpr std::array<ScreenEnglish, 16> screenTable{{
    {keys::preface, narrative, prefaceTexts[0].english, prefaceTexts, {}},
    {keys::hongKong1989, level, "Hong Kong, 1989", hongKong1989Texts, hongKong1989Candidates},
    {keys::hongKong1991, level, "Hong Kong, 1991", hongKong1991Texts, hongKong1991Candidates},
    {keys::foreignInterlude, narrative, foreignInterludeTexts[0].english, foreignInterludeTexts, {}},
    {keys::unitedStates, level, "United States", unitedStatesTexts, unitedStatesCandidates},
    {keys::unitedKingdom, level, "United Kingdom", unitedKingdomTexts, unitedKingdomCandidates},
    {keys::china, level, "China", chinaTexts, chinaCandidates},
    {keys::france, level, "France", franceTexts, franceCandidates},
    {keys::interlude1997, narrative, interlude1997Texts[0].english, interlude1997Texts, {}},
    {keys::proposal89, level, "The Group of 89 proposal", proposal89Texts, proposal89Candidates},
    {keys::proposal190, level, "The Group of 190 proposal", proposal190Texts, proposal190Candidates},
    {keys::mainstreamTitle, narrative, mainstreamTitleTexts[0].english, mainstreamTitleTexts, {}},
    {keys::mainstreamTable, labels, "The mainstream proposal", mainstreamTableTexts, {}, 1},
    {keys::conclusion, narrative, conclusionTexts[0].english, conclusionTexts, {}},
    {keys::marks, labels, "Marks written while a chart is answered", marksTexts, {}},
    {keys::report, labels, "Final report", reportTexts, {}},
}};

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

// Returns a view of the static table, not a copy; it stays valid for the whole run and lists the
// screens in table order.
std::span<const ScreenEnglish> screens() { return screenTable; }

// Searches the table from the start for an exact, case-sensitive match. An unknown key gives
// nullptr, so callers must test the result before using it. The pointer refers to the static table
// and must not be deleted. If two entries had the same key, only the first could be found.
const ScreenEnglish* findScreen(std::string_view key) {
  const auto it = std::find_if(screenTable.begin(), screenTable.end(),
                               [key](const ScreenEnglish& screen) { return screen.key == key; });
  // The end test must come first, because dereferencing the end iterator is undefined. &*it turns
  // the iterator into a plain pointer, as an array's iterator need not be one.
  return it == screenTable.end() ? nullptr : &*it;
}

}  // namespace polity::english
