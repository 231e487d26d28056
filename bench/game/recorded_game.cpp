#include "recorded_game.h"

#include <algorithm>
#include <stdexcept>

#include "content/levels.h"
#include "game/game.h"
#include "host/memory/memory_host.h"

namespace polity::bench {

namespace {

using console::Key;
using console::Nanos;

// The in-memory host with every present kept; the clock moves on by `perKey` at each
// key, so two recordings with different steps tell which rows show the clock.
class RecordingHost final : public console::Host {
 public:
  RecordingHost(memory::MemoryHost& inner, Nanos perKey) : inner_(inner), perKey_(perKey) { screens.emplace_back(); }
  std::vector<std::vector<terminal::Frame>> screens;

  void present(const console::Screen& screen, bool cursorVisible) override {
    screens.back().push_back(terminal::Frame::of(screen, cursorVisible));
    inner_.present(screen, cursorVisible);
  }
  std::optional<Key> waitKey() override {
    const auto key = inner_.waitKey();
    if (key) {
      inner_.advance(perKey_);
      screens.emplace_back();
    }
    return key;
  }
  void sleepUntil(Nanos deadline) override { inner_.sleepUntil(deadline); }
  Nanos monotonicNow() override { return inner_.monotonicNow(); }
  console::TimeOfDay timeOfDay() override { return inner_.timeOfDay(); }
  void startTone(const console::ToneEntry& tone, Nanos startsAt) override { inner_.startTone(tone, startsAt); }
  bool takeBreak() override { return inner_.takeBreak(); }
  void dropTypedAhead() override { inner_.dropTypedAhead(); }

 private:
  memory::MemoryHost& inner_;
  Nanos perKey_;
};

// The terminal's bytes for each key of a reply, in the Reply notation.
std::vector<std::string> terminalKeys(const testing::Reply& reply) {
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < reply.size(); ++i) {
    if (reply[i] == '\b') {
      keys.emplace_back("\x7f");
    } else if (reply.compare(i, 3, "\x1b[D") == 0) {
      keys.emplace_back("\x1b[D");
      i += 2;
    } else {
      keys.emplace_back(1, reply[i]);
    }
  }
  return keys;
}

struct Played {
  std::vector<std::vector<terminal::Frame>> screens;
  int status;
  std::size_t keysLeft;
};

Played playRecorded(const std::vector<testing::Reply>& replies, Nanos perKey, int hours, int minutes) {
  memory::MemoryHost memory;
  memory.setTimeOfDay(hours, minutes, 0);
  for (const auto& reply : replies) testing::pressKeys(memory, reply);
  RecordingHost host(memory, perKey);
  const int status = game::startProgram(host);
  return {std::move(host.screens), status, memory.keysLeft()};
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
  const Played b = playRecorded(replies, 7 * second, 13, 17);
  RecordedGame game;
  game.name = std::move(name);
  for (const auto& reply : replies) {
    for (auto& key : terminalKeys(reply)) game.keys.push_back(std::move(key));
  }
  if (a.keysLeft != 0 || a.screens.size() != game.keys.size() + 1 || b.screens.size() != a.screens.size()) {
    throw std::runtime_error(game.name + ": the script does not end the program at its last key");
  }
  game.status = a.status;
  game.screens = a.screens;
  for (std::size_t i = 0; i < a.screens.size(); ++i) {
    std::set<int> rows;
    if (!a.screens[i].empty() && !b.screens[i].empty()) {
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
