// SPDX-License-Identifier: MIT
#pragma once
// The player on ALSA's library, over the functions given (the loaded library in the
// program; a stand-in device in tests).

#include <memory>
#include <string>

#include "host/terminal/sound/alsa_library.h"
#include "host/terminal/sound/tone_player.h"

namespace polity::sound {

std::unique_ptr<TonePlayer> openAlsaTonePlayer(const AlsaLibrary& library, std::string& whyNot);

}  // namespace polity::sound
