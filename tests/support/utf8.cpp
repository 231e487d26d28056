// SPDX-License-Identifier: MIT
#include "support/utf8.h"

#include "display/display.h"

namespace polity::testing {

// Turns UTF-8 into code points and back. The string decoder takes one character at a time off the
// front and moves on by the length reported for it, while encoding goes through the display's own
// appendUtf8. Decoding a single character needs at least one byte, as at(0) throws on an empty
// view.
std::optional<Decoded> decodeUtf8At(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes.at(0));
  const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 1;
  if (length == 1) return Decoded{lead, 1};
  if (bytes.size() < length) return std::nullopt;
  // The mask keeps the lead's payload bits: E4 B8 AD has length 3 and mask 0x0F, giving 4, then
  // 0x138, then 0x4E2D.
  char32_t c = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
  return Decoded{c, length};
}

std::u32string decodeUtf8(std::string_view bytes) {
  std::u32string out;
  while (!bytes.empty()) {
    const auto d = decodeUtf8At(bytes);
    // A sequence cut off at the end is dropped, and the characters before it are kept.
    if (!d) break;
    out += d->c;
    bytes.remove_prefix(d->length);
  }
  return out;
}

std::string utf8(char32_t c) {
  std::string out;
  display::appendUtf8(out, c);
  return out;
}

std::string utf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) display::appendUtf8(out, c);
  return out;
}

}  // namespace polity::testing
