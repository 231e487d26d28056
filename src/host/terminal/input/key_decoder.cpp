// SPDX-License-Identifier: MIT
// The key decoder as a state machine whose states are tables. A row is a range of
// bytes, what is done with a byte in it, and the state it leads to; the first row whose
// range holds the byte is taken, so a terminal's quirk is a row ahead of the rule it
// bends (the Linux console's ESC [ [, X10's ESC [ M, rxvt's $).
//
// Divisions:
//   the states, the actions, a row
//   the tables: ground and UTF-8; escape; what acts inside any sequence; CSI and its
//     quirks; SS3; the X10 mouse report; the strings (OSC, DCS, SOS, PM, APC)
//   every state with its table and its wait, and the compiler's checks of them
//   the decoder: feed, expire, deadline; one byte's step; a sequence's final byte

#include "host/terminal/input/key_decoder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <span>
#include <utility>

#include "host/terminal/output/vt.h"

namespace polity::terminal {

enum class DecoderState : unsigned char {
  ground,
  utf8AfterC2,       // C2 read: a C1 control in its UTF-8 form may follow
  utf8Last,          // one continuation byte of a UTF-8 character to come
  utf8TwoLeft,
  utf8ThreeLeft,
  escape,            // ESC read
  csiEntry,          // ESC [, or CSI in either 8-bit form, nothing after it yet
  csiParameters,     // parameter bytes read, no intermediate
  csiIntermediates,  // an intermediate read
  linuxFunction,     // ESC [ [: the Linux console's F1-F5, one letter to come
  mouseButton,       // ESC [ M: an X10 mouse report, three bytes of any value to come
  mouseColumn,
  mouseRow,
  ss3,               // ESC O
  string,            // OSC, DCS, SOS, PM or APC, up to BEL or ST
  stringAfterC2,     // C2 inside a string: ST in its UTF-8 form if 9C follows
  stringUtf8Last,    // a character inside a string, one continuation byte to come
  stringUtf8TwoLeft,
  stringUtf8ThreeLeft,
  stringEscape,      // ESC inside a string: ST if a backslash follows
  stay,              // in a row: the state does not change. Last, so it counts the states
};

namespace {

using State = DecoderState;
constexpr std::size_t stateCount = static_cast<std::size_t>(State::stay);

enum class Act : unsigned char {
  none,         // nothing: the byte is passed over
  printable,    // the byte is the key
  enter,
  backspace,
  ctrlBreak,
  suspend,
  escapeKey,    // the ESC read before is the Esc key
  startEscape,  // an ESC that may begin a sequence, no Alt yet
  altPrefix,    // ESC ESC: what follows is Alt+something
  begin,        // a sequence after ESC: its parameters and its time start here
  begin8Bit,    // a sequence begun by a C1 control, which no Alt precedes
  collect,      // a parameter or intermediate byte
  csiFinal,     // Left, or a cursor report
  ss3Final,     // Left
};

// Whether the byte is read again in the state the row leads to.
enum class Then : unsigned char { done, again };

struct Row {
  unsigned char first = 0, last = 0;
  Act act = Act::none;
  State next = State::stay;
  Then then = Then::done;
};

template <std::size_t... N>
constexpr auto join(const std::array<Row, N>&... parts) {
  std::array<Row, (N + ...)> out{};
  std::size_t at = 0;
  ((std::copy(parts.begin(), parts.end(), out.begin() + static_cast<std::ptrdiff_t>(at)), at += N), ...);
  return out;
}

namespace tables {

using enum DecoderState;
using enum Act;
using enum Then;

constexpr unsigned char esc = 0x1b, cancel = 0x18, ctrlC = 0x03, ctrlZ = 0x1a;

constexpr auto groundRows = std::to_array<Row>({
    {ctrlC, ctrlC, ctrlBreak},
    {ctrlZ, ctrlZ, suspend},
    {esc, esc, startEscape, escape},
    {'\r', '\r', enter},
    {0x08, 0x08, backspace},
    {0x7f, 0x7f, backspace},
    {0x00, 0x1f, none},  // other controls, LF and Tab among them
    {0x20, 0x7e, printable},
    {0x9b, 0x9b, begin8Bit, csiEntry},
    {0x8f, 0x8f, begin8Bit, ss3},
    {0x90, 0x90, begin8Bit, string},  // DCS
    {0x98, 0x98, begin8Bit, string},  // SOS
    {0x9d, 0x9f, begin8Bit, string},  // OSC, PM, APC
    {0x80, 0xbf, none},               // other C1 controls, and a stray continuation byte
    // A UTF-8 character from an input method leaves no trace, but is read whole: a
    // byte of it that looks like a C1 control is none.
    {0xc2, 0xc2, none, utf8AfterC2},
    {0xc0, 0xdf, none, utf8Last},
    {0xe0, 0xef, none, utf8TwoLeft},
    {0xf0, 0xf7, none, utf8ThreeLeft},
    {0xf8, 0xff, none},  // begin no UTF-8 character
});

// A byte that continues no character cuts it short and stands on its own.
constexpr Row cutShort{0x00, 0xff, none, ground, again};
constexpr auto utf8AfterC2Rows = std::to_array<Row>({
    {0x80, 0x9f, none, ground, again},  // U+0080-U+009F: a C1 control, read as the 8-bit one
    {0xa0, 0xbf, none, ground},
    cutShort,
});
constexpr auto utf8LastRows = std::to_array<Row>({{0x80, 0xbf, none, ground}, cutShort});
constexpr auto utf8TwoLeftRows = std::to_array<Row>({{0x80, 0xbf, none, utf8Last}, cutShort});
constexpr auto utf8ThreeLeftRows = std::to_array<Row>({{0x80, 0xbf, none, utf8TwoLeft}, cutShort});

constexpr auto escapeRows = std::to_array<Row>({
    {esc, esc, altPrefix},  // ESC ESC [ D is Alt+Left, not Left
    {'[', '[', begin, csiEntry},
    {'O', 'O', begin, ss3},
    {']', ']', begin, string},  // OSC
    {'P', 'P', begin, string},  // DCS
    {'X', 'X', begin, string},  // SOS
    {'^', '^', begin, string},  // PM
    {'_', '_', begin, string},  // APC
    // No sequence we read starts so: Esc typed quickly before another key (or keys
    // batched over a slow link), Ctrl+C and Ctrl+Z among them. Both are keys.
    {0x00, 0xff, escapeKey, ground, again},
});

// Ctrl+C and Ctrl+Z act wherever they fall, as C0 controls do inside a sequence, which
// goes on: the way out must never depend on what came before.
constexpr auto anywhere = std::to_array<Row>({{ctrlC, ctrlC, ctrlBreak}, {ctrlZ, ctrlZ, suspend}});

// Inside CSI and SS3 the controls are executed without ending the sequence, as a
// terminal executes those it meets inside one: a key pressed while an answer was
// arriving is still that key.
constexpr auto executed = join(anywhere, std::to_array<Row>({
    {'\r', '\r', enter},
    {0x08, 0x08, backspace},
    {0x7f, 0x7f, backspace},
    {cancel, cancel, none, ground},  // abandons the sequence
    {esc, esc, startEscape, escape},  // the sequence cut short by a new one
    {0x00, 0x1f, none},
    {0x80, 0xff, none, ground, again},  // no sequence holds such a byte: it stands on its own
}));

constexpr auto csiEntryRows = join(executed, std::to_array<Row>({
    {'[', '[', none, linuxFunction},
    {'M', 'M', none, mouseButton},
    {0x30, 0x3f, collect, csiParameters},
    {0x20, 0x2f, collect, csiIntermediates},
    {0x40, 0x7e, csiFinal, ground},
}));
constexpr auto csiParametersRows = join(executed, std::to_array<Row>({
    // rxvt ends its shifted keys with $ (Shift+F11 is ESC [ 23 $), where $ would
    // otherwise be an intermediate byte.
    {'$', '$', csiFinal, ground},
    {0x30, 0x3f, collect},
    {0x20, 0x2f, collect, csiIntermediates},
    {0x40, 0x7e, csiFinal, ground},
}));
constexpr auto csiIntermediatesRows = join(executed, std::to_array<Row>({
    {0x20, 0x3f, collect},
    {0x40, 0x7e, csiFinal, ground},
}));
constexpr auto linuxFunctionRows = join(executed, std::to_array<Row>({{0x20, 0x7e, none, ground}}));

constexpr auto ss3Rows = join(executed, std::to_array<Row>({
    {0x20, 0x3f, collect},
    {0x40, 0x7e, ss3Final, ground},
}));

// Button, column, row: any byte each.
constexpr auto mouseButtonRows = join(anywhere, std::to_array<Row>({{0x00, 0xff, none, mouseColumn}}));
constexpr auto mouseColumnRows = join(anywhere, std::to_array<Row>({{0x00, 0xff, none, mouseRow}}));
constexpr auto mouseRowRows = join(anywhere, std::to_array<Row>({{0x00, 0xff, none, ground}}));

constexpr auto stringRows = join(anywhere, std::to_array<Row>({
    {0x07, 0x07, none, ground},  // BEL ends it
    {0x9c, 0x9c, none, ground},  // and so does ST, in its 8-bit form
    {cancel, cancel, none, ground},
    {esc, esc, none, stringEscape},
    // A character in the string (a title, say) is read whole, so a byte of it that looks
    // like ST (the last of U+201C, E2 80 9C) does not end the string.
    {0xc2, 0xc2, none, stringAfterC2},
    {0xc3, 0xdf, none, stringUtf8Last},
    {0xe0, 0xef, none, stringUtf8TwoLeft},
    {0xf0, 0xf7, none, stringUtf8ThreeLeft},
    {0x00, 0xff, none},  // a control string's own bytes, 08-0D among them: nothing in it is a key
}));
// A byte that continues no character is the string's own, read there again.
constexpr Row backToTheString{0x00, 0xff, none, string, again};
constexpr auto stringAfterC2Rows = std::to_array<Row>({
    {0x9c, 0x9c, none, ground},  // U+009C: ST in its UTF-8 form
    {0x80, 0xbf, none, string},
    backToTheString,
});
constexpr auto stringUtf8LastRows = std::to_array<Row>({{0x80, 0xbf, none, string}, backToTheString});
constexpr auto stringUtf8TwoLeftRows = std::to_array<Row>({{0x80, 0xbf, none, stringUtf8Last}, backToTheString});
constexpr auto stringUtf8ThreeLeftRows = std::to_array<Row>({{0x80, 0xbf, none, stringUtf8TwoLeft}, backToTheString});
constexpr auto stringEscapeRows = join(anywhere, std::to_array<Row>({
    {'\\', '\\', none, ground},  // ST
    // An 8-bit ST acts from any state: the ESC before it was the string's own.
    {0x9c, 0x9c, none, ground},
    {0xc2, 0xc2, none, stringAfterC2},
    {0x00, 0xff, startEscape, escape, again},
}));

}  // namespace tables

// What a pause means in a state: nothing, that an ESC was the Esc key, or that a
// sequence is taking too long.
enum class Wait : unsigned char { none, escape, sequence };

struct StateTable {
  State state;
  Wait wait;
  std::span<const Row> rows;
};

constexpr std::array<StateTable, stateCount> states{{
    {State::ground, Wait::none, tables::groundRows},
    {State::utf8AfterC2, Wait::none, tables::utf8AfterC2Rows},  // a character cut short harms nothing
    {State::utf8Last, Wait::none, tables::utf8LastRows},
    {State::utf8TwoLeft, Wait::none, tables::utf8TwoLeftRows},
    {State::utf8ThreeLeft, Wait::none, tables::utf8ThreeLeftRows},
    {State::escape, Wait::escape, tables::escapeRows},
    {State::csiEntry, Wait::sequence, tables::csiEntryRows},
    {State::csiParameters, Wait::sequence, tables::csiParametersRows},
    {State::csiIntermediates, Wait::sequence, tables::csiIntermediatesRows},
    {State::linuxFunction, Wait::sequence, tables::linuxFunctionRows},
    {State::mouseButton, Wait::sequence, tables::mouseButtonRows},
    {State::mouseColumn, Wait::sequence, tables::mouseColumnRows},
    {State::mouseRow, Wait::sequence, tables::mouseRowRows},
    {State::ss3, Wait::sequence, tables::ss3Rows},
    {State::string, Wait::sequence, tables::stringRows},
    {State::stringAfterC2, Wait::sequence, tables::stringAfterC2Rows},
    {State::stringUtf8Last, Wait::sequence, tables::stringUtf8LastRows},
    {State::stringUtf8TwoLeft, Wait::sequence, tables::stringUtf8TwoLeftRows},
    {State::stringUtf8ThreeLeft, Wait::sequence, tables::stringUtf8ThreeLeftRows},
    {State::stringEscape, Wait::sequence, tables::stringEscapeRows},
}};

constexpr const StateTable& tableOf(State state) { return states[static_cast<std::size_t>(state)]; }

// The first row of `state` whose range holds `b`; null when none does.
constexpr const Row* rowFor(State state, unsigned char b) {
  for (const Row& row : tableOf(state).rows) {
    if (b >= row.first && b <= row.last) return &row;
  }
  return nullptr;
}

// Each state in its place in the list, a row for every byte in every state, and a byte
// read again only so often: a state may hand it on, never back round to itself.
constexpr bool statesInOrder() {
  for (std::size_t i = 0; i < stateCount; ++i) {
    if (states[i].state != static_cast<State>(i)) return false;
  }
  return true;
}
constexpr bool stateIsWhole(std::size_t i) {
  for (int b = 0; b <= 0xff; ++b) {
    State state = static_cast<State>(i);
    for (std::size_t readings = 0;; ++readings) {
      const Row* row = rowFor(state, static_cast<unsigned char>(b));
      if (row == nullptr || readings == stateCount) return false;
      if (row->then == Then::done) break;
      if (row->next == State::stay) return false;
      state = row->next;
    }
  }
  return true;
}
// One constant evaluation a state, so that no compiler's step limit for one evaluation
// bounds how many states the decoder may have.
template <std::size_t I>
constexpr bool wholeState = stateIsWhole(I);
template <std::size_t... I>
constexpr bool allStatesWhole(std::index_sequence<I...>) {
  return (wholeState<I> && ...);
}
static_assert(statesInOrder());
static_assert(allStatesWhole(std::make_index_sequence<stateCount>{}));

// "row;column" of a cursor position report, both decimal and positive.
std::optional<std::pair<int, int>> positionIn(std::string_view parameters) {
  const auto separator = parameters.find(';');
  if (separator == std::string_view::npos) return std::nullopt;
  auto number = [](std::string_view text) -> std::optional<int> {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < 1) {
      return std::nullopt;
    }
    return value;
  };
  const auto row = number(parameters.substr(0, separator));
  const auto column = number(parameters.substr(separator + 1));
  if (!row || !column) return std::nullopt;
  return std::pair{*row, *column};
}

constexpr std::size_t longestKeptParameters = 16;  // enough for any report we read

}  // namespace

