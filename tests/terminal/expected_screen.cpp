#include "expected_screen.h"

#include "game/game.h"
#include "host/memory/memory_host.h"

namespace polity::testing {

namespace {

// The in-memory host, with the frame of every present kept.
class RecordingHost final : public console::Host {
 public:
  explicit RecordingHost(memory::MemoryHost& inner) : inner_(inner) {}
  terminal::Frame last;

  void present(const console::Screen& screen, bool cursorVisible) override {
    last = terminal::Frame::of(screen, cursorVisible);
    inner_.present(screen, cursorVisible);
  }
  std::optional<console::Key> waitKey() override { return inner_.waitKey(); }
  void sleepUntil(console::Nanos deadline) override { inner_.sleepUntil(deadline); }
  console::Nanos monotonicNow() override { return inner_.monotonicNow(); }
  console::TimeOfDay timeOfDay() override { return inner_.timeOfDay(); }
  void startTone(const console::ToneEntry& tone, console::Nanos startsAt) override { inner_.startTone(tone, startsAt); }
  bool takeBreak() override { return inner_.takeBreak(); }
  void dropTypedAhead() override { inner_.dropTypedAhead(); }

 private:
  memory::MemoryHost& inner_;
};

}  // namespace

GameRun runGameOn(std::string_view typed) {
  memory::MemoryHost memory;
  memory.type(typed);
  RecordingHost host(memory);
  game::startProgram(host);  // ends when the keys run out, as at a hang-up
  GameRun run{host.last, {}};
  for (const auto& tone : memory.tones()) run.tones.push_back(tone.entry);
  return run;
}

}  // namespace polity::testing
