// SPDX-License-Identifier: MIT
#pragma once
// Writes mono samples as a 16-bit PCM WAV file, for checking with outside tools.

#include <span>
#include <string>

namespace polity::sound::testing {

bool writeWav(const std::string& path, std::span<const float> samples, int sampleRate);

}  // namespace polity::sound::testing
