// SPDX-License-Identifier: MIT
#pragma once
// The fixed sequence of a game: narratives, the quiz levels by their keys, the mainstream
// table. Only level stages can end the game early.

#include <span>
#include <string_view>
#include <variant>

#include "content/screen_texts.h"

namespace polity::game {

struct Narrative {
  const content::NarrativeScreen* screen;
};
struct Level {
  std::string_view key;  // its entry in the level catalogue
};
struct MainstreamTable {};

using Stage = std::variant<Narrative, Level, MainstreamTable>;

// In the order a game plays them; the levels in the catalogue's order, since the answer
// keys are read in that order.
std::span<const Stage> stageTable();

}  // namespace polity::game
