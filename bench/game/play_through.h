// SPDX-License-Identifier: MIT
#pragma once
// A recorded game's keys typed into a program in a pseudo-terminal one at a time, each
// after the terminal shows what the game shows at that key wait; the output is split
// at the key waits into screens.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "pty_run.h"
#include "recorded_game.h"
#include "shown_screen.h"

namespace polity::bench {

struct ScreenOutput {
  std::size_t bytes = 0;  // everything written for the screen but the bell's BEL
  std::size_t bells = 0;
  std::size_t lowerBound = 0;  // from what the terminal showed before and after
  bool echo = false;           // the screen after a printable key
};

struct PlayedGame {
  std::vector<ScreenOutput> screens;
  ProcessCost cost;
  std::optional<long> pssKilobytes;  // at the last key wait: the game drawn, the sound open
  std::string problem;  // empty when every screen was shown as recorded
  std::size_t totalBytes() const;
  std::size_t totalLowerBound() const;
};

struct PlayOptions {
  // The real program's clock differs from the recording's: rows that show it are not compared.
  bool clockDiffers = false;
  std::chrono::milliseconds patience{15'000};  // per screen
  std::string dumpPrefix = "";  // when set, each screen's bytes go to <prefix>-<screen>.out
};

PlayedGame playThrough(const Command& command, const RecordedGame& game, const PlayOptions& options);

}  // namespace polity::bench
