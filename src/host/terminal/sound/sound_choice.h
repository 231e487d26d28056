// SPDX-License-Identifier: MIT
#pragma once
// The sound output that --sound asks for.

#include <memory>
#include <string>

#include "host/terminal/options.h"
#include "host/terminal/sound/sound_output.h"

namespace polity::terminal {

// Empty, with `error` set, when the choice cannot be had in this build.
std::unique_ptr<SoundOutput> makeSoundOutput(SoundChoice choice, std::string& error);

}  // namespace polity::terminal
