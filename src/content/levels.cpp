// SPDX-License-Identifier: MIT
// The eight quiz levels in play order, their candidate labels and answer keys.
#include "content/levels.h"

#include <algorithm>

#include "content/big5_literal.h"
#include "content/charts.h"
#include "content/screen_keys.h"

namespace polity::content {

namespace {

// The slot number ties a label to the third value of an answer key triple: this level's first
// blank is 3, 41, 5, so its answer is slot 5, 英女皇. Slot 4 is the odd one out, since nine
// candidates stand against eight blanks and no triple of hongKong1989Key asks for it. Renumbering
// a label means changing the key with it.
constexpr CandidateLabel hongKong1989Labels[] = {
    {1, "14 名 民 選"_big5},
    {2, "各 政 府 部 門"_big5},
    {3, "10 名 官 守"_big5},
    {4, "功 能 團 體"_big5},
    {5, "英 女 皇"_big5},
    {6, "各 級 法 院 法 官"_big5},
    {7, "港  督"_big5},
    {8, "布 政 司"_big5},
    {9, "選 舉 團"_big5},
};
constexpr CandidateLabel hongKong1991Labels[] = {
    {1, "14 議員"_big5},
    {2, "2 議員"_big5},
    {3, "10 名 官 守"_big5},
    {4, "功能團體"_big5},
    {5, "英 女 皇"_big5},
    {6, "最 高 法 院 法 官"_big5},
    {7, "港  督"_big5},
    {8, "布 政 司"_big5},
    {9, "行 政 局"_big5},
};
// Slot numbers count only within one level: slot 5 is 參議院 here but 英女皇 in both Hong Kong levels.
constexpr CandidateLabel unitedStatesLabels[] = {
    {1, "眾 議 院"_big5},
    {2, "總 統"_big5},
    {3, "聯 邦 法 院 法 官"_big5},
    {4, "選 舉 人 團"_big5},
    {5, "參 議 院"_big5},
    {6, "各 政 府 部 門 首 長"_big5},
    {7, "各 級 公 務 員"_big5},
};
// Slot 7 has an entry, but the catalogue sets candidatesListed and maxAnswer to 6 for this level,
// and no triple in unitedKingdomKey has 7 as its answer.
constexpr CandidateLabel unitedKingdomLabels[] = {
    {1, "各 級 公 務 員"_big5},
    {2, "內 閣 成 員"_big5},
    {3, "英 女 皇"_big5},
    {4, "首 相"_big5},
    {5, "上 議 院"_big5},
    {6, "最 高 法 院 法 官"_big5},
    {7, ""_big5},
};
constexpr CandidateLabel chinaLabels[] = {
    {1, "國 家 軍 委 會"_big5},
    {2, "總 理"_big5},
    {3, "國 務 院"_big5},
    {4, "地 方 檢 察 院"_big5},
    {5, "國 家 主 席"_big5},
    {6, "地 方 政 府"_big5},
    {7, "地 方 人 民 法 院"_big5},
    {8, "人 大 常 委 會"_big5},
};
constexpr CandidateLabel franceLabels[] = {
    {1, "上 議 院"_big5},
    {2, "國 民 議 會"_big5},
    {3, "總 統"_big5},
    {4, "各 級 法 院 法 官"_big5},
};
constexpr CandidateLabel proposal89Labels[] = {
    {1, "法定團體"_big5},
    {2, "行政會議"_big5},
    {3, "軍 隊"_big5},
    {4, "行 政 首 長"_big5},
    {5, "公 務 員"_big5},
};
constexpr CandidateLabel proposal190Labels[] = {
    {1, "功 能 團 體"_big5},
    {2, "行政會議"_big5},
    {3, "各主要官員"_big5},
    {4, "中  央"_big5},
    {5, "各 級 公 務 員"_big5},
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
// Seven blanks and the marker make 24 values. In the store they start at offset 57, after the 27
// and 30 values of the two levels before.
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
constexpr int unitedKingdomKey[] = {
    3, 31, 3,
    9, 8, 5,
    9, 35, 4,
    9, 59, 6,
    13, 35, 2,
    22, 33, 1,
    100, 100, 100,
};
// This key is fifth in levelKeys because the store follows play order, although the catalogue
// gives the level the number 6. Exchanging it with franceKey there would hand both levels the
// wrong blanks.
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
// The answers run 4, 2, 3, 1, 5 just as in proposal89Key, but the blanks lie elsewhere and the
// slots carry other labels (slot 4 is 中央 here, 行政首長 there), so one key can't serve both levels.
constexpr int proposal190Key[] = {
    4, 26, 4,
    14, 32, 2,
    14, 44, 3,
    18, 14, 1,
    21, 40, 5,
    100, 100, 100,
};

// In play order, as the store holds them.
constexpr std::array<std::span<const int>, 8> levelKeys{
    hongKong1989Key,
    hongKong1991Key,
    unitedStatesKey,
    unitedKingdomKey,
    chinaKey,
    franceKey,
    proposal89Key,
    proposal190Key,
};

// Adds up the lengths of the first `levels` keys, markers included, which is also the offset at
// which the next key starts: 0 gives 0, 2 gives 27 + 30 = 57, and 8 gives the whole store. The
// argument must not exceed the number of keys.
constexpr std::size_t storedLength(std::size_t levels) {
  std::size_t length = 0;
  for (std::size_t i = 0; i < levels; ++i) length += levelKeys[i].size();
  return length;
}
// Ties the hand-written size in the header to the keys. If the constant were too large, the store
// would end in zeros that readBlank would return as blanks.
static_assert(storedLength(levelKeys.size()) == answerKeyValues);

}  // namespace

// Joined at compile time; the game reads it as one sequence.
constinit const std::array<int, answerKeyValues> AnswerKeyStore = [] {
  std::array<int, answerKeyValues> store{};
  auto to = store.begin();
  // std::copy returns the place after the last value written, so each key starts where the one
  // before ended: the first fills 0 to 26 and the second starts at 27.
  for (const auto key : levelKeys) to = std::copy(key.begin(), key.end(), to);
  return store;
}();

namespace {

// A level's part of the store: the parts before it give the offset.
constexpr std::span<const int> storedKey(int playPosition) {
  // Play positions count from 1, so the argument must be 1 to 8. It is the play position that
  // counts here, not the level number, which differs for China and France.
  const auto level = static_cast<std::size_t>(playPosition - 1);
  return std::span(AnswerKeyStore).subspan(storedLength(level), levelKeys[level].size());
}

}  // namespace

// An entry's index is its playPosition less one. The total in scoreSuffix is written by hand and
// has to agree with the key: France has four blanks at 20 points, hence /80. Adding or removing a
// blank therefore also means changing the suffix and answerKeyValues. The answerKey spans point
// into AnswerKeyStore and the charts are held by reference, so nothing is copied.
constinit const std::array<LevelSpec, 8> LevelCatalogue{{
    {.key = keys::hongKong1989, .playPosition = 1, .levelNumber = 1, .chartTitle = "香港政制(1989)",
     .candidateLabels = hongKong1989Labels, .candidatesListed = 9, .maxAnswer = 9, .pointsPerRight = 10,
     .scoreSuffix = "/80 分"_big5, .passMark = 45, .answerKey = storedKey(1),
     .questionChart = hongKong1989QuestionChart, .answerChart = hongKong1989AnswerChart},
    {.key = keys::hongKong1991, .playPosition = 2, .levelNumber = 2, .chartTitle = "香港政制(1991)",
     .candidateLabels = hongKong1991Labels, .candidatesListed = 9, .maxAnswer = 9, .pointsPerRight = 10,
     .scoreSuffix = "/90 分"_big5, .passMark = 35, .answerKey = storedKey(2),
     .questionChart = hongKong1991QuestionChart, .answerChart = hongKong1991AnswerChart},
    {.key = keys::unitedStates, .playPosition = 3, .levelNumber = 3, .chartTitle = "( 美國政制)",
     .candidateLabels = unitedStatesLabels, .candidatesListed = 7, .maxAnswer = 7, .pointsPerRight = 10,
     .scoreSuffix = "/70 分"_big5, .passMark = 25, .answerKey = storedKey(3),
     .questionChart = unitedStatesQuestionChart, .answerChart = unitedStatesAnswerChart},
    {.key = keys::unitedKingdom, .playPosition = 4, .levelNumber = 4, .chartTitle = "(英國政制)",
     .candidateLabels = unitedKingdomLabels, .candidatesListed = 6, .maxAnswer = 6, .pointsPerRight = 10,
     .scoreSuffix = "/60 分"_big5, .passMark = 25, .answerKey = storedKey(4),
     .questionChart = unitedKingdomQuestionChart, .answerChart = unitedKingdomAnswerChart},
    {.key = keys::china, .playPosition = 5, .levelNumber = 6, .chartTitle = "(中國政制)",
     .candidateLabels = chinaLabels, .candidatesListed = 8, .maxAnswer = 8, .pointsPerRight = 10,
     .scoreSuffix = "/80 分"_big5, .passMark = 35, .answerKey = storedKey(5),
     .questionChart = chinaQuestionChart, .answerChart = chinaAnswerChart},
    {.key = keys::france, .playPosition = 6, .levelNumber = 5, .chartTitle = "法 國 政 制 方 案",
     .candidateLabels = franceLabels, .candidatesListed = 4, .maxAnswer = 4, .pointsPerRight = 20,
     .scoreSuffix = "/80 分"_big5, .passMark = 40, .answerKey = storedKey(6),
     .questionChart = franceQuestionChart, .answerChart = franceAnswerChart},
    {.key = keys::proposal89, .playPosition = 7, .levelNumber = 7, .chartTitle = "89 人 方 案",
     .candidateLabels = proposal89Labels, .candidatesListed = 5, .maxAnswer = 5, .pointsPerRight = 20,
     .scoreSuffix = "/100 分"_big5, .passMark = std::nullopt, .answerKey = storedKey(7),
     .questionChart = proposal89QuestionChart, .answerChart = proposal89AnswerChart},
    {.key = keys::proposal190, .playPosition = 8, .levelNumber = 8, .chartTitle = "190 方 案",
     .candidateLabels = proposal190Labels, .candidatesListed = 5, .maxAnswer = 5, .pointsPerRight = 20,
     .scoreSuffix = "/100 分"_big5, .passMark = std::nullopt, .answerKey = storedKey(8),
     .questionChart = proposal190QuestionChart, .answerChart = proposal190AnswerChart},
}};

// Knows nothing of levels: an end marker comes back as an ordinary blank of 100, 100, 100, and the
// caller has to recognise it. Reading the marker also moves past it, so after the first level's
// nine triples the position is 27, the start of the second key.
std::optional<BlankSpec> AnswerKeyReader::readBlank() {
  // The last triple starts at 177, and 177 + 3 = 180 still passes. At 180 the result is empty and
  // the position stays put until rewindKeys.
  if (position_ + 3 > AnswerKeyStore.size()) return std::nullopt;
  const BlankSpec blank{AnswerKeyStore[position_], AnswerKeyStore[position_ + 1],
                        AnswerKeyStore[position_ + 2]};
  position_ += 3;
  return blank;
}

}  // namespace polity::content
