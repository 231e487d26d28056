// SPDX-License-Identifier: MIT
// The quiz levels in play order, their candidate labels with their English, and their
// answer keys. Adding a level: docs/DEVELOPING.md, "Adding a level".
#include "content/levels.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include "content/big5_literal.h"
#include "content/charts.h"
#include "content/screen_keys.h"
#include "content/shared_names.h"

namespace polity::content {

namespace {

using namespace names;

// The third value of each blank in the level's key is a slot of this table: the key's first blank
// (3, 41, 5) is answered by slot 5, 英 女 皇. Reordering the labels therefore means renumbering the
// key as well. Slot 4 is a distractor here, since none of the eight blanks has it as its answer.
constexpr CandidateLabel hongKong1989Labels[] = {
    {1, "14 名 民 選"_text, "14 elected members"},
    {2, "各 政 府 部 門"_text, "Government departments"},
    {3, "10 名 官 守"_text, "10 official members"},
    {4, "功 能 團 體"_text, functionalConstituencies},
    {5, "英 女 皇"_text, theQueen},
    {6, "各 級 法 院 法 官"_text, judgesOfAllCourts},
    {7, "港  督"_text, governor},
    {8, "布 政 司"_text, chiefSecretary},
    {9, "選 舉 團"_text, "Electoral college"},
};
// Slots do not carry over between levels: 功能團體 is no blank's answer in 1989 but fills the blank at
// row 17, column 9 here, and slot 9 is a different body in each table. The spacing inside a label
// is what gets written on the chart, so it may differ from another level's spelling of the same
// name.
constexpr CandidateLabel hongKong1991Labels[] = {
    {1, "14 議員"_text, "14 members"},
    {2, "2 議員"_text, "2 members"},
    {3, "10 名 官 守"_text, "10 official members"},
    {4, "功能團體"_text, functionalConstituencies},
    {5, "英 女 皇"_text, theQueen},
    {6, "最 高 法 院 法 官"_text, hongKongSupremeCourtJudges},
    {7, "港  督"_text, governor},
    {8, "布 政 司"_text, chiefSecretary},
    {9, "行 政 局"_text, executiveCouncil},
};
constexpr CandidateLabel unitedStatesLabels[] = {
    {1, "眾 議 院"_text, "House of Representatives"},
    {2, "總 統"_text, "President"},
    {3, "聯 邦 法 院 法 官"_text, "Judges of the federal courts"},
    {4, "選 舉 人 團"_text, "Electoral College"},
    {5, "參 議 院"_text, "Senate"},
    {6, "各 政 府 部 門 首 長"_text, "Heads of the executive departments"},
    {7, "各 級 公 務 員"_text, civilServantsOfAllGrades},
};
// Slot 7 is an empty label that is neither listed nor accepted, because the level sets
// candidatesListed and maxAnswer to 6. The label check allows this: it wants both numbers within
// the table's size, not equal to it.
constexpr CandidateLabel unitedKingdomLabels[] = {
    {1, "各 級 公 務 員"_text, civilServantsOfAllGrades},
    {2, "內 閣 成 員"_text, "Members of the Cabinet"},
    {3, "英 女 皇"_text, theQueen},
    {4, "首 相"_text, "Prime Minister"},
    {5, "上 議 院"_text, "House of Lords"},
    {6, "最 高 法 院 法 官"_text, "Senior judges (the Law Lords)"},
    {7, ""_text, ""},
};
constexpr CandidateLabel chinaLabels[] = {
    {1, "國 家 軍 委 會"_text, "Central Military Commission"},
    {2, "總 理"_text, "Premier"},
    {3, "國 務 院"_text, "State Council"},
    {4, "地 方 檢 察 院"_text, "Local people's procuratorates"},
    {5, "國 家 主 席"_text, "President of the People's Republic of China"},
    {6, "地 方 政 府"_text, "Local people's governments"},
    {7, "地 方 人 民 法 院"_text, "Local people's courts"},
    {8, "人 大 常 委 會"_text, "Standing Committee of the National People's Congress"},
};
constexpr CandidateLabel franceLabels[] = {
    {1, "上 議 院"_text, "Senate"},
    {2, "國 民 議 會"_text, "National Assembly"},
    {3, "總 統"_text, "President of the Republic"},
    {4, "各 級 法 院 法 官"_text, judgesOfAllCourts},
};
constexpr CandidateLabel proposal89Labels[] = {
    {1, "法定團體"_text, "Statutory bodies"},
    {2, "行政會議"_text, executiveCouncil},
    {3, "軍 隊"_text, armedForces},
    {4, "行 政 首 長"_text, chiefExecutive},
    {5, "公 務 員"_text, "Civil servants"},
};
constexpr CandidateLabel proposal190Labels[] = {
    {1, "功 能 團 體"_text, functionalConstituencies},
    {2, "行政會議"_text, executiveCouncil},
    {3, "各主要官員"_text, principalOfficials},
    {4, "中  央"_text, centralAuthorities},
    {5, "各 級 公 務 員"_text, civilServantsOfAllGrades},
};

// Each level's blanks in the order they are asked: row, column, correct slot; the
// level ends with the marker 100, 100, 100.
constexpr int hongKong1989Key[] = {
    3, 41, 5,
    7, 42, 7,
    11, 3, 3,
    11, 45, 8,
    13, 17, 1,
    17, 3, 9,
    17, 39, 2,
    17, 59, 6,
    100, 100, 100,
};
// Nine blanks at 10 points make the 90 of this level's scoreSuffix. The suffix is fixed text that
// no assertion compares with the key, so adding or removing a blank means changing it, and
// probably passMark, by hand.
constexpr int hongKong1991Key[] = {
    3, 41, 5,
    7, 42, 7,
    11, 3, 3,
    11, 33, 9,
    11, 45, 8,
    11, 59, 6,
    13, 13, 1,
    13, 23, 2,
    17, 9, 4,
    100, 100, 100,
};
constexpr int unitedStatesKey[] = {
    5, 6, 1,
    5, 19, 5,
    5, 40, 2,
    5, 58, 3,
    9, 47, 6,
    12, 36, 4,
    15, 47, 7,
    100, 100, 100,
};
// Six blanks for the six accepted slots, each used once; the empty slot 7 must not appear here as
// an answer.
constexpr int unitedKingdomKey[] = {
    3, 31, 3,
    9, 8, 5,
    9, 35, 4,
    9, 59, 6,
    13, 35, 2,
    22, 33, 1,
    100, 100, 100,
};
// Blanks sharing a row are told apart by column: row 9 is asked at columns 33, 49 and 60, with
// slots 5, 2 and 1 as the answers.
constexpr int chinaKey[] = {
    3, 60, 8,
    9, 33, 5,
    9, 49, 2,
    9, 60, 1,
    14, 51, 3,
    19, 3, 4,
    19, 21, 7,
    19, 45, 6,
    100, 100, 100,
};
// Four blanks at 20 points, not 10, give this level its 80.
constexpr int franceKey[] = {
    3, 43, 3,
    10, 4, 1,
    12, 4, 2,
    14, 55, 4,
    100, 100, 100,
};
constexpr int proposal89Key[] = {
    8, 16, 4,
    13, 28, 2,
    13, 70, 3,
    16, 22, 1,
    21, 46, 5,
    100, 100, 100,
};
// The answers run 4, 2, 3, 1, 5, the same as in the 89 key, but they point into this level's own
// labels: slot 4 is 中  央 here and 行 政 首 長 there.
constexpr int proposal190Key[] = {
    4, 26, 4,
    14, 32, 2,
    14, 44, 3,
    18, 14, 1,
    21, 40, 5,
    100, 100, 100,
};

// The levels in play order: a level's place here is its play position, and the store
// holds the keys in this order. Each names its own key; the catalogue below reads it
// from the store instead.
constexpr LevelSpec levelsAsWritten[] = {
    {.key = keys::hongKong1989, .levelNumber = 1, .chartTitle = "香港政制(1989)",
     .chartTitleEnglish = "Hong Kong's political system (1989)", .englishName = "Hong Kong, 1989",
     .candidateLabels = hongKong1989Labels, .candidatesListed = 9, .maxAnswer = 9, .pointsPerRight = 10,
     .scoreSuffix = {"/80 分"_text, "/80 points"}, .passMark = 45, .answerKey = hongKong1989Key,
     .questionChart = hongKong1989QuestionChart, .answerChart = hongKong1989AnswerChart},
    {.key = keys::hongKong1991, .levelNumber = 2, .chartTitle = "香港政制(1991)",
     .chartTitleEnglish = "Hong Kong's political system (1991)", .englishName = "Hong Kong, 1991",
     .candidateLabels = hongKong1991Labels, .candidatesListed = 9, .maxAnswer = 9, .pointsPerRight = 10,
     .scoreSuffix = {"/90 分"_text, "/90 points"}, .passMark = 35, .answerKey = hongKong1991Key,
     .questionChart = hongKong1991QuestionChart, .answerChart = hongKong1991AnswerChart},
    {.key = keys::unitedStates, .levelNumber = 3, .chartTitle = "( 美國政制)",
     .chartTitleEnglish = "(The political system of the United States)", .englishName = "United States",
     .candidateLabels = unitedStatesLabels, .candidatesListed = 7, .maxAnswer = 7, .pointsPerRight = 10,
     .scoreSuffix = {"/70 分"_text, "/70 points"}, .passMark = 25, .answerKey = unitedStatesKey,
     .questionChart = unitedStatesQuestionChart, .answerChart = unitedStatesAnswerChart},
    {.key = keys::unitedKingdom, .levelNumber = 4, .chartTitle = "(英國政制)",
     .chartTitleEnglish = "(The political system of the United Kingdom)", .englishName = "United Kingdom",
     .candidateLabels = unitedKingdomLabels, .candidatesListed = 6, .maxAnswer = 6, .pointsPerRight = 10,
     .scoreSuffix = {"/60 分"_text, "/60 points"}, .passMark = 25, .answerKey = unitedKingdomKey,
     .questionChart = unitedKingdomQuestionChart, .answerChart = unitedKingdomAnswerChart},
    {.key = keys::china, .levelNumber = 6, .chartTitle = "(中國政制)",
     .chartTitleEnglish = "(The political system of China)", .englishName = "China",
     .candidateLabels = chinaLabels, .candidatesListed = 8, .maxAnswer = 8, .pointsPerRight = 10,
     .scoreSuffix = {"/80 分"_text, "/80 points"}, .passMark = 35, .answerKey = chinaKey,
     .questionChart = chinaQuestionChart, .answerChart = chinaAnswerChart},
    {.key = keys::france, .levelNumber = 5, .chartTitle = "法 國 政 制 方 案",
     .chartTitleEnglish = "Scheme of the French political system", .englishName = "France",
     .candidateLabels = franceLabels, .candidatesListed = 4, .maxAnswer = 4, .pointsPerRight = 20,
     .scoreSuffix = {"/80 分"_text, "/80 points"}, .passMark = 40, .answerKey = franceKey,
     .questionChart = franceQuestionChart, .answerChart = franceAnswerChart},
    {.key = keys::proposal89, .levelNumber = 7, .chartTitle = "89 人 方 案",
     .chartTitleEnglish = "The Group of 89 proposal", .englishName = "The Group of 89 proposal",
     .candidateLabels = proposal89Labels, .candidatesListed = 5, .maxAnswer = 5, .pointsPerRight = 20,
     .scoreSuffix = {"/100 分"_text, "/100 points"}, .passMark = std::nullopt, .answerKey = proposal89Key,
     .questionChart = proposal89QuestionChart, .answerChart = proposal89AnswerChart},
    {.key = keys::proposal190, .levelNumber = 8, .chartTitle = "190 方 案",
     .chartTitleEnglish = "The Group of 190 proposal", .englishName = "The Group of 190 proposal",
     .candidateLabels = proposal190Labels, .candidatesListed = 5, .maxAnswer = 5, .pointsPerRight = 20,
     .scoreSuffix = {"/100 分"_text, "/100 points"}, .passMark = std::nullopt, .answerKey = proposal190Key,
     .questionChart = proposal190QuestionChart, .answerChart = proposal190AnswerChart},
};

// Whole blanks, then one end marker: nothing is read past a level's own key.
constexpr bool keyIsWhole(const LevelSpec& level) {
  // The size test comes first because the sizes are unsigned: with fewer than three values,
  // key.size() - 3 below would wrap round to a huge index.
  const auto key = level.answerKey;
  if (key.size() < 3 || key.size() % 3 != 0) return false;
  // Stops before the last three values, which must be the marker. For the 27 values of
  // hongKong1989Key, i runs from 0 to 21 over eight blanks. A row of 100 found here would end the
  // level early, so it is rejected; a key holding the marker alone passes.
  for (std::size_t i = 0; i + 3 < key.size(); i += 3) {
    if (key[i] == endMarker) return false;
  }
  return key[key.size() - 3] == endMarker && key[key.size() - 2] == endMarker && key.back() == endMarker;
}
// Runs at compile time, so a badly formed key stops the build instead of shifting the reading of
// the levels stored after it.
static_assert(std::all_of(std::begin(levelsAsWritten), std::end(levelsAsWritten), keyIsWhole),
              "a level's key is not whole blanks and one end marker");

// Slots 1, 2, ... in order, all within the CandidateList, the listed ones among them: level
// play writes the chosen slot's label unchecked, and the companion lists the first ones.
constexpr bool labelsFitTheList(const LevelSpec& level) {
  // A label's slot must be its index plus one, which lets a chosen slot s be looked up as labels[s
  // - 1] without a search.
  const auto& labels = level.candidateLabels;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (labels[i].slot != static_cast<int>(i) + 1) return false;
  }
  // The label count is capped by candidateSlots (9), while candidatesListed and maxAnswer are each
  // held between 1 and the label count. They are not compared with each other.
  return labels.size() <= static_cast<std::size_t>(candidateSlots) && level.candidatesListed >= 1 &&
         level.candidatesListed <= static_cast<int>(labels.size()) && level.maxAnswer >= 1 &&
         level.maxAnswer <= static_cast<int>(labels.size());
}
static_assert(std::all_of(std::begin(levelsAsWritten), std::end(levelsAsWritten), labelsFitTheList),
              "a level's labels are not slots 1, 2, ... within the list, or it accepts a slot it has no label for");

// Counted separately because the array's size must be known before it can be filled. The eight
// keys, markers included, come to 27 + 30 + 24 + 21 + 27 + 15 + 18 + 18 = 180 values.
constexpr std::size_t storedValues = [] {
  std::size_t values = 0;
  for (const auto& level : levelsAsWritten) values += level.answerKey.size();
  return values;
}();

// Joined at compile time; the game reads it as one sequence.
constexpr std::array<int, storedValues> store = [] {
  // std::copy returns the place after the last value it wrote, so each key starts right where the
  // previous marker ends. Both loops walk the same levels, so the array is filled exactly.
  std::array<int, storedValues> joined{};
  auto to = joined.begin();
  for (const auto& level : levelsAsWritten) to = std::copy(level.answerKey.begin(), level.answerKey.end(), to);
  return joined;
}();

// A level as the catalogue holds it: numbered by its place, its key its part of the store.
constexpr LevelSpec placed(std::size_t index) {
  // The offset is the total length of the keys before this one. United States, at index 2, gets 27
  // + 30 = 57 and play position 3. China, at index 4, gets offset 102 and play position 5,
  // although its levelNumber is 6: the position follows the array, not that field.
  std::size_t offset = 0;
  for (std::size_t i = 0; i < index; ++i) offset += levelsAsWritten[i].answerKey.size();
  LevelSpec level = levelsAsWritten[index];
  level.playPosition = static_cast<int>(index) + 1;
  // Moves the key from the level's own array to its copy in the store. AnswerKeyReader works out
  // its start by subtracting pointers, which is defined only within one array.
  level.answerKey = std::span<const int>(store).subspan(offset, level.answerKey.size());
  return level;
}

// LevelSpec has reference members, so it can be neither default-constructed nor assigned, and the
// array cannot be filled in a loop as the store is. The index pack builds every element in place,
// one placed(index) per level.
constexpr auto catalogue = []<std::size_t... index>(std::index_sequence<index...>) {
  return std::array<LevelSpec, sizeof...(index)>{placed(index)...};
}(std::make_index_sequence<std::size(levelsAsWritten)>{});

}  // namespace

