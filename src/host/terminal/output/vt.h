// SPDX-License-Identifier: MIT
#pragma once
// Every control sequence the terminal host writes, spelled once: the fixed ones by name,
// those that carry numbers built by a function. Numbers equal to a sequence's default are
// left out, so each sequence is as short as the terminal reads it.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace polity::terminal::vt {

inline constexpr std::string_view cancel = "\x18";              // CAN: ends a sequence cut short
inline constexpr std::string_view home = "\x1b[H";              // CUP to row 1, column 1
inline constexpr std::string_view clearWholeTerminal = "\x1b[2J";  // ED 2: keeps the cursor where it is
inline constexpr std::string_view eraseToRowEnd = "\x1b[K";     // EL: keeps the cursor where it is
inline constexpr std::string_view eraseBelow = "\x1b[J";        // ED: the rest of the row and every row below
inline constexpr std::string_view showCursor = "\x1b[?25h";     // DECTCEM
inline constexpr std::string_view hideCursor = "\x1b[?25l";
inline constexpr std::string_view resetColours = "\x1b[0m";     // SGR 0: the terminal's own
// SGR 37;40: palette entries 7 and 0, the PC's light grey on black. The 16-colour form
// reaches every terminal (the 256-colour 38;5;7 names the same entries) and is shorter.
inline constexpr std::string_view gameColours = "\x1b[0;37;40m";
inline constexpr std::string_view wholeScrollRegion = "\x1b[r";  // DECSTBM with no rows; homes the cursor
inline constexpr std::string_view askCursorPosition = "\x1b[6n";  // DSR 6, answered by ESC [ row ; column R

// The final bytes of the sequences csi() builds, and of those the key decoder reads.
enum class CsiFinal : char {
  cursorUp = 'A',         // CUU
  cursorDown = 'B',       // CUD
  cursorForward = 'C',    // CUF
  cursorBack = 'D',       // CUB; as input, the Left key (ESC [ D, and ESC O D)
  cursorColumn = 'G',     // CHA: to a column of this row
  cursorRow = 'd',        // VPA: to a row, in this column
  scrollUp = 'S',         // SU
  scrollDown = 'T',       // SD
  eraseCharacters = 'X',  // ECH: from the cursor on, the cursor left where it is
  positionReport = 'R',   // CPR, the answer to askCursorPosition: ESC [ row ; column R
};

constexpr unsigned char byteOf(CsiFinal final) { return static_cast<unsigned char>(final); }

// ESC [ n final, the count left out when it is 1, which every one-number sequence built
// here takes as its default.
inline std::string csi(int n, CsiFinal final) {
  std::string s = "\x1b[";
  if (n != 1) s += std::to_string(n);
  s += static_cast<char>(final);
  return s;
}

// CUP: ESC [ H is row 1 column 1, ESC [ r H is column 1.
inline std::string cup(int row, int column) {
  std::string s = "\x1b[";
  if (row != 1 || column != 1) s += std::to_string(row);
  if (column != 1) s += ';' + std::to_string(column);
  return s + 'H';
}

// DECSTBM: scrolling confined to rows top..bottom (the cursor goes home).
inline std::string decstbm(int top, int bottom) {
  return "\x1b[" + std::to_string(top) + ';' + std::to_string(bottom) + 'r';
}

// xterm's window operation 8: resize the text area to rows x columns.
inline std::string resizeWindow(int rows, int columns) {
  return "\x1b[8;" + std::to_string(rows) + ';' + std::to_string(columns) + 't';
}

// Fixed sequences joined at compile time, for a place that may not allocate (a signal
// handler, the terminate handler).
template <std::size_t N>
struct Joined {
  std::array<char, N> bytes{};
  constexpr std::string_view view() const { return {bytes.data(), N}; }
};

template <const std::string_view&... parts>
constexpr auto joined() {
  Joined<(parts.size() + ...)> out;
  std::size_t at = 0;
  for (std::string_view part : {parts...}) {
    for (char c : part) out.bytes[at++] = c;
  }
  return out;
}

}  // namespace polity::terminal::vt
