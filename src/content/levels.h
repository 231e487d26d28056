// SPDX-License-Identifier: MIT
#pragma once
// The level catalogue: everything in which one quiz level differs from another, each text
// with its English (content/translated_text.h), which the game never reads.

#include <optional>
#include <span>
#include <string_view>

#include "content/screen_texts.h"
#include "content/translated_text.h"

namespace polity::content {

inline constexpr int candidateSlots = 9;
inline constexpr int endMarker = 100;

struct CandidateLabel {
  constexpr CandidateLabel(int slot, ScreenText written, std::string_view english)
      : slot(slot), text(written.big5), chinese(written.utf8), english(english) {}

  int slot;
  std::string_view text;     // Big5 bytes
  std::string_view chinese;  // UTF-8
  std::string_view english;
};

struct BlankSpec {
  int row;
  int column;
  int correct;
};

struct LevelSpec {
  std::string_view key;  // content/screen_keys.h
  int playPosition = 0;  // its place in the catalogue from 1, numbered by the catalogue
  int levelNumber;
  std::string_view chartTitle;  // UTF-8: the level's name in messages, never on the screen
  std::string_view chartTitleEnglish;
  std::string_view englishName;  // what the companion heads the level with
  std::span<const CandidateLabel> candidateLabels;
  int candidatesListed;
  int maxAnswer;
  int pointsPerRight;
  TranslatedText scoreSuffix;
  std::optional<int> passMark;
  std::span<const int> answerKey;  // the level's part of the AnswerKeyStore, end marker included
  const ChartScreen& questionChart;
  const ChartScreen& answerChart;
};

// The answer keys of all levels, one after another in play order, three values a blank
// and an end marker closing each level.
extern const std::span<const int> AnswerKeyStore;

// The quiz levels in play order.
extern const std::span<const LevelSpec> LevelCatalogue;

// The level under `key`, or nullptr.
const LevelSpec* findLevel(std::string_view key);

// Position in the AnswerKeyStore; read front to back, put back by rewindKeys.
class AnswerKeyReader {
 public:
  AnswerKeyReader() = default;
  // At the start of `level`'s keys, where a game that has reached it reads.
  explicit AnswerKeyReader(const LevelSpec& level);

  // The next three values (row, column, correct). Nothing when the store is used up,
  // which the stored keys never allow in play.
  std::optional<BlankSpec> readBlank();
  void rewindKeys() { position_ = 0; }
  std::size_t position() const { return position_; }

 private:
  std::size_t position_ = 0;
};

}  // namespace polity::content
