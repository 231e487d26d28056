// SPDX-License-Identifier: MIT
#include "host/terminal/input/key_decoder.h"

#include <charconv>

namespace polity::terminal {

namespace {
constexpr unsigned char esc = 0x1b;
constexpr unsigned char ctrlC = 0x03;
constexpr unsigned char ctrlZ = 0x1a;
constexpr unsigned char cancel = 0x18;  // CAN: abandons the sequence in progress
constexpr std::size_t longestKeptParameters = 16;  // enough for any report we read

bool isControl(unsigned char b) { return b < 0x20; }
bool isIntermediate(unsigned char b) { return b >= 0x20 && b <= 0x2f; }
bool isParameter(unsigned char b) { return b >= 0x30 && b <= 0x3f; }
bool isFinal(unsigned char b) { return b >= 0x40 && b <= 0x7e; }
bool isContinuation(unsigned char b) { return (b & 0xc0) == 0x80; }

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
}  // namespace

void KeyDecoder::feed(std::string_view bytes, Nanos now, std::vector<InputEvent>& out) {
  if (bytes.empty()) return;
  expire(now, out);
  now_ = now;
  lastByteAt_ = now;
  for (char c : bytes) byte(static_cast<unsigned char>(c), out);
}

void KeyDecoder::expire(Nanos now, std::vector<InputEvent>& out) {
  switch (state_) {
    case State::ground:
    case State::utf8:  // a character cut short harms nothing: the next byte ends it
      return;
    case State::escape:
      // An ESC (or Esc pressed twice in quick succession, which reads as Alt+Esc) with
      // nothing after it is the Esc key.
      if (now - lastByteAt_ < (answerExpected_ ? sequenceTimeout : escapeTimeout)) return;
      out.push_back(InputEvent::of(Key::of(Key::Kind::escape)));
      break;
    default:
      if (now - sequenceBegan_ < sequenceTimeout) return;  // a sequence that never ends is dropped
      break;
  }
  state_ = State::ground;
}

std::optional<Nanos> KeyDecoder::deadline() const {
  switch (state_) {
    case State::ground:
    case State::utf8:
      return std::nullopt;
    case State::escape:
      return lastByteAt_ + (answerExpected_ ? sequenceTimeout : escapeTimeout);
    default:
      return sequenceBegan_ + sequenceTimeout;
  }
}

void KeyDecoder::startEscape() {
  state_ = State::escape;
  altPrefixed_ = false;
  clearParameters();
}

void KeyDecoder::begin(State sequence) {
  state_ = sequence;
  clearParameters();
  sequenceBegan_ = now_;
}

void KeyDecoder::clearParameters() {
  parameters_.clear();
  parametersCut_ = false;
  sawIntermediate_ = false;
}

void KeyDecoder::byte(unsigned char b, std::vector<InputEvent>& out) {
  // Ctrl+C and Ctrl+Z act wherever they fall, as C0 controls do inside a sequence:
  // the way out must never depend on what came before.
  if (b == ctrlC || b == ctrlZ) {
    if (state_ == State::escape) {  // Esc, then the key
      out.push_back(InputEvent::of(Key::of(Key::Kind::escape)));
      state_ = State::ground;
    }
    if (state_ == State::utf8) state_ = State::ground;
    out.push_back(InputEvent::of(b == ctrlC ? InputEvent::Kind::ctrlBreak : InputEvent::Kind::suspend));
    return;
  }
  switch (state_) {
    case State::ground:
      ground(b, out);
      break;
    case State::utf8:
      continueUtf8(b, out);
      break;
    case State::escape:
      afterEscape(b, out);
      break;
    case State::stringEscape:
      if (b == '\\') {
        state_ = State::ground;
      } else {
        startEscape();
        afterEscape(b, out);
      }
      break;
    case State::string:
      // A control string's own bytes include 08-0D: nothing in it is a key.
      if (b == 0x07 || b == cancel) state_ = State::ground;
      if (b == esc) state_ = State::stringEscape;
      break;
    case State::mouse:
      if (--mouseBytesLeft_ == 0) state_ = State::ground;  // button, column, row: any byte each
      break;
    default:
      inSequence(b, out);
  }
}

void KeyDecoder::ground(unsigned char b, std::vector<InputEvent>& out) {
  if (b >= 32 && b <= 126) {
    out.push_back(InputEvent::of(Key::printable(static_cast<char>(b))));
  } else if (b == 0x7f || b == 0x08) {
    out.push_back(InputEvent::of(Key::of(Key::Kind::backspace)));
  } else if (b == '\r') {
    out.push_back(InputEvent::of(Key::of(Key::Kind::enter)));
  } else if (b == esc) {
    startEscape();
  } else if (b >= 0x80 && b <= 0x9f) {
    c1(b);  // an 8-bit control, not inside a UTF-8 character
  } else if (b >= 0xc0 && b <= 0xf7) {
    // A UTF-8 character from an input method leaves no trace, but is read whole: a
    // byte of it that looks like an 8-bit control is none.
    state_ = State::utf8;
    utf8Lead_ = b;
    utf8BytesLeft_ = b < 0xe0 ? 1 : b < 0xf0 ? 2 : 3;
  }
  // Everything else is ignored: other controls (LF and Tab among them), a stray
  // continuation byte, and F8-FF, which begin no UTF-8 character.
}

void KeyDecoder::continueUtf8(unsigned char b, std::vector<InputEvent>& out) {
  if (!isContinuation(b)) {
    state_ = State::ground;  // the character was cut short: the byte stands on its own
    ground(b, out);
    return;
  }
  if (utf8Lead_ == 0xc2 && b <= 0x9f) {
    state_ = State::ground;
    c1(b);  // U+0080-U+009F: an 8-bit control in its UTF-8 form
    return;
  }
  if (--utf8BytesLeft_ == 0) state_ = State::ground;
}

void KeyDecoder::c1(unsigned char b) {
  altPrefixed_ = false;
  switch (b) {
    case 0x9b:
      begin(State::csi);
      break;
    case 0x8f:
      begin(State::ss3);
      break;
    case 0x90:  // DCS
    case 0x98:  // SOS
    case 0x9d:  // OSC
    case 0x9e:  // PM
    case 0x9f:  // APC
      begin(State::string);
      break;
    default:
      break;  // any other C1 control is ignored
  }
}

void KeyDecoder::afterEscape(unsigned char b, std::vector<InputEvent>& out) {
  switch (b) {
    case '[':
      begin(State::csi);
      return;
    case 'O':
      begin(State::ss3);
      return;
    case ']':  // OSC
    case 'P':  // DCS
    case 'X':  // SOS
    case '^':  // PM
    case '_':  // APC
      begin(State::string);
      return;
    case esc:
      altPrefixed_ = true;  // ESC ESC [ D is Alt+Left, not Left
      return;
    default:
      // No sequence we read starts so: Esc typed quickly before another key (or keys
      // batched over a slow link). Both are keys.
      out.push_back(InputEvent::of(Key::of(Key::Kind::escape)));
      state_ = State::ground;
      ground(b, out);
  }
}

void KeyDecoder::inSequence(unsigned char b, std::vector<InputEvent>& out) {
  if (b == esc) {
    startEscape();  // the sequence was cut short by a new one
    return;
  }
  if (isControl(b) || b == 0x7f) {
    // Executed without ending the sequence, as a terminal executes the controls it
    // meets inside one: a key pressed while an answer was arriving is still that key.
    if (b == '\r') out.push_back(InputEvent::of(Key::of(Key::Kind::enter)));
    if (b == 0x08 || b == 0x7f) out.push_back(InputEvent::of(Key::of(Key::Kind::backspace)));
    if (b == cancel) state_ = State::ground;
    return;
  }
  if (b >= 0x80) {
    state_ = State::ground;  // no sequence holds such a byte: it stands on its own
    ground(b, out);
    return;
  }
  if (state_ == State::linuxFunction) {
    state_ = State::ground;  // its one letter
    return;
  }
  if (state_ == State::csi && parameters_.empty()) {
    if (b == '[') {
      state_ = State::linuxFunction;
      return;
    }
    if (b == 'M') {
      state_ = State::mouse;
      mouseBytesLeft_ = 3;
      return;
    }
  }
  // rxvt ends its shifted keys with $ (Shift+F11 is ESC [ 23 $), where $ would otherwise
  // be an intermediate byte: after parameters it is the final byte.
  if (b == '$' && state_ == State::csi && !parameters_.empty() && !sawIntermediate_) {
    finish(b, out);
    return;
  }
  if (isParameter(b) || isIntermediate(b)) {
    sawIntermediate_ |= isIntermediate(b);
    if (parameters_.size() < longestKeptParameters) {
      parameters_ += static_cast<char>(b);
    } else {
      parametersCut_ = true;
    }
    return;
  }
  if (isFinal(b)) finish(b, out);
}

void KeyDecoder::finish(unsigned char final, std::vector<InputEvent>& out) {
  const bool bare = parameters_.empty() && !altPrefixed_;
  if (final == 'D' && bare) {
    out.push_back(InputEvent::of(Key::of(Key::Kind::left)));  // ESC [ D and ESC O D
  } else if (state_ == State::csi && final == 'R' && !altPrefixed_ && !parametersCut_) {
    if (const auto at = positionIn(parameters_)) out.push_back(InputEvent::cursorAt(at->first, at->second));
  }
  state_ = State::ground;
}

}  // namespace polity::terminal
