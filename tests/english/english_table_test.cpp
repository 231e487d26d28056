// SPDX-License-Identifier: MIT
// The English table against the content. In this file, in order: the coverage helper's own
// test; every screen present in the game's order; every Chinese character covered and every
// entry found on its screen; the levels' titles and candidates; chosen texts as reviewed;
// every candidate's official name; every title's, score line's and narrative text's
// reviewed English; the texts written once in both forms; every screen's
// heading.
#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "content/english.h"
#include "content/levels.h"
#include "content/texts.h"
#include "display/display.h"
#include "english/content_texts.h"

namespace polity::english {
namespace {

using testing::contentScreens;
using testing::occursIn;
using testing::pieces;
using testing::ScreenContent;
using testing::uncoveredCharacters;


// Every Chinese piece of a screen's companion entry: its texts and its candidates.
std::vector<std::string_view> piecesOf(const ScreenEnglish& screen) {
  // The result holds views into the table's own texts, so the screen must outlive it. A text of
  // several lines is split because coverage is searched line by line: "最 高 人\\n民 法 院" has to match
  // two lines of the chart, not one.
  std::vector<std::string_view> out;
  for (const auto& text : screen.texts) {
    for (auto piece : pieces(text.chinese)) out.push_back(piece);
  }
  // A candidate's label is taken whole, without splitting, so it has to stand on one line of the
  // screen to cover anything.
  for (const auto& candidate : screen.candidates) out.push_back(candidate.label.chinese);
  return out;
}

// Gives the texts first and then the candidates' labels, as pointers into `screen`, which must
// outlive them. The order matters to englishOf, which returns the first match.
std::vector<const Rendering*> renderingsOf(const ScreenEnglish& screen) {
  std::vector<const Rendering*> out;
  // The reference is essential: with a copy, each pointer would refer to a loop variable that is
  // gone after its turn.
  for (const auto& text : screen.texts) out.push_back(&text);
  for (const auto& candidate : screen.candidates) out.push_back(&candidate.label);
  return out;
}

TEST(EnglishCoverage, FindsTheCharacterNoEntryCovers) {
  const std::vector<std::string> screen{"│行 政 局││ 布 政 司 │", "最 高 人", "民 法 院"};
  // Without spaces the first line is │行政局││布政司│. The piece 布政 covers two of the last three
  // characters, so 司 is the single one left. The strokes are uncovered too but are not reported,
  // since they lie below U+3000.
  const auto missing = uncoveredCharacters(screen, {"行 政 局", "布政", "最 高 人", "民 法 院"});
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0].character, U'司');
  // The pieces are spaced differently from the lines here, and still cover them, because both
  // sides lose their spaces before the search.
  EXPECT_TRUE(uncoveredCharacters(screen, {"行政局", "布 政 司", "最高人", "民法院"}).empty());
  EXPECT_TRUE(occursIn("港 督", {"│  港    督  │"}));
  // 港督 is on the line but 府 is not; a piece has to occur as a whole, and a partial match does not
  // count.
  EXPECT_FALSE(occursIn("港督府", {"│  港    督  │"}));
}

