// SPDX-License-Identifier: MIT
#include "soak/soak_keys.h"

#include <array>
#include <string_view>

namespace polity::soak {

namespace {

using console::Key;

SoakKey key(Key k) { return SoakKey{false, k}; }
SoakKey of(Key::Kind kind) { return key(Key::of(kind)); }

// Numbers the range test must refuse, or that read as something unexpected.
constexpr std::array<std::string_view, 32> oddNumbers = {
    "0",      "-3",      "10",        "1E39",     "-1E39",    "1e308",  "999999999999999999999", "&HFFFF",
    "&O17",   "&17",     "&9",        "0.6",      "4.4",      "2.5",    "3.5",                   "1.4",
    "3.0",    "  7",     "7abc",      "- 5",      "+5",       "1e",     "5E+",                   ".5E1",
    "1D0",    "0.99999999", "9.0000001", "&B101", "2,5",      "\"3\"",  "1e-400",                "65535",
};

}  // namespace

// The length runs from 0 to maxLength inclusive, so the text may be empty. Only printable ASCII
// comes out, which leaves Enter and the editing keys to typed().
std::string SoakKeys::junk(std::size_t maxLength) {
  std::string s;
  const auto n = static_cast<std::size_t>(between(0, static_cast<int>(maxLength)));
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>(between(32, 126));
  return s;
}

// Each line is built as typing that is taken back, then the text, then Enter. The random draws
// happen in a fixed order, so adding or moving one changes what a given seed replays.
std::vector<SoakKey> SoakKeys::typed(const std::string& text) {
  std::vector<SoakKey> keys;
  // Something typed and taken back first: by Esc (storms included) or by Backspace and Left.
  if (chance(25)) {
    // Up to 300 characters can overrun the line's 255. One Esc clears whatever was kept, and
    // further ones meet an empty line.
    for (char c : junk(chance(10) ? 300 : 12)) keys.push_back(key(Key::printable(c)));
    const int escapes = chance(30) ? between(2, 12) : 1;
    for (int i = 0; i < escapes; ++i) keys.push_back(of(Key::Kind::escape));
  }
  if (chance(25)) {
    const std::string taken = junk(20);
    for (char c : taken) keys.push_back(key(Key::printable(c)));
    // As many erasures as characters, or a storm past the start of the line.
    const int erasures = static_cast<int>(taken.size()) + (chance(40) ? between(1, 300) : 0);
    for (int i = 0; i < erasures; ++i) keys.push_back(of(chance(70) ? Key::Kind::backspace : Key::Kind::left));
  }
  for (char c : text) keys.push_back(key(Key::printable(c)));
  if (chance(5)) {  // far past the 255 the line can hold
    for (int i = 0; i < between(200, 400); ++i) keys.push_back(key(Key::printable(static_cast<char>(between(32, 126)))));
  }
  keys.push_back(of(Key::Kind::enter));
  // Now and then Ctrl+Break, anywhere in the line.
  if (chance(1) && chance(20)) {
    // The last index is that of Enter, and insertion goes before it, so Enter stays the final key.
    const auto at = static_cast<std::size_t>(between(0, static_cast<int>(keys.size()) - 1));
    keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), SoakKey{true, {}});
  }
  return keys;
}

std::vector<SoakKey> SoakKeys::answer(int maxAnswer, int correct, bool forceValid) {
  if (forceValid) return typed(std::to_string(chance(50) ? correct : between(1, maxAnswer)));
  // Out of 100: 30 correct, 30 anywhere in range (which may be correct too), 25 odd numbers and 15
  // junk.
  const int pick = between(1, 100);
  if (pick <= 30) return typed(std::to_string(correct));
  if (pick <= 60) return typed(std::to_string(between(1, maxAnswer)));
  if (pick <= 85) return typed(std::string(oddNumbers[static_cast<std::size_t>(between(0, static_cast<int>(oddNumbers.size()) - 1))]));
  return typed(junk(chance(20) ? 300 : 10));
}

std::vector<SoakKey> SoakKeys::wait() {
  // The plain Enter skips typed(), so it never carries a break or erased typing.
  if (chance(70)) return {of(Key::Kind::enter)};
  return typed(junk(chance(10) ? 300 : 20));
}

std::vector<SoakKey> SoakKeys::reply() {
  static constexpr std::array<std::string_view, 12> replies = {
      "Y", "y", "n", "", "YES", "N ", "no", "  Y", "N", " N", "\"N\"", "N,X"};
  // Both ends count, so there are 101 picks: 0 to 89 choose among the first eight replies, 90 to
  // 96 among the last four, 97 to 100 give junk. The table's order matters: a new reply must go
  // into its own group, and the 8 and 4 must follow.
  const int pick = between(0, 100);
  if (pick < 90) return typed(std::string(replies[static_cast<std::size_t>(pick % 8)]));  // plays on
  // For example, pick 93 gives 8 + 93 % 4 = 9, the reply " N".
  if (pick < 97) return typed(std::string(replies[static_cast<std::size_t>(8 + pick % 4)]));  // "N"
  return typed(junk(30));
}

}  // namespace polity::soak
