// SPDX-License-Identifier: MIT
#include "sound/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace polity::sound::testing {
namespace {

// Writes the low `bytes` bytes of `value`, lowest first, as RIFF needs whatever the host's own
// byte order: 48000 in 4 bytes goes out as 80 BB 00 00.
void put(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

bool writeWav(const std::string& path, std::span<const float> samples, int sampleRate) {
  std::ofstream out(path, std::ios::binary);
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
  // for the data chunk's header make 36.
  put(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  put(out, 16, 4);                                          // format chunk size
  put(out, 1, 2);                                           // PCM
  put(out, 1, 2);                                           // mono
  put(out, static_cast<std::uint32_t>(sampleRate), 4);
  put(out, static_cast<std::uint32_t>(sampleRate) * 2, 4);  // bytes per second
  put(out, 2, 2);                                           // block align
  put(out, 16, 2);                                          // bits per sample
  out.write("data", 4);
  put(out, dataBytes, 4);
  for (float s : samples) {
    // Clamped before scaling, so a sample beyond full scale saturates instead of wrapping in the
    // 16-bit cast: 1.5 gives 32767, -1.5 gives -32767.
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    put(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))), 2);
  }
  return static_cast<bool>(out);
}

}  // namespace polity::sound::testing
