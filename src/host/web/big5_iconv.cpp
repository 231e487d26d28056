// iconv for the browser build. Emscripten's C library decodes Big5 as Big5-HKSCS (more
// pairs than glibc) and cannot encode it, so content and display would differ from the
// native build. Linked into the web program, these definitions take the place of the C
// library's iconv and give exactly glibc's "BIG5" in the two directions the game uses:
// UTF-8 to BIG5 (content) and BIG5 to UTF-32BE (display). Any other pair is refused.

#include <iconv.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "big5_table.h"

namespace {

enum class Direction { encode, decode };

Direction encoder{Direction::encode};
Direction decoder{Direction::decode};

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char x = (a[i] >= 'a' && a[i] <= 'z') ? static_cast<char>(a[i] - 32) : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

// One UTF-8 character from the front of `in`: its length, 0 when incomplete, -1 when invalid.
int utf8Length(const unsigned char* in, std::size_t left, char32_t& c) {
  const unsigned char b = in[0];
  int length = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : -1;
  if (length < 0) return -1;
  if (left < static_cast<std::size_t>(length)) return 0;
  c = length == 1 ? b : b & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if ((in[i] & 0xC0) != 0x80) return -1;
    c = c << 6 | (in[i] & 0x3F);
  }
  return length;
}

std::size_t fail(int error) {
  errno = error;
  return static_cast<std::size_t>(-1);
}

std::size_t encode(char** in, std::size_t* inLeft, char** out, std::size_t* outLeft) {
  while (*inLeft > 0) {
    auto* src = reinterpret_cast<const unsigned char*>(*in);
    char32_t c = 0;
    const int length = utf8Length(src, *inLeft, c);
    if (length == 0) return fail(EINVAL);
    if (length < 0) return fail(EILSEQ);
    unsigned char bytes[2];
    std::size_t count = 1;
    if (c < 0x80) {
      bytes[0] = static_cast<unsigned char>(c);
    } else {
      const std::optional<std::uint16_t> code = polity::web::unicodeToBig5(c);
      if (!code) return fail(EILSEQ);
      if (*code > 0xFF) {
        bytes[0] = static_cast<unsigned char>(*code >> 8);
        bytes[1] = static_cast<unsigned char>(*code & 0xFF);
        count = 2;
      } else {
        bytes[0] = static_cast<unsigned char>(*code);
      }
    }
    if (*outLeft < count) return fail(E2BIG);
    for (std::size_t i = 0; i < count; ++i) *(*out)++ = static_cast<char>(bytes[i]);
    *outLeft -= count;
    *in += length;
    *inLeft -= static_cast<std::size_t>(length);
  }
  return 0;
}

std::size_t decode(char** in, std::size_t* inLeft, char** out, std::size_t* outLeft) {
  while (*inLeft > 0) {
    auto* src = reinterpret_cast<const unsigned char*>(*in);
    char32_t c = src[0];
    std::size_t length = 1;
    if (src[0] > 0x80) {
      if (src[0] < 0xA1 || src[0] > 0xF9) return fail(EILSEQ);
      if (*inLeft < 2) return fail(EINVAL);
      const std::optional<char32_t> pair = polity::web::big5PairToUnicode(src[0], src[1]);
      if (!pair) return fail(EILSEQ);
      c = *pair;
      length = 2;
    }
    if (*outLeft < 4) return fail(E2BIG);
    for (int shift = 24; shift >= 0; shift -= 8) *(*out)++ = static_cast<char>((c >> shift) & 0xFF);
    *outLeft -= 4;
    *in += length;
    *inLeft -= length;
  }
  return 0;
}

}  // namespace

extern "C" {

iconv_t iconv_open(const char* to, const char* from) {
  if (sameName(to, "BIG5") && sameName(from, "UTF-8")) return &encoder;
  if (sameName(to, "UTF-32BE") && sameName(from, "BIG5")) return &decoder;
  errno = EINVAL;
  return reinterpret_cast<iconv_t>(-1);
}

std::size_t iconv(iconv_t cd, char** in, std::size_t* inLeft, char** out, std::size_t* outLeft) {
  if (in == nullptr || *in == nullptr) return 0;  // reset: both directions are stateless
  if (cd == &encoder) return encode(in, inLeft, out, outLeft);
  if (cd == &decoder) return decode(in, inLeft, out, outLeft);
  return fail(EBADF);
}

int iconv_close(iconv_t) { return 0; }

}  // extern "C"
