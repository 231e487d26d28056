// SPDX-License-Identifier: MIT
// The player of a build without ALSA: no device ever opens.
#include "host/terminal/sound/tone_player.h"

namespace polity::sound {

bool toneAvailable() { return false; }

std::unique_ptr<TonePlayer> openTonePlayer(std::string& whyNot) {
  whyNot = "this build has no sound device support (built without ALSA)";
  return nullptr;
}

}  // namespace polity::sound
