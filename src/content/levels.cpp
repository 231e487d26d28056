// SPDX-License-Identifier: MIT
// The eight quiz levels in play order, their candidate labels and answer keys.
#include "content/levels.h"

#include "content/big5_literal.h"
#include "content/charts.h"

namespace polity::content {

namespace {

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
constexpr CandidateLabel unitedStatesLabels[] = {
    {1, "眾 議 院"_big5},
    {2, "總 統"_big5},
    {3, "聯 邦 法 院 法 官"_big5},
    {4, "選 舉 人 團"_big5},
    {5, "參 議 院"_big5},
    {6, "各 政 府 部 門 首 長"_big5},
    {7, "各 級 公 務 員"_big5},
};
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

}  // namespace

// row, column, correct slot; each level ends with the marker 100, 100, 100.
const std::array<int, answerKeyValues> AnswerKeyStore{
    // hongKong1989
    3, 41, 5,
    7, 42, 7,
    11, 3, 3,
    11, 45, 8,
    13, 17, 1,
    17, 3, 9,
    17, 39, 2,
    17, 59, 6,
    100, 100, 100,
    // hongKong1991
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
    // unitedStates
    5, 6, 1,
    5, 19, 5,
    5, 40, 2,
    5, 58, 3,
    9, 47, 6,
    12, 36, 4,
    15, 47, 7,
    100, 100, 100,
    // unitedKingdom
    3, 31, 3,
    9, 8, 5,
    9, 35, 4,
    9, 59, 6,
    13, 35, 2,
    22, 33, 1,
    100, 100, 100,
    // china
    3, 60, 8,
    9, 33, 5,
    9, 49, 2,
    9, 60, 1,
    14, 51, 3,
    19, 3, 4,
    19, 21, 7,
    19, 45, 6,
    100, 100, 100,
    // france
    3, 43, 3,
    10, 4, 1,
    12, 4, 2,
    14, 55, 4,
    100, 100, 100,
    // proposal89
    8, 16, 4,
    13, 28, 2,
    13, 70, 3,
    16, 22, 1,
    21, 46, 5,
    100, 100, 100,
    // proposal190
    4, 26, 4,
    14, 32, 2,
    14, 44, 3,
    18, 14, 1,
    21, 40, 5,
    100, 100, 100,
};

const std::array<LevelSpec, 8> LevelCatalogue{{
    {1, 1, "香港政制(1989)", hongKong1989Labels, 9, 9, 10, "/80 分"_big5, 45,
     std::span(AnswerKeyStore).subspan(0, 27), hongKong1989QuestionChart, hongKong1989AnswerChart},
    {2, 2, "香港政制(1991)", hongKong1991Labels, 9, 9, 10, "/90 分"_big5, 35,
     std::span(AnswerKeyStore).subspan(27, 30), hongKong1991QuestionChart, hongKong1991AnswerChart},
    {3, 3, "( 美國政制)", unitedStatesLabels, 7, 7, 10, "/70 分"_big5, 25,
     std::span(AnswerKeyStore).subspan(57, 24), unitedStatesQuestionChart, unitedStatesAnswerChart},
    {4, 4, "(英國政制)", unitedKingdomLabels, 6, 6, 10, "/60 分"_big5, 25,
     std::span(AnswerKeyStore).subspan(81, 21), unitedKingdomQuestionChart, unitedKingdomAnswerChart},
    {5, 6, "(中國政制)", chinaLabels, 8, 8, 10, "/80 分"_big5, 35,
     std::span(AnswerKeyStore).subspan(102, 27), chinaQuestionChart, chinaAnswerChart},
    {6, 5, "法 國 政 制 方 案", franceLabels, 4, 4, 20, "/80 分"_big5, 40,
     std::span(AnswerKeyStore).subspan(129, 15), franceQuestionChart, franceAnswerChart},
    {7, 7, "89 人 方 案", proposal89Labels, 5, 5, 20, "/100 分"_big5, std::nullopt,
     std::span(AnswerKeyStore).subspan(144, 18), proposal89QuestionChart, proposal89AnswerChart},
    {8, 8, "190 方 案", proposal190Labels, 5, 5, 20, "/100 分"_big5, std::nullopt,
     std::span(AnswerKeyStore).subspan(162, 18), proposal190QuestionChart, proposal190AnswerChart},
}};

std::optional<BlankSpec> AnswerKeyReader::readBlank() {
  if (position_ + 3 > AnswerKeyStore.size()) return std::nullopt;
  const BlankSpec blank{AnswerKeyStore[position_], AnswerKeyStore[position_ + 1],
                        AnswerKeyStore[position_ + 2]};
  position_ += 3;
  return blank;
}

}  // namespace polity::content
