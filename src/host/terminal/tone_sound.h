#pragma once
// The game's own tone through the sound device, falling back to the bell for the rest of
// the run when no device opens or the device fails.

#include <future>
#include <memory>

#include "host/terminal/sound/tone_player.h"
#include "sound_output.h"

namespace polity::terminal {

class ToneSound final : public SoundOutput {
 public:
  // `explainFallback`: whether close() reports why the bell was used (when the player
  // asked for the tone itself rather than leaving the choice to us).
  explicit ToneSound(bool explainFallback);
  ~ToneSound() override;

  void schedule(const console::ToneEntry& tone, Nanos startsAt) override;
  void appendDue(Nanos now, std::string& out) override { bell_.appendDue(now, out); }
  std::optional<Nanos> nextDue() const override { return bell_.nextDue(); }
  std::string close() override;

 private:
  void awaitDevice();

  // The device opens on its own thread: probing sound systems can take far longer than
  // the game takes to draw its first screen.
  std::future<std::unique_ptr<sound::TonePlayer>> opening_;
  std::unique_ptr<sound::TonePlayer> player_;
  std::string whyNot_;
  bool explainFallback_;
  bool usingBell_ = false;
  BellSound bell_;
};

}  // namespace polity::terminal
