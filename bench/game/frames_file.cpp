// SPDX-License-Identifier: MIT
#include "frames_file.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace polity::bench {

namespace {

// Stores recorded frames in a binary file and loads them again. The layout is the eight magic
// bytes, a count of screens, then for each screen a count of frames and the frames themselves,
// each as its raw cells followed by three bytes for the cursor. The size of a frame's cells is not
// stored, so writer and reader must be built with the same frame type.
constexpr char magic[8] = {'p', 'o', 'l', 'i', 't', 'y', 'F', '1'};

// Least significant byte first, whatever the machine's own order: 258 is written as the bytes 2,
// 1, 0, 0.
void put32(std::ostream& out, std::uint32_t v) {
  const char bytes[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                         static_cast<char>(v >> 24)};
  out.write(bytes, 4);
}

// The bytes start at zero, so a stream that has already failed yields a count of 0.
std::uint32_t get32(std::istream& in) {
  unsigned char bytes[4] = {};
  in.read(reinterpret_cast<char*>(bytes), 4);
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace

void writeFrames(const std::string& path, const Screens& screens) {
  std::ofstream out(path, std::ios::binary);
  out.write(magic, sizeof magic);
  put32(out, static_cast<std::uint32_t>(screens.size()));
  for (const auto& screen : screens) {
    put32(out, static_cast<std::uint32_t>(screen.size()));
    for (const auto& frame : screen) {
      out.write(reinterpret_cast<const char*>(frame.cells.data()), static_cast<std::streamsize>(frame.cells.size()));
      // Rows and columns end at 25 and 80, which fit a char even where it is signed.
      const char cursor[3] = {static_cast<char>(frame.cursor.row), static_cast<char>(frame.cursor.column),
                              static_cast<char>(frame.cursorVisible)};
      out.write(cursor, 3);
    }
  }
  if (!out) throw std::runtime_error("cannot write " + path);
}

Screens readFrames(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[sizeof magic] = {};
  in.read(head, sizeof head);
  // A file shorter than the magic fails the read and is refused like one with other bytes.
  if (!in || !std::equal(head, head + sizeof head, magic)) throw std::runtime_error(path + " holds no frames");
  Screens screens(get32(in));
  for (auto& screen : screens) {
    screen.resize(get32(in));
    for (auto& frame : screen) {
      in.read(reinterpret_cast<char*>(frame.cells.data()), static_cast<std::streamsize>(frame.cells.size()));
      char cursor[3] = {};
      in.read(cursor, 3);
      frame.cursor = {cursor[0], cursor[1]};
      frame.cursorVisible = cursor[2] != 0;
    }
  }
  // A failed read leaves the stream in error, so this one test covers all the reads above.
  if (!in) throw std::runtime_error(path + " is cut short");
  return screens;
}

}  // namespace polity::bench
