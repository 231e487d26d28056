// SPDX-License-Identifier: MIT
#pragma once
// Turns the bytes a terminal sends into the keys the console knows. Pure and
// incremental: the caller feeds bytes with the time they were read and tells it
// when time has passed, so a lone Esc can be told from the start of a sequence.
// Each state reads a byte by a table of byte ranges, each range with what is done and
// the state it leads to, so a terminal's quirk is one row of a table.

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
  int row = 0, column = 0;    // when kind is cursorReport (CSI row ; column R)

  static InputEvent of(Key k) { return InputEvent{Kind::key, k, 0, 0}; }
  static InputEvent of(Kind kind) { return InputEvent{kind, Key{}, 0, 0}; }
  static InputEvent cursorAt(int row, int column) {
    return InputEvent{Kind::cursorReport, Key{}, row, column};
  }
  bool operator==(const InputEvent&) const = default;
};

// For a lone ESC, the quiet after which it is the Esc key.
inline constexpr Nanos escapeTimeout = 50'000'000;
// How long a sequence, once begun (ESC [, ESC O, a string, 8-bit CSI), may take to reach
// its final byte, however it pauses between bytes; after that it is dropped. While an
// answer from the terminal is expected, a lone ESC waits this long too.
inline constexpr Nanos sequenceTimeout = 1'000'000'000;

// Where the decoder stands between bytes; the states are defined with their tables.
enum class DecoderState : unsigned char;

class KeyDecoder {
 public:
  // Decodes `bytes` read at `now`, appending what they complete to `out`.
  void feed(std::string_view bytes, Nanos now, std::vector<InputEvent>& out);
  // Resolves a sequence left incomplete too long by `now`.
  void expire(Nanos now, std::vector<InputEvent>& out);
  // When `expire` must next be called, if a sequence is pending.
  std::optional<Nanos> deadline() const;
  // While the terminal owes us an answer, an ESC followed by a pause is more likely the
  // start of that answer, split in transit, than the Esc key.
  void expectAnswer(bool expected) { answerExpected_ = expected; }

 private:
  void step(unsigned char b, std::vector<InputEvent>& out);
  void collect(unsigned char b);
  void dispatch(bool csi, unsigned char final, std::vector<InputEvent>& out);

  DecoderState state_{};       // ground
  bool altPrefixed_ = false;   // ESC ESC: the sequence in progress is Alt+something, no key
  bool answerExpected_ = false;
  std::string parameters_;     // CSI and SS3 parameter and intermediate bytes, the first 16 of them
  bool parametersCut_ = false; // more came than were kept: no report reads from them
  Nanos now_ = 0;              // when the bytes being decoded were read
  Nanos lastByteAt_ = 0;
  Nanos sequenceBegan_ = 0;
};

}  // namespace polity::terminal
