// SPDX-License-Identifier: MIT
#pragma once
// The game's own tone through the sound device, falling back to the bell for the rest of
// the run when no device opens or the device fails.

#include <functional>
#include <memory>
#include <string>

#include "host/terminal/sound/bell_sound.h"
#include "host/terminal/sound/sound_output.h"
#include "host/terminal/sound/tone_player.h"

namespace polity::sound {

class ToneSound final : public SoundOutput {
 public:
  // Opens a device, or gives nullptr with the reason in `whyNot`. Runs on a thread of its
  // own and may never return; may throw when it cannot start (std::system_error).
  using Opener = std::function<std::unique_ptr<sound::TonePlayer>(std::string& whyNot)>;
  // Runs `body` on a thread of its own, detached; throws std::system_error when none starts.
  using Detacher = std::function<void(std::function<void()> body)>;

  // Whether close() reports why the bell was used: `explained` when the player asked for
  // the tone itself rather than leaving the choice to us. Then a sound that cannot start
  // at all (no thread for it) is an error too: prepare() and schedule() throw
  // SoundUnavailable, or close() reports it and unavailable() holds. Left to us, that
  // falls back to the bell with a note.
  enum class Fallback { unexplained, explained };
  explicit ToneSound(Fallback fallback);
  ToneSound(Fallback fallback, Opener opener, Detacher detach = detachThread);
  static void detachThread(std::function<void()> body);
  ~ToneSound() override;

  void prepare() override;
  void schedule(const console::ToneEntry& tone, Nanos startsAt) override;
  void appendDue(Nanos now, std::string& out) override { bell_.appendDue(now, out); }
  std::optional<Nanos> nextDue() const override { return bell_.nextDue(); }
  std::string close() override;
  bool abandoned() const override { return abandoned_; }
  bool unavailable() const override { return unavailable_; }

  struct Opening;

 private:
  void takeDevice();
  void abandonOpening();
  void cannotStart(std::string why);

  Opener opener_;
  Detacher detach_;
  // Shared with the opening thread, which is detached: a sound library can block it for
  // good, and neither a tone nor the end of the program may wait on that.
  std::shared_ptr<Opening> opening_;
  std::unique_ptr<sound::TonePlayer> device_;
  int savedStderr_ = -1;  // fd 2 as it was before the opening thread pointed it away
  std::string whyNot_;
  bool explainFallback_;
  bool failed_ = false;  // no device for the rest of the run
  bool abandoned_ = false;
  bool startFailed_ = false;  // no thread for the sound: reported even when left to us
  bool unavailable_ = false;
  bool closed_ = false;
  BellSound bell_;
};

}  // namespace polity::sound