// constinit guarantees that both spans are set before any run-time initialisation, so static
// objects in other source files can use them whatever the start-up order.
constinit const std::span<const int> AnswerKeyStore{store};
constinit const std::span<const LevelSpec> LevelCatalogue{catalogue};

// Matches the whole key exactly. The pointer leads into the static catalogue, so it stays valid
// throughout the run and must not be freed. A key that belongs to another kind of screen, such as
// "preface", gives nullptr.
const LevelSpec* findLevel(std::string_view key) {
  const auto it = std::find_if(catalogue.begin(), catalogue.end(), [key](const LevelSpec& level) { return level.key == key; });
  return it == catalogue.end() ? nullptr : &*it;
}

// `level` must have its key in the store, as those from LevelCatalogue or findLevel do. For United
// States the difference is 57, the position a reader reaches after going through the first two
// levels with their markers.
AnswerKeyReader::AnswerKeyReader(const LevelSpec& level)
    : position_(static_cast<std::size_t>(level.answerKey.data() - AnswerKeyStore.data())) {}

// The end marker comes back like any blank, as {100, 100, 100}, so the caller has to test for
// endMarker. Reading on past it yields the next level's first blank.
std::optional<BlankSpec> AnswerKeyReader::readBlank() {
  // With 180 values the last good start is 177. At 180 the result is empty and the position stays
  // put, so further calls also return nothing until rewindKeys.
  if (position_ + 3 > AnswerKeyStore.size()) return std::nullopt;
  const BlankSpec blank{AnswerKeyStore[position_], AnswerKeyStore[position_ + 1],
                        AnswerKeyStore[position_ + 2]};
  position_ += 3;
  return blank;
}

}  // namespace polity::content
