// SPDX-License-Identifier: MIT
#include "big5/encode_big5.h"

namespace polity::big5 {

std::optional<std::string> encodeBig5(std::string_view utf8) {
  std::string out;
  // Enough for any result: no character takes more bytes in Big5 than in UTF-8.
  out.reserve(utf8.size());
  if (!encodeBig5(utf8, [&out](char byte) { out += byte; })) return std::nullopt;
  return out;
}

}  // namespace polity::big5
