// SPDX-License-Identifier: MIT
#include "game/stage_table.h"

#include <array>

#include "content/screen_keys.h"

namespace polity::game {

namespace {

namespace keys = content::keys;

// Fixes the running order of a game as one constant array and hands out a read-only view of it.
// The array has static storage, so the span outlives its callers, and its length follows from the
// entries listed.
const auto stages = std::to_array<Stage>({
    Narrative{&content::preface},
    Level{keys::hongKong1989},
    Level{keys::hongKong1991},
    Narrative{&content::foreignInterlude},
    Level{keys::unitedStates},
    Level{keys::unitedKingdom},
    Level{keys::china},
    Level{keys::france},
    Narrative{&content::interlude1997},
    Level{keys::proposal89},
    Level{keys::proposal190},
    MainstreamTable{},
    Narrative{&content::conclusion},
});

}  // namespace

std::span<const Stage> stageTable() { return stages; }

}  // namespace polity::game
