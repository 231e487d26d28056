// SPDX-License-Identifier: MIT
#pragma once
// The level catalogue: everything in which one quiz level differs from another.

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "content/screen_texts.h"

namespace polity::content {

inline constexpr int candidateSlots = 9;
inline constexpr int endMarker = 100;

struct CandidateLabel {
  int slot;
  std::string_view text;  // Big5 bytes
};

struct BlankSpec {
  int row;
  int column;
  int correct;
};

struct LevelSpec {
  std::string_view key;  // content/screen_keys.h
  int playPosition;
  int levelNumber;
  std::string_view chartTitle;  // UTF-8: the level's name in messages, never on the screen
  std::span<const CandidateLabel> candidateLabels;
  int candidatesListed;
  int maxAnswer;
  int pointsPerRight;
  std::string_view scoreSuffix;  // Big5 bytes
  std::optional<int> passMark;
  std::span<const int> answerKey;  // the level's part of the AnswerKeyStore, end marker included
  const ChartScreen& questionChart;
  const ChartScreen& answerChart;
};

// The answer keys of all levels, one after another in play order: 52 blanks and
// 8 end markers, three values each.
inline constexpr std::size_t answerKeyValues = 180;
extern const std::array<int, answerKeyValues> AnswerKeyStore;

extern const std::array<LevelSpec, 8> LevelCatalogue;

// Position in the AnswerKeyStore; read front to back, put back by rewindKeys.
class AnswerKeyReader {
 public:
  // The next three values (row, column, correct). Nothing when the store is used up,
  // which the stored keys never allow in play.
  std::optional<BlankSpec> readBlank();
  void rewindKeys() { position_ = 0; }
  std::size_t position() const { return position_; }

 private:
  std::size_t position_ = 0;
};

}  // namespace polity::content
