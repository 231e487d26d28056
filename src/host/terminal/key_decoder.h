// SPDX-License-Identifier: MIT
#pragma once
// Turns the bytes a terminal sends into the keys the console knows. Pure and
// incremental: the caller feeds bytes with the time they were read and tells it
// when time has passed, so a lone Esc can be told from the start of a sequence.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/host.h"

namespace polity::terminal {

using console::Key;
using console::Nanos;

struct InputEvent {
  enum class Kind { key, ctrlBreak, suspend, cursorReport };
  Kind kind = Kind::key;
  Key key;                    // when kind is key
  int row = 0, column = 0;    // when kind is cursorReport (ESC [ row ; column R)

  static InputEvent of(Key k) { return InputEvent{Kind::key, k, 0, 0}; }
  static InputEvent of(Kind kind) { return InputEvent{kind, Key{}, 0, 0}; }
  static InputEvent cursorAt(int row, int column) {
    return InputEvent{Kind::cursorReport, Key{}, row, column};
  }
  bool operator==(const InputEvent&) const = default;
};

// How long an escape sequence may pause between its bytes before it is given up;
// for a lone ESC, the wait after which it is the Esc key.
inline constexpr Nanos escapeTimeout = 50'000'000;

class KeyDecoder {
 public:
  // Decodes `bytes` read at `now`, appending what they complete to `out`.
  void feed(std::string_view bytes, Nanos now, std::vector<InputEvent>& out);
  // Resolves a sequence left incomplete for `escapeTimeout` by `now`.
  void expire(Nanos now, std::vector<InputEvent>& out);
  // When `expire` must next be called, if a sequence is pending.
  std::optional<Nanos> deadline() const;

 private:
  enum class State {
    ground,
    escape,          // ESC seen
    csi,             // ESC [
    linuxFunction,   // ESC [ [: the Linux console's F1-F5, one more byte
    mouse,           // ESC [ M: an X10 mouse report, three more bytes of any value
    ss3,             // ESC O
    string,          // OSC, DCS, SOS, PM or APC, up to BEL or ST
    stringEscape,    // ESC inside a string: ST if a backslash follows
  };

  void byte(unsigned char b, std::vector<InputEvent>& out);
  void ground(unsigned char b, std::vector<InputEvent>& out);
  void afterEscape(unsigned char b, std::vector<InputEvent>& out);
  void inSequence(unsigned char b, std::vector<InputEvent>& out);
  void finish(unsigned char final, std::vector<InputEvent>& out);
  void startEscape();

  State state_ = State::ground;
  bool altPrefixed_ = false;   // ESC ESC: the sequence in progress is Alt+something, no key
  std::string parameters_;     // CSI parameter and intermediate bytes
  int mouseBytesLeft_ = 0;
  Nanos lastByteAt_ = 0;
};

}  // namespace polity::terminal