TEST(English, EveryScreenOfTheGameHasItsEntryInOrder) {
  const auto content = contentScreens();
  // The sizes have to agree before the loop, which uses one index for both lists. A fatal check
  // stops the test here rather than letting it read past the shorter one.
  ASSERT_EQ(screens().size(), content.size());
  for (std::size_t i = 0; i < content.size(); ++i) {
    EXPECT_EQ(screens()[i].key, content[i].key);
    // Compares addresses, not contents: the lookup must return this very entry. If two entries
    // shared a key, the lookup could return only one of them and the check would fail for the
    // other.
    EXPECT_EQ(findScreen(content[i].key), &screens()[i]) << "keys are unique";
    // a key a page can carry anywhere: an attribute, a URL, a JSON string
    EXPECT_EQ(screens()[i].key.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-"), std::string::npos);
  }
  // A key of the right shape that no screen has must give null. The tests below rely on this when
  // they check for null before reading a screen.
  EXPECT_EQ(findScreen("hong-kong-1992"), nullptr);
}

TEST(English, EveryChineseCharacterOnEveryScreenHasEnglish) {
  // These two counts are only printed at the end; no check depends on them.
  int texts = 0;
  std::set<std::string_view> distinct;
  for (const auto& content : contentScreens()) {
    const ScreenEnglish* screen = findScreen(content.key);
    // A fatal check, because the next lines dereference the pointer. It ends the whole test, so
    // screens later in the list are not looked at once one has no entry.
    ASSERT_NE(screen, nullptr) << content.key;
    for (const auto& missing : uncoveredCharacters(content.texts, piecesOf(*screen))) {
      // The missing character is a single code point, so it is encoded as UTF-8 before it goes
      // into the message.
      std::string character;
      display::appendUtf8(character, missing.character);
      // This failure is not fatal, so one run lists each uncovered character of each screen, with
      // the line it stands on.
      ADD_FAILURE() << content.key << ": no English for " << character << " in \""
                    << missing.text << "\"";
    }
    // The set compares contents, so 上 議 院 counts once although two screens have it. Spacing is
    // part of the text: 功 能 團 體 and 功能團體 count as two. The views point into the table, not into
    // the loop's own values.
    for (const Rendering* text : renderingsOf(*screen)) distinct.insert(text->chinese);
    texts += static_cast<int>(renderingsOf(*screen).size());
  }
  std::cout << "texts translated: " << texts << " entries, " << distinct.size()
            << " distinct Chinese texts\n";
}

// The converse of the coverage test. That one finds screen characters without an entry; this one
// finds entries whose Chinese is on no line of their screen, such as one left behind after a
// content text changed.
TEST(English, EveryEntryBelongsToATextOfItsScreen) {
  for (const auto& content : contentScreens()) {
    const ScreenEnglish* screen = findScreen(content.key);
    ASSERT_NE(screen, nullptr) << content.key;
    EXPECT_FALSE(screen->heading.empty()) << content.key;
    for (const Rendering* text : renderingsOf(*screen)) {
      EXPECT_FALSE(text->english.empty()) << content.key << ": " << text->chinese;
      // Each line of an entry must be found by itself. occursIn is false for an empty piece, so a
      // newline too many at the end of an entry's Chinese fails here as well.
      for (auto piece : pieces(text->chinese)) {
        EXPECT_TRUE(occursIn(piece, content.texts))
            << content.key << ": \"" << piece << "\" is on no line of the screen";
      }
    }
  }
}

TEST(English, LevelsFollowThePlayOrderWithTheirTitlesAndCandidates) {
  std::vector<std::string_view> levelKeys, catalogueKeys;
  for (const auto& screen : screens()) {
    // Collects the level screens in table order; the comparison at the end of the test then checks
    // that the catalogue has the same levels in the same order, with none missing on either side.
    if (screen.kind == ScreenKind::level) levelKeys.push_back(screen.key);
  }
  for (const auto& levelSpec : content::LevelCatalogue) {
    catalogueKeys.push_back(levelSpec.key);
    const ScreenEnglish* screen = findScreen(levelSpec.key);
    ASSERT_NE(screen, nullptr) << levelSpec.chartTitle;
    EXPECT_EQ(screen->kind, ScreenKind::level) << levelSpec.key;
    // Guards the read of texts[0] on the next line.
    ASSERT_FALSE(screen->texts.empty());
    // Both sides are UTF-8 already, so the title is compared directly, spaces and brackets
    // included, while the labels below go through asShown.
    EXPECT_EQ(screen->texts[0].chinese, levelSpec.chartTitle) << "title first";
    std::vector<std::pair<int, std::string>> expected, listed;
    for (const auto& label : levelSpec.candidateLabels) {
      // A label with empty text stands for a slot without a candidate and is left out, so the
      // table must list no candidate for it. The slot numbers of the others are kept as they are,
      // not closed up.
      if (!label.text.empty()) expected.emplace_back(label.slot, testing::asShown(label.text));
    }
    for (const auto& candidate : screen->candidates) listed.emplace_back(candidate.slot, std::string(candidate.label.chinese));
    // Compares slot and text together and in order, so two labels that changed places fail even
    // though each of them is still on the screen.
    EXPECT_EQ(listed, expected) << levelSpec.chartTitle;
  }
  EXPECT_EQ(levelKeys, catalogueKeys);
}

// The Chinese must match exactly, spaces and newlines included, unlike the coverage search. A
// failed lookup returns a text in brackets instead of null, so the caller's comparison fails and
// prints the reason next to the expected English.
std::string_view englishOf(std::string_view key, std::string_view chinese) {
  const ScreenEnglish* screen = findScreen(key);
  if (!screen) return "(no screen)";
  for (const Rendering* text : renderingsOf(*screen)) {
    if (text->chinese == chinese) return text->english;
  }
  return "(no entry)";
}

TEST(English, ChosenTextsReadAsExpected) {
  struct Case {
    // The key is part of the lookup because the same Chinese can have different English by screen:
    // 上 議 院 is House of Lords under united-kingdom and Senate under france.
    std::string_view key, chinese, english;
  };
  // A sample, not a full list: an entry missing from this table is not reported here. Multi-line
  // Chinese is written with the line breaks the table has, since englishOf compares the text as a
  // whole.
  const Case cases[] = {
      {"hong-kong-1989", "香港政制(1989)", "Hong Kong's political system (1989)"},
      {"hong-kong-1989", "立 法 局 議 員", "Members of the Legislative Council"},
      {"hong-kong-1989", "布 政 司", "Chief Secretary"},
      {"hong-kong-1991", "區 域 市 政 局", "Regional Council"},
      {"china", "最 高 人\n民 法 院", "Supreme People's Court"},
      {"china", "人 大 常 委 會", "Standing Committee of the National People's Congress"},
      // the same Chinese, each state's own name
      {"united-kingdom", "上 議 院", "House of Lords"},
      {"france", "上 議 院", "Senate"},
      {"united-states", "總 統", "President"},
      {"france", "總 統", "President of the Republic"},
      {"france", "直\n選\n產\n生", "directly elected"},
      {"conclusion", "祝 你 好 運 !", "Good luck!"},
      {"preface", "你 知 道 怎 樣 擬 定 一 個 民 主 自 由 的 政 制 ?",
       "Do you know how to draw up a democratic and free political system?"},
      {"mainstream-table", "(二).工商金融界", "(2) Industrial, commercial and financial sectors"},
      {"marks", "錯", "Wrong"},
      {"united-states", "/70 分", "/70 points"},
      {"report", "總 分 =", "Total score ="},
      // The names of 1990: Hong Kong's highest court was its Supreme Court, while the
      // United Kingdom's court of that name came only in 2009.
      {"hong-kong-1989", "最 高 法 院 法 官", "Judges of the Supreme Court"},
      {"hong-kong-1991", "最 高 法 院 法 官", "Judges of the Supreme Court"},
      {"proposal-89", "最高法院法官", "Judges of the Supreme Court"},
      {"proposal-190", "最高法院法官", "Judges of the Supreme Court"},
      {"united-kingdom", "最 高 法 院 法 官", "Senior judges (the Law Lords)"},
      {"hong-kong-1991", "全港市民分區直選",
       "Direct elections in geographical constituencies, by all Hong Kong people"},
      {"france", "法 國 政 制 方 案", "Scheme of the French political system"},
      {"proposal-89", "89 人 方 案", "The Group of 89 proposal"},
      {"proposal-89", "600 人 大 選 舉 團", "600-member Grand Electoral College"},
      {"proposal-190", "190 方 案", "The Group of 190 proposal"},
      {"preface",
       "為 了 配 合 97 年 後 『 一 國 兩 制 』, 本 港 由 現 在 至 97 年 間 的\n"
       "過 度 期 內 , 政 制 將 面 臨 不 少 的 改 變 . 作 為 市 民 的 一 份 子\n"
       ", 你 對 本 港 現 行 的 政 制 有 多 少 認 識 ?",
       "In step with \"one country, two systems\" after 1997, Hong Kong's political system will "
       "undergo many changes in the transition period from now to 1997. As a citizen, how much "
       "do you know of Hong Kong's present political system?"},
      // 97 政制方案 read the same as the screen's title that heads it.
      {"interlude-1997", "恭 喜 你 進 八 97 政 制 方 案 此 部 份 中 !",
       "Congratulations on reaching the part on the proposals for the political system after "
       "1997!"},
      {"interlude-1997",
       "97 年 後 ,  本 港 將 以 基 本 法 作 為 法 治 之 基 礎 , 並 以 港 人 治\n"
       "港 的 政 制 作 依 歸 .  現 時 本 港 人 仕 對 未 來 政 制 有 三 個 主 要\n"
       "的 方 案 ,  你 知 道 是 怎 樣 的 嗎 ?",
       "After 1997 the Basic Law will be the foundation of Hong Kong's rule of law, and its "
       "political system will rest on \"Hong Kong people ruling Hong Kong\". People in Hong "
       "Kong now hold three main proposals for the future political system; do you know what "
       "they are?"},
      {"mainstream-title", "89年經修政後經草委全體大會通過之主流政制方案",
       "The mainstream proposal for the political system, adopted in 1989 by the plenary "
       "session of the Basic Law Drafting Committee after amendment"},
      // The Selection Committee's sectors as the decision of April 1990 names them; the
      // trailing comma mirrors the Chinese line the chart cuts there.
      {"mainstream-table", "3.勞工,基層,", "3. Labour, grass-roots,"},
      {"mainstream-table", "4.原政界人士,\n港區人大,\n政協代表",
       "4. Former political figures, Hong Kong deputies to the National People's Congress, "
       "members of the Chinese People's Political Consultative Conference"},
      {"mainstream-table", "* 立法議員,區域組織\n議員代原政界人仕.",
       "* Legislators and members of district organisations represent the \"former political "
       "figures\"."},
  };
  // The comparison is not fatal, so one run reports each case that differs, with its key and its
  // Chinese.
  for (const auto& c : cases) EXPECT_EQ(englishOf(c.key, c.chinese), c.english) << c.key << ": " << c.chinese;
}

// The official English of every candidate, reviewed name by name against the Chinese: a
// name given to the wrong label fails here.
TEST(English, EveryCandidateHasItsOfficialName) {
  struct Row {
    std::string_view key;
    // The candidate's number as the level gives it, counted from 1 within each level.
    int slot;
    std::string_view chinese, english;
  };
  // The rows stand in the order of screens() and, within a level, in the order of its candidates,
  // because the lists are compared position by position. A candidate added, removed or moved in
  // the table needs the same change here.
  const Row rows[] = {
      {"hong-kong-1989", 1, "14 名 民 選", "14 elected members"},
      {"hong-kong-1989", 2, "各 政 府 部 門", "Government departments"},
      {"hong-kong-1989", 3, "10 名 官 守", "10 official members"},
      {"hong-kong-1989", 4, "功 能 團 體", "Functional constituencies"},
      {"hong-kong-1989", 5, "英 女 皇", "The Queen"},
      {"hong-kong-1989", 6, "各 級 法 院 法 官", "Judges of the courts at all levels"},
      {"hong-kong-1989", 7, "港  督", "Governor"},
      {"hong-kong-1989", 8, "布 政 司", "Chief Secretary"},
      {"hong-kong-1989", 9, "選 舉 團", "Electoral college"},
      {"hong-kong-1991", 1, "14 議員", "14 members"},
      {"hong-kong-1991", 2, "2 議員", "2 members"},
      {"hong-kong-1991", 3, "10 名 官 守", "10 official members"},
      {"hong-kong-1991", 4, "功能團體", "Functional constituencies"},
      {"hong-kong-1991", 5, "英 女 皇", "The Queen"},
      {"hong-kong-1991", 6, "最 高 法 院 法 官", "Judges of the Supreme Court"},
      {"hong-kong-1991", 7, "港  督", "Governor"},
      {"hong-kong-1991", 8, "布 政 司", "Chief Secretary"},
      {"hong-kong-1991", 9, "行 政 局", "Executive Council"},
      {"united-states", 1, "眾 議 院", "House of Representatives"},
      {"united-states", 2, "總 統", "President"},
      {"united-states", 3, "聯 邦 法 院 法 官", "Judges of the federal courts"},
      {"united-states", 4, "選 舉 人 團", "Electoral College"},
      {"united-states", 5, "參 議 院", "Senate"},
      {"united-states", 6, "各 政 府 部 門 首 長", "Heads of the executive departments"},
      {"united-states", 7, "各 級 公 務 員", "Civil servants of all grades"},
      {"united-kingdom", 1, "各 級 公 務 員", "Civil servants of all grades"},
      {"united-kingdom", 2, "內 閣 成 員", "Members of the Cabinet"},
      {"united-kingdom", 3, "英 女 皇", "The Queen"},
      {"united-kingdom", 4, "首 相", "Prime Minister"},
      {"united-kingdom", 5, "上 議 院", "House of Lords"},
      {"united-kingdom", 6, "最 高 法 院 法 官", "Senior judges (the Law Lords)"},
      {"china", 1, "國 家 軍 委 會", "Central Military Commission"},
      {"china", 2, "總 理", "Premier"},
      {"china", 3, "國 務 院", "State Council"},
      {"china", 4, "地 方 檢 察 院", "Local people's procuratorates"},
      {"china", 5, "國 家 主 席", "President of the People's Republic of China"},
      {"china", 6, "地 方 政 府", "Local people's governments"},
      {"china", 7, "地 方 人 民 法 院", "Local people's courts"},
      {"china", 8, "人 大 常 委 會", "Standing Committee of the National People's Congress"},
      {"france", 1, "上 議 院", "Senate"},
      {"france", 2, "國 民 議 會", "National Assembly"},
      {"france", 3, "總 統", "President of the Republic"},
      {"france", 4, "各 級 法 院 法 官", "Judges of the courts at all levels"},
      {"proposal-89", 1, "法定團體", "Statutory bodies"},
      {"proposal-89", 2, "行政會議", "Executive Council"},
      {"proposal-89", 3, "軍 隊", "Armed forces"},
      {"proposal-89", 4, "行 政 首 長", "Chief Executive"},
      {"proposal-89", 5, "公 務 員", "Civil servants"},
      {"proposal-190", 1, "功 能 團 體", "Functional constituencies"},
      {"proposal-190", 2, "行政會議", "Executive Council"},
      {"proposal-190", 3, "各主要官員", "Principal officials"},
      {"proposal-190", 4, "中  央", "Central Authorities"},
      {"proposal-190", 5, "各 級 公 務 員", "Civil servants of all grades"},
  };
  // Tuples compare member by member and GoogleTest can print them, so the local Row needs no
  // operators of its own. The strings are only viewed: they belong to the rows above and to the
  // table.
  std::vector<std::tuple<std::string_view, int, std::string_view, std::string_view>> listed, reviewed;
  for (const auto& row : rows) reviewed.emplace_back(row.key, row.slot, row.chinese, row.english);
  for (const auto& screen : screens()) {
    // Screens without candidates, such as the narratives, add nothing, so all screens can be
    // walked without looking at their kind.
    for (const auto& candidate : screen.candidates) {
      listed.emplace_back(screen.key, candidate.slot, candidate.label.chinese, candidate.label.english);
    }
  }
  // Comparing the whole lists also catches a candidate that no row mentions, which a lookup row by
  // row would miss. After an added or missing entry the later positions are shifted, so the first
  // difference reported is the one to look at.
  EXPECT_EQ(listed, reviewed);
}

// The English of every text not written in english.cpp's chart pairs, reviewed text by text
// against its Chinese: each level's title and score line (the first and last of its texts),
// every narrative's texts, the mainstream table's, the marks and the report's label. An
// English given to the wrong text, or changed, fails here.
TEST(English, EveryTitleScoreLineAndNarrativeTextHasItsReviewedEnglish) {
  struct Row {
    // There is no slot here: an entry is identified by its screen, its Chinese and its position in
    // the list.
    std::string_view key, chinese, english;
  };
  // Rows follow the order of screens() and of the texts in each screen. Adjacent literals join
  // into one string, so where the English is broken over source lines does not matter, but each
  // "\\n" in the Chinese does, as it is part of the text compared.
  const Row rows[] = {
      {"preface", "前 言", "Preface"},
      {"preface",
       "為 了 配 合 97 年 後 『 一 國 兩 制 』, 本 港 由 現 在 至 97 年 間 的\n"
       "過 度 期 內 , 政 制 將 面 臨 不 少 的 改 變 . 作 為 市 民 的 一 份 子\n"
       ", 你 對 本 港 現 行 的 政 制 有 多 少 認 識 ?",
       "In step with \"one country, two systems\" after 1997, Hong Kong's political "
       "system will undergo many changes in the transition period from now to 1997. As "
       "a citizen, how much do you know of Hong Kong's present political system?"},
      {"preface",
       "你 知 道 怎 樣 擬 定 一 個 民 主 自 由 的 政 制 ?",
       "Do you know how to draw up a democratic and free political system?"},
      {"preface",
       "你 認 識 世 界 上 一 些 主 要 國 家 的 政 制 嗎 ?",
       "Do you know the political systems of some of the world's major countries?"},
      {"preface",
       "本 遊 戲 可 協 助 你 達 至 上 述 的 目 的 , 你 願 意 接 受 挑 戰 嗎 ?",
       "This game can help you reach these aims. Will you take up the challenge?"},
      {"preface", "『 v e z u 』與 『 v i r i 』編 委 會", "The editorial board of \"vezu\" and \"viri\""},
      {"hong-kong-1989", "香港政制(1989)", "Hong Kong's political system (1989)"},
      {"hong-kong-1989", "/80 分", "/80 points"},
      {"hong-kong-1991", "香港政制(1991)", "Hong Kong's political system (1991)"},
      {"hong-kong-1991", "/90 分", "/90 points"},
      {"foreign-interlude", "外 國 政 制", "Foreign political systems"},
      {"foreign-interlude",
       "恭 喜 你 跨 越 本 港 的 政 制 問 題 , 但 你 面 臨 更 大 的 挑 戰\n"
       "----- 併 合 世 界 上 主 要 國 家 的 政 制 . 願 你 從 中 明 白 民 主 的\n"
       "政 制 模 式 .",
       "Congratulations on getting past the questions on Hong Kong's political system. "
       "A greater challenge lies ahead: putting together the political systems of the "
       "world's major countries. May it help you understand the democratic model of "
       "government."},
      {"foreign-interlude", "祝 你 好 運 !", "Good luck!"},
      {"united-states", "( 美國政制)", "(The political system of the United States)"},
      {"united-states", "/70 分", "/70 points"},
      {"united-kingdom", "(英國政制)", "(The political system of the United Kingdom)"},
      {"united-kingdom", "/60 分", "/60 points"},
      {"china", "(中國政制)", "(The political system of China)"},
      {"china", "/80 分", "/80 points"},
      {"france", "法 國 政 制 方 案", "Scheme of the French political system"},
      {"france", "/80 分", "/80 points"},
      {"interlude-1997", "97 政 制 方 案", "Proposals for the political system after 1997"},
      {"interlude-1997",
       "恭 喜 你 進 八 97 政 制 方 案 此 部 份 中 !",
       "Congratulations on reaching the part on the proposals for the political system "
       "after 1997!"},
      {"interlude-1997",
       "97 年 後 ,  本 港 將 以 基 本 法 作 為 法 治 之 基 礎 , 並 以 港 人 治\n"
       "港 的 政 制 作 依 歸 .  現 時 本 港 人 仕 對 未 來 政 制 有 三 個 主 要\n"
       "的 方 案 ,  你 知 道 是 怎 樣 的 嗎 ?",
       "After 1997 the Basic Law will be the foundation of Hong Kong's rule of law, and "
       "its political system will rest on \"Hong Kong people ruling Hong Kong\". People "
       "in Hong Kong now hold three main proposals for the future political system; do "
       "you know what they are?"},
      {"proposal-89", "89 人 方 案", "The Group of 89 proposal"},
      {"proposal-89", "/100 分", "/100 points"},
      {"proposal-190", "190 方 案", "The Group of 190 proposal"},
      {"proposal-190", "/100 分", "/100 points"},
      {"mainstream-title",
       "89年經修政後經草委全體大會通過之主流政制方案",
       "The mainstream proposal for the political system, adopted in 1989 by the "
       "plenary session of the Basic Law Drafting Committee after amendment"},
      {"mainstream-table", "* 註 釋", "* Notes"},
      {"mainstream-table", "立\n法\n會\n議\n的\n組\n成", "Composition of the Legislative Council"},
      {"mainstream-table", "(一).全民普選", "(1) Universal suffrage"},
      {"mainstream-table", "(二).工商金融界", "(2) Industrial, commercial and financial sectors"},
      {"mainstream-table", "(三).專業界", "(3) Professions"},
      {"mainstream-table", "(四).勞工,社會服\n務,宗教界等", "(4) Labour, social services, religious and other sectors"},
      {"mainstream-table", "總  人  數", "Total number"},
      {"mainstream-table", "全\n民\n普\n選", "Universal suffrage"},
      {"mainstream-table", "但  須", "Provided that"},
      {"mainstream-table",
       "1.立法會成員多數通\n"
       "過;",
       "1. a majority of the members of the Legislative Council approve;"},
      {"mainstream-table", "2.行政長官同意", "2. the Chief Executive consents;"},
      {"mainstream-table", "3.人大贊成", "3. the National People's Congress approves"},
      {"mainstream-table", "行\n政\n長\n官\n的\n產\n生\n方\n法", "Method of selecting the Chief Executive"},
      {"mainstream-table",
       "首任行政長官推\n"
       "選委員會組成 %",
       "Composition of the Selection Committee for the first Chief Executive, in %"},
      {"mainstream-table", "行政長官應否由普選\n產生?", "Should the Chief Executive be chosen by universal suffrage?"},
      {"mainstream-table",
       "* 需符合上述之條件,\n"
       "且交由全體選民在\n"
       "第三屆任內投票選\n"
       "出.",
       "* The conditions above must be met, and the question put to a vote of all "
       "voters during the third term."},
      {"mainstream-table", "1.工商,金融界", "1. Industrial, commercial and financial sectors"},
      {"mainstream-table", "2.專業界", "2. Professions"},
      {"mainstream-table", "3.勞工,基層,", "3. Labour, grass-roots,"},
      {"mainstream-table",
       "4.原政界人士,\n"
       "港區人大,\n"
       "政協代表",
       "4. Former political figures, Hong Kong deputies to the National People's "
       "Congress, members of the Chinese People's Political Consultative Conference"},
      {"mainstream-table",
       "* 立法議員,區域組織\n"
       "議員代原政界人仕.",
       "* Legislators and members of district organisations represent the \"former "
       "political figures\"."},
      {"conclusion", "結 語", "Conclusion"},
      {"conclusion",
       "恭 喜 你 順 利 完 成 所 有 難 關 , 請 把 你 的 時 間 與 大 會 的 標\n"
       "準 比 較 . 如 符 合 標 準 , 你 將 有 神 秘 禮 品 一 份 !",
       "Congratulations on clearing every stage. Compare your time with the organisers' "
       "standard: if you meet it, a mystery gift is yours!"},
      {"conclusion", "祝 你 好 運 !", "Good luck!"},
      {"marks", "對", "Right"},
      {"marks", "錯", "Wrong"},
      {"report", "總 分 =", "Total score ="},
  };
  std::vector<std::tuple<std::string_view, std::string_view, std::string_view>> listed, reviewed;
  for (const auto& row : rows) reviewed.emplace_back(row.key, row.chinese, row.english);
  for (const auto& screen : screens()) {
    // A copy, so that the next line can cut a level's list down without touching the table. The
    // views added to `listed` do not depend on this copy's lifetime, since the renderings refer to
    // strings held elsewhere.
    std::vector<Rendering> texts(screen.texts.begin(), screen.texts.end());
    // A level keeps only its first and last text: hong-kong-1989 gives 香港政制(1989) and /80 分. The
    // score line therefore has to stay last in the table, and a level with a single text would be
    // listed with it twice. The empty check guards front and back, which need at least one
    // element.
    if (screen.kind == ScreenKind::level && !texts.empty()) texts = {texts.front(), texts.back()};
    for (const auto& text : texts) listed.emplace_back(screen.key, text.chinese, text.english);
  }
  // As with the candidates, the full lists are compared, so a new narrative text without a row
  // here fails, and so does a row whose text is gone from the table.
  EXPECT_EQ(listed, reviewed);
}

// A text written once gives both forms: its UTF-8 is what its Big5 shows.
TEST(English, EveryTranslatedTextQuotesWhatItsScreenShows) {
  // The check is not fatal, so a mismatch in one text does not keep the others from being
  // compared.
  const auto expectShown = [](const content::TranslatedText& text) {
    EXPECT_EQ(text.chinese, testing::asShown(text.text));
  };
  for (const auto& level : content::LevelCatalogue) {
    for (const auto& label : level.candidateLabels) {
      // Slots without a candidate are not skipped here: an empty Big5 text shows as an empty
      // string, so its UTF-8 form must be empty too. The comparison is exact, so a space more or
      // less between two characters fails.
      EXPECT_EQ(label.chinese, testing::asShown(label.text)) << level.key << " slot " << label.slot;
    }
    expectShown(level.scoreSuffix);
  }
  // These three belong to no level, so the loop over the catalogue does not reach them.
  expectShown(content::rightMark);
  expectShown(content::wrongMark);
  expectShown(content::totalScoreLabel);
}

// What the companion and the glossary head each screen with: a narrative's title, a level's
// name, and for the screens without a title a name of their own.
TEST(English, EveryScreenHasItsHeading) {
  // The pairs stand in the order of screens(), which the loop follows by index, so a new screen
  // needs its pair at the same position.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"preface", "Preface"},
      {"hong-kong-1989", "Hong Kong, 1989"},
      {"hong-kong-1991", "Hong Kong, 1991"},
      {"foreign-interlude", "Foreign political systems"},
      {"united-states", "United States"},
      {"united-kingdom", "United Kingdom"},
      {"china", "China"},
      {"france", "France"},
      {"interlude-1997", "Proposals for the political system after 1997"},
      {"proposal-89", "The Group of 89 proposal"},
      {"proposal-190", "The Group of 190 proposal"},
      {"mainstream-title", "The mainstream proposal for the political system, adopted in 1989 by the plenary "
                           "session of the Basic Law Drafting Committee after amendment"},
      {"mainstream-table", "The mainstream proposal"},
      {"conclusion", "Conclusion"},
      {"marks", "Marks written while a chart is answered"},
      {"report", "Final report"},
  };
  // Equal sizes make the shared index valid for both lists, and the fatal check stops the test
  // before the loop could read past the end of either.
  ASSERT_EQ(screens().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(screens()[i].key, cases[i].first);
    // Prints the key with a mismatch, since the heading alone may not tell which screen it belongs
    // to.
    EXPECT_EQ(screens()[i].heading, cases[i].second) << cases[i].first;
  }
}

TEST(English, TheProposalsAreHeadedByTheGroupsThatMadeThem) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"proposal-89", "The Group of 89 proposal"},
      {"proposal-190", "The Group of 190 proposal"},
  };
  for (const auto& [key, heading] : cases) {
    // Looks the screens up by key, so unlike the test above this one does not depend on their
    // position in the table.
    const ScreenEnglish* screen = findScreen(key);
    ASSERT_NE(screen, nullptr) << key;
    EXPECT_EQ(screen->heading, heading) << key;
  }
}

TEST(English, CandidatesKeepTheirNumbers) {
  const ScreenEnglish* screen = findScreen("hong-kong-1989");
  ASSERT_NE(screen, nullptr);
  // The exact count comes first and is fatal, because the next lines read index 6 directly.
  ASSERT_EQ(screen->candidates.size(), 9u);
  // The list is indexed from 0 and the slots count from 1, so the seventh candidate has index 6
  // and slot 7. This level has a candidate in each of its nine slots, so the two differ by one
  // throughout.
  EXPECT_EQ(screen->candidates[6].slot, 7);
  EXPECT_EQ(screen->candidates[6].label.english, "Governor");
}

}  // namespace
}  // namespace polity::english
