// SPDX-License-Identifier: MIT
#pragma once
// The soak's checker on the scripted host: random keys made up read by read, and after
// every key a check of what the console shows against the rules and the game model.
// A broken rule is thrown as SoakFailure.

#include <array>
#include <optional>
#include <stdexcept>
#include <string>

#include "support/line_model.h"
#include "support/scripted_host.h"
#include "soak/game_model.h"
#include "soak/soak_keys.h"

namespace polity::soak {

struct SoakFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct SoakCounts {
  long programs = 0, gamesReported = 0, keys = 0, reads = 0, answers = 0, breaks = 0;
};

class SoakHost {
 public:
  explicit SoakHost(std::uint64_t seed) : keys_(seed) {}

  // Before each program run: the model and the host start afresh, the counts go on.
  void newProgram();
  // The host the program runs on.
  console::Host& host() { return *host_; }
  // After the run: its status must be the one the keys called for.
  void programEnded(int status);
  const SoakCounts& counts() const { return counts_; }

 private:
  struct Shown {
    console::Cells cells;
    int row = 1, column = 1;
  };

  // The scripted host's hooks.
  void presented(const console::Screen& screen, bool cursorVisible);
  void keyWait();
  void keyTaken(const testing::ScriptedHost::Input& input);

  int tonesSinceEnter() const { return static_cast<int>(host_->tones().size() - tonesAtEnter_); }
  void beginRead();
  void checkEcho();
  void checkAfterAnswer();
  void checkReport();
  [[noreturn]] void fail(const std::string& what) const;
  std::uint8_t at(const Shown& s, int row, int column) const {
    return s.cells[console::cellIndex(row, column)];
  }

  SoakKeys keys_;
  GameModel model_;
  testing::LineModel line_;
  std::optional<testing::ScriptedHost> host_;  // the read's keys not yet taken are its script
  Shown shown_, beforeKey_, afterEnter_;
  bool cursorShown_ = false;
  bool firstRead_ = true;
  bool endExpected_ = false;
  int expectedStatusOnEnd_ = 0;
  console::Key lastKey_;
  std::string lineBeforeKey_;
  Shown endScreen_;  // what must still show when the program ends
  std::size_t tonesAtEnter_ = 0;
  int readsThisGame_ = 0;
  SoakCounts counts_;
};

}  // namespace polity::soak
