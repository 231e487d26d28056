// SPDX-License-Identifier: MIT
#pragma once
// What the game keeps from one step to the next.

#include <array>
#include <string>
#include <string_view>

#include "content/levels.h"

namespace polity::game {

// Nine label slots; a level fills only the slots it uses, the rest keep earlier labels.
using CandidateList = std::array<std::string_view, content::candidateSlots>;

// Created at program start and never cleared as a whole, not even between games: each
// field is reset by the step that uses it (levelNumber by each level's draw step,
// levelScore by each quiz step, totalScore by the first level's draw step, startTime at
// the start of each game, the answer keys by the final report); label slots are only
// ever overwritten.
struct GameState {
  double levelNumber = 0;
  double levelScore = 0;
  double totalScore = 0;
  std::string startTime;
  CandidateList candidateList{};
  content::AnswerKeyReader answerKeys;
};

enum class StageEnd { goOn, gameOver };

}  // namespace polity::game
