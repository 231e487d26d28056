// The character of a Big5 pair: the C library's iconv mapping "BIG5", looked up the first
// time a pair is shown and kept in a table, so start-up converts nothing.

#include <iconv.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>

#include "display/display.h"

namespace polity::display {
namespace {

constexpr int trailSpan = 0xFE - 0x40 + 1;                   // trail bytes 40..FE (gaps unused)
constexpr int pairCount = (0xFE - 0x81 + 1) * trailSpan;    // lead bytes 81..FE

// 0 = not looked up yet. Filled lazily; relaxed atomics so any thread may read.
std::array<std::atomic<char32_t>, pairCount> pairTable{};

constexpr bool isPrivateUse(char32_t c) {
  return (c >= 0xE000 && c <= 0xF8FF) || (c >= 0xF0000 && c <= 0xFFFFD) || (c >= 0x100000 && c <= 0x10FFFD);
}

// One conversion through iconv. glibc maps Big5 C6A1-C8FE into the Private Use Area,
// which no terminal font draws: those count as unmapped too.
char32_t convertPair(std::uint8_t lead, std::uint8_t trail) {
  static std::mutex mutex;
  static iconv_t cd = iconv_open("UTF-32BE", "BIG5");
  if (cd == reinterpret_cast<iconv_t>(-1)) return unmappedPairGlyph;
  std::lock_guard lock(mutex);
  char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  unsigned char out[8] = {};
  char* inPtr = in;
  char* outPtr = reinterpret_cast<char*>(out);
  std::size_t inLeft = sizeof in;
  std::size_t outLeft = sizeof out;
  const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
  if (result == static_cast<std::size_t>(-1) || inLeft != 0 || sizeof out - outLeft != 4) {
    return unmappedPairGlyph;  // unmapped, or more than one character
  }
  const char32_t c = (char32_t{out[0]} << 24) | (char32_t{out[1]} << 16) | (char32_t{out[2]} << 8) | out[3];
  if (c == 0 || c > 0x10FFFF || isPrivateUse(c)) return unmappedPairGlyph;
  return c;
}

}  // namespace

char32_t pairGlyph(std::uint8_t lead, std::uint8_t trail) {
  if (lead == 0xFA && trail == 0x42) return U'金';  // user-defined area; the game's "金融界"
  if (!isLeadByte(lead) || !isTrailByte(trail)) return unmappedPairGlyph;
  std::atomic<char32_t>& slot = pairTable[static_cast<std::size_t>((lead - 0x81) * trailSpan + (trail - 0x40))];
  char32_t c = slot.load(std::memory_order_relaxed);
  if (c == 0) {
    c = convertPair(lead, trail);
    slot.store(c, std::memory_order_relaxed);
  }
  return c;
}

}  // namespace polity::display
