// SPDX-License-Identifier: MIT
#pragma once
// The sound output asked for, by name.

#include <memory>
#include <string>

#include "host/terminal/sound/sound_output.h"

namespace polity::sound {

// `automatic`: the tone where the program runs at the machine and a device opens, the bell otherwise.
enum class Choice { automatic, tone, bell, off };

// Empty, with `error` set, when the choice cannot be had in this build.
std::unique_ptr<SoundOutput> makeSoundOutput(Choice choice, std::string& error);

}  // namespace polity::sound
