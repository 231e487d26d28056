// SPDX-License-Identifier: MIT
#pragma once
// glibc's iconv "BIG5" mapping in both directions, as data generated at build time by
// gen_big5_tables.py. Read through encode_big5.h and decode_big5.h.

#include <cstdint>

namespace polity::big5::tables {

struct Encoding {
  char32_t character;
  std::uint16_t bytes;  // a pair (lead << 8 | trail), or one byte when below 100
};

#include "big5/big5_tables.inc"

}  // namespace polity::big5::tables
