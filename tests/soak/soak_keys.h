// SPDX-License-Identifier: MIT
#pragma once
// Random typing for the soak: every line a player could make of the keys, with the
// storms and odd numbers that a player (or a cat on the keyboard) produces.

#include <random>
#include <vector>

#include "console/host.h"

namespace polity::soak {

struct SoakKey {
  bool ctrlBreak = false;
  console::Key key;
};

class SoakKeys {
 public:
  explicit SoakKeys(std::uint64_t seed) : random_(seed) {}

  // Keys for an answer at a blank, ended by Enter. `forceValid`: the line reads as a
  // number in 1..maxAnswer (after too many refusals, so every game comes to an end).
  std::vector<SoakKey> answer(int maxAnswer, int correct, bool forceValid);
  // Keys for a wait for Enter: usually Enter alone, sometimes anything.
  std::vector<SoakKey> wait();
  // Keys for the reply to "TRY AGAIN? (Y/N)".
  std::vector<SoakKey> reply();

 private:
  std::vector<SoakKey> typed(const std::string& text);
  std::string junk(std::size_t maxLength);
  bool chance(int percent) { return std::uniform_int_distribution<int>(1, 100)(random_) <= percent; }
  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  std::mt19937_64 random_;
};

}  // namespace polity::soak
