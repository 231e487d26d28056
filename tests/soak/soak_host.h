#pragma once
// The host of the soak: random keys made up read by read, a virtual clock, and after
// every key a check of what the console shows against the rules and the game model.
// A broken rule is thrown as SoakFailure.

#include <array>
#include <deque>
#include <stdexcept>
#include <utility>
#include <string>

#include "console/host.h"
#include "game_model.h"
#include "support/line_model.h"
#include "soak_keys.h"

namespace polity::soak {

struct SoakFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct SoakCounts {
  long programs = 0, gamesReported = 0, keys = 0, reads = 0, answers = 0, breaks = 0;
};

class SoakHost final : public console::Host {
 public:
  explicit SoakHost(std::uint64_t seed) : keys_(seed) {}

  // Before each program run: the model and the host start afresh, the counts go on.
  void newProgram();
  // After the run: its status must be the one the keys called for.
  void programEnded(int status);
  const SoakCounts& counts() const { return counts_; }

  void present(const console::Screen& screen, bool cursorVisible) override;
  std::optional<console::Key> waitKey() override;
  void sleepUntil(console::Nanos deadline) override { now_ = std::max(now_, deadline); }
  console::Nanos monotonicNow() override { return now_; }
  console::TimeOfDay timeOfDay() override;
  void startTone(const console::ToneEntry&, console::Nanos) override { ++tonesSinceEnter_; }
  bool takeBreak() override { return std::exchange(breakFlag_, false); }
  void dropTypedAhead() override { pending_.clear(); }

 private:
  using Grid = std::array<std::uint8_t, console::screenRows * console::screenColumns>;
  struct Shown {
    Grid cells;
    int row = 1, column = 1;
  };

  void beginRead();
  void checkEcho();
  void checkAfterAnswer();
  void checkReport();
  [[noreturn]] void fail(const std::string& what) const;
  std::uint8_t at(const Shown& s, int row, int column) const {
    return s.cells[static_cast<std::size_t>((row - 1) * console::screenColumns + column - 1)];
  }

  SoakKeys keys_;
  GameModel model_;
  testing::LineModel line_;
  std::deque<SoakKey> pending_;
  Shown shown_, beforeKey_, afterEnter_;
  bool cursorShown_ = false;
  bool firstRead_ = true;
  bool breakFlag_ = false;
  bool endExpected_ = false;
  int expectedStatusOnEnd_ = 0;
  console::Key lastKey_;
  std::string lineBeforeKey_;
  Shown endScreen_;  // what must still show when the program ends
  int tonesSinceEnter_ = 0;
  int readsThisGame_ = 0;
  console::Nanos now_ = 1'000'000'000'000;
  SoakCounts counts_;
};

}  // namespace polity::soak