void KeyDecoder::feed(std::string_view bytes, Nanos now, std::vector<InputEvent>& out) {
  if (bytes.empty()) return;
  expire(now, out);
  now_ = now;
  lastByteAt_ = now;
  for (char c : bytes) step(static_cast<unsigned char>(c), out);
}

void KeyDecoder::expire(Nanos now, std::vector<InputEvent>& out) {
  switch (tableOf(state_).wait) {
    case Wait::none:
      return;
    case Wait::escape:
      // An ESC (or Esc pressed twice in quick succession, which reads as Alt+Esc) with
      // nothing after it is the Esc key.
      if (now - lastByteAt_ < (answerExpected_ ? sequenceTimeout : escapeTimeout)) return;
      out.push_back(InputEvent::of(Key::of(Key::Kind::escape)));
      break;
    case Wait::sequence:
      if (now - sequenceBegan_ < sequenceTimeout) return;  // a sequence that never ends is dropped
      break;
  }
  state_ = State::ground;
}

std::optional<Nanos> KeyDecoder::deadline() const {
  switch (tableOf(state_).wait) {
    case Wait::none:
      break;
    case Wait::escape:
      return lastByteAt_ + (answerExpected_ ? sequenceTimeout : escapeTimeout);
    case Wait::sequence:
      return sequenceBegan_ + sequenceTimeout;
  }
  return std::nullopt;
}

