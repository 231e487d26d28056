// SPDX-License-Identifier: MIT
#pragma once
// The player on ALSA's library, over the functions given (the loaded library in the
// program; a stand-in device in tests).

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "host/terminal/sound/alsa_library.h"
#include "host/terminal/sound/tone_player.h"

namespace polity::sound {

// Starts the player's thread; throws std::system_error when none can be had.
using ThreadStarter = std::function<std::thread(std::function<void()>)>;
std::thread startStdThread(std::function<void()> body);

// Throws what `startThread` throws, the device closed again first.
std::unique_ptr<TonePlayer> openAlsaTonePlayer(const AlsaLibrary& library, std::string& whyNot,
                                               const ThreadStarter& startThread = startStdThread);

}  // namespace polity::sound
