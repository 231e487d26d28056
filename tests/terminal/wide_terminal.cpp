#include "wide_terminal.h"

#include <stdexcept>

#include "display/display.h"
#include "screen_match.h"

namespace polity::testing {

namespace {

bool ambiguous(char32_t c) {
  return display::terminalColumns(c, display::AmbiguousWidth::wide) == 2 &&
         display::terminalColumns(c, display::AmbiguousWidth::narrow) == 1;
}

// CJK Extension A, which libvterm draws two columns wide and Big5 never maps to; the
// ambiguous characters in use all lie in U+2000-2BFF.
char32_t standIn(char32_t c) {
  if (!ambiguous(c)) return c;
  if (c < 0x2000 || c > 0x2BFF) throw std::logic_error("no stand-in for an ambiguous character");
  // The offset keeps distinct characters distinct: U+2500 becomes U+3900, and the last allowed,
  // U+2BFF, becomes U+3FFF.
  return 0x3400 + (c - 0x2000);
}

}  // namespace

std::string forWideTerminal(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // ASCII, escape sequences included, and a sequence cut off by the end pass through byte by
    // byte.
    if (length == 1 || i + length > bytes.size()) {
      out += bytes[i++];
      continue;
    }
    char32_t c = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    out += utf8(standIn(c));
    i += length;
  }
  return out;
}

std::string wideScreenMismatch(const TerminalModel& terminal, const terminal::Cells& cells) {
  return screenMismatch(terminal, cells, display::AmbiguousWidth::wide, standIn);
}

}  // namespace polity::testing
