// SPDX-License-Identifier: MIT
#pragma once
// What the game must do with each completed line, from the level catalogue and the
// answer keys alone: which read comes next, where, and what an answer writes.

#include <array>
#include <optional>
#include <stdexcept>
#include <string>

#include "content/levels.h"

namespace polity::soak {

struct NextRead {
  enum class Kind { wait, blank, firstReview, report };
  Kind kind = Kind::wait;
  int row = 0, column = 0;  // where the prompt goes; 0 where the screen decides
  int level = 0;            // play position 1..8 for a blank
  int correct = 0;
};

// What the game writes between a judged answer and the next read.
struct Judged {
  int row = 0, column = 0;
  std::string label;         // Big5, written at the blank
  bool right = false;
  std::string scoreLine;     // Big5, from row 2, column 1
};

class GameModel {
 public:
  GameModel();

  const NextRead& next() const { return next_; }
  // Advances past a completed line. False when the line ends the program ("N").
  bool complete(const std::string& line);

  // Set by the last complete(): the answer was judged, or refused and asked again.
  const std::optional<Judged>& judged() const { return judged_; }
  bool refused() const { return refused_; }
  int refusals() const { return refusals_; }

  double totalScore() const { return totalScore_; }
  std::size_t keyValuesRead() const { return keyValues_; }
  int answersThisGame() const { return answers_; }
  int maxAnswer() const;
  // Counted when a game reaches its report.
  int gamesReported() const { return gamesReported_; }

 private:
  void startStage();
  void startLevel();
  void readBlank();
  void endLevelReview();

  int stage_ = 0;      // 0..12 in the stage table, 13 the report
  int substep_ = 0;    // reads done within a narrative stage; review wait within a level
  int level_ = 0;      // play position of the current level
  std::size_t keyAt_ = 0;
  std::size_t keyValues_ = 0;
  int blankRow_ = 0, blankColumn_ = 0, blankCorrect_ = 0;
  double levelScore_ = 0, totalScore_ = 0;
  int answers_ = 0, refusals_ = 0, gamesReported_ = 0;
  bool refused_ = false;
  std::optional<Judged> judged_;
  std::array<std::string_view, content::candidateSlots> slots_{};
  NextRead next_;
};

}  // namespace polity::soak
