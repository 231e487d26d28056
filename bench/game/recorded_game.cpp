// SPDX-License-Identifier: MIT
#include "recorded_game.h"

#include <algorithm>
#include <stdexcept>

#include "content/levels.h"
#include "game/game.h"
#include "support/scripted_host.h"

namespace polity::bench {

namespace {

using console::Key;
using console::Nanos;

// The terminal's bytes for each key of a reply, in the Reply notation.
std::vector<std::string> terminalKeys(const testing::Reply& reply) {
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < reply.size(); ++i) {
    if (reply[i] == '\b') {
      keys.emplace_back("\x7f");
    } else if (reply.compare(i, 3, "\x1b[D") == 0) {
      // The left arrow is three bytes but one key, so it stays whole and the loop skips its other
      // two. An 'a', a left arrow and a backspace are five characters and three keys.
      keys.emplace_back("\x1b[D");
      i += 2;
    } else {
      keys.emplace_back(1, reply[i]);
    }
  }
  return keys;
}

// What one playing on the in-memory host leaves behind. keysLeft above zero means the program
// ended before it had used up the script.
struct Played {
  std::vector<std::vector<terminal::Frame>> screens;
  int status;
  std::size_t keysLeft;
};

// Every present kept, screen by screen; the clock moves on by `perKey` at each key, so
// two recordings with different steps tell which rows show the clock.
Played playRecorded(const std::vector<testing::Reply>& replies, Nanos perKey, int hours, int minutes) {
  testing::ScriptedHost host;
  host.setTimeOfDay(hours, minutes, 0);
  // The whole script is queued first, because startProgram below plays the game to its end in a
  // single call.
  for (const auto& reply : replies) testing::pressKeys(host, reply);
  // One screen exists from the start, so presents before the first key have a place to go. Each
  // key then opens another, which makes n keys give n + 1 screens.
  std::vector<std::vector<terminal::Frame>> screens(1);
  host.onPresent = [&](const console::Screen& screen, bool cursorVisible) {
    screens.back().push_back(terminal::Frame::of(screen, cursorVisible));
  };
  host.onKey = [&](const testing::ScriptedHost::Input& input) {
    // Other kinds of input neither move the clock nor begin a new screen.
    if (input.kind != testing::ScriptedHost::Input::Kind::key) return;
    host.advance(perKey);
    screens.emplace_back();
  };
  const int status = game::startProgram(host);
  return {std::move(screens), status, host.keysLeft()};
}

}  // namespace

std::vector<testing::Reply> perfectGameToTheEnd() {
  auto replies = testing::perfectGame();
  replies.push_back("N\r");
  return replies;
}

std::vector<testing::Reply> wrongGameToTheEnd() {
  std::vector<std::vector<testing::Reply>> levels;
  for (const auto& level : content::LevelCatalogue) levels.push_back(testing::wrongLevel(level));
  auto replies = testing::wholeGame(levels);
  replies.push_back("N\r");
  return replies;
}

RecordedGame recordGame(std::string name, const std::vector<testing::Reply>& replies) {
  constexpr Nanos second = 1'000'000'000;
  const Played a = playRecorded(replies, 0, 10, 0);
  // The first playing holds the clock still at 10:00; this one starts at 13:17 and gains 7 seconds
  // at each key. Both times of day and elapsed times therefore differ between the two, while the
  // keys are the same.
  const Played b = playRecorded(replies, 7 * second, 13, 17);
  RecordedGame game;
  game.name = std::move(name);
  for (const auto& reply : replies) {
    for (auto& key : terminalKeys(reply)) game.keys.push_back(std::move(key));
  }
  // Screens and keys are matched by index later, so the counts must fit: 40 keys need exactly 41
  // screens in both playings, with no key left over.
  if (a.keysLeft != 0 || a.screens.size() != game.keys.size() + 1 || b.screens.size() != a.screens.size()) {
    throw std::runtime_error(game.name + ": the script does not end the program at its last key");
  }
  game.status = a.status;
  game.screens = a.screens;
  for (std::size_t i = 0; i < a.screens.size(); ++i) {
    std::set<int> rows;
    // A screen without a present has no last frame to compare. It still gets an empty set, which
    // keeps clockRows in step with screens.
    if (!a.screens[i].empty() && !b.screens[i].empty()) {
      // Only the last frames are compared, since playThrough waits for the last frame of a screen.
      const auto& fa = a.screens[i].back();
      const auto& fb = b.screens[i].back();
      for (int r = 1; r <= console::screenRows; ++r) {
        if (!std::ranges::equal(fa.row(r), fb.row(r))) rows.insert(r);
      }
    }
    game.clockRows.push_back(std::move(rows));
  }
  return game;
}

}  // namespace polity::bench
