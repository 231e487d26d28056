// SPDX-License-Identifier: MIT
#include "host/terminal/sound/sound_choice.h"

#include <cstdlib>

#include "host/terminal/sound/bell_sound.h"
#include "host/terminal/sound/tone_player.h"
#include "host/terminal/sound/tone_sound.h"

namespace polity::sound {

namespace {

// Over SSH the sound device, if any, is not where the player sits.
bool runningAtTheMachine() { return !std::getenv("SSH_CONNECTION") && !std::getenv("SSH_TTY"); }

}  // namespace

// `error` is written only when tones are asked for by name and cannot be had; the automatic choice
// turns to the bell without a message.
std::unique_ptr<SoundOutput> makeSoundOutput(Choice choice, std::string& error) {
  switch (choice) {
    case Choice::automatic:
      // Either SSH variable being set, even to an empty value, selects the bell.
      if (toneAvailable() && runningAtTheMachine()) return std::make_unique<ToneSound>(ToneSound::Fallback::unexplained);
      return std::make_unique<BellSound>();
    case Choice::tone:
      if (toneAvailable()) return std::make_unique<ToneSound>(ToneSound::Fallback::explained);
      error = "--sound=tone is not available in this build (use bell or off)";
      return nullptr;
    case Choice::bell:
      return std::make_unique<BellSound>();
    case Choice::off:
      return std::make_unique<NoSound>();
  }
  // Reached only by a value matching no case above; `error` is then left as it was.
  return nullptr;
}

}  // namespace polity::sound