void KeyDecoder::step(unsigned char b, std::vector<InputEvent>& out) {
  for (;;) {
    const Row& row = *rowFor(state_, b);  // there is one: stateIsWhole()
    switch (row.act) {
      case Act::none:
        break;
      case Act::printable:
        out.push_back(InputEvent::of(Key::printable(static_cast<char>(b))));
        break;
      case Act::enter:
        out.push_back(InputEvent::of(Key::of(Key::Kind::enter)));
        break;
      case Act::backspace:
        out.push_back(InputEvent::of(Key::of(Key::Kind::backspace)));
        break;
      case Act::ctrlBreak:
        out.push_back(InputEvent::of(InputEvent::Kind::ctrlBreak));
        break;
      case Act::suspend:
        out.push_back(InputEvent::of(InputEvent::Kind::suspend));
        break;
      case Act::escapeKey:
        out.push_back(InputEvent::of(Key::of(Key::Kind::escape)));
        break;
      case Act::startEscape:
        altPrefixed_ = false;
        break;
      case Act::altPrefix:
        altPrefixed_ = true;
        break;
      case Act::begin8Bit:
        altPrefixed_ = false;
        [[fallthrough]];
      case Act::begin:
        parameters_.clear();
        parametersCut_ = false;
        sequenceBegan_ = now_;
        break;
      case Act::collect:
        collect(b);
        break;
      case Act::csiFinal:
        dispatch(true, b, out);
        break;
      case Act::ss3Final:
        dispatch(false, b, out);
        break;
    }
    if (row.next != State::stay) state_ = row.next;
    if (row.then == Then::done) return;
  }
}

void KeyDecoder::collect(unsigned char b) {
  if (parameters_.size() < longestKeptParameters) {
    parameters_ += static_cast<char>(b);
  } else {
    parametersCut_ = true;
  }
}

void KeyDecoder::dispatch(bool csi, unsigned char final, std::vector<InputEvent>& out) {
  const bool bare = parameters_.empty() && !altPrefixed_;
  if (final == vt::byteOf(vt::CsiFinal::cursorBack) && bare) {
    out.push_back(InputEvent::of(Key::of(Key::Kind::left)));  // ESC [ D and ESC O D
  } else if (csi && final == vt::byteOf(vt::CsiFinal::positionReport) && !altPrefixed_ && !parametersCut_) {
    if (const auto at = positionIn(parameters_)) out.push_back(InputEvent::cursorAt(at->first, at->second));
  }
}

}  // namespace polity::terminal
