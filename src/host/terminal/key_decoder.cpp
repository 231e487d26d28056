// SPDX-License-Identifier: MIT
#include "host/terminal/key_decoder.h"

#include <charconv>

namespace polity::terminal {

namespace {
constexpr unsigned char esc = 0x1b;
constexpr unsigned char ctrlC = 0x03;
constexpr unsigned char ctrlZ = 0x1a;
constexpr std::size_t longestKeptParameters = 16;  // enough for any report we read

bool isControl(unsigned char b) { return b < 0x20; }
bool isIntermediate(unsigned char b) { return b >= 0x20 && b <= 0x2f; }
bool isParameter(unsigned char b) { return b >= 0x30 && b <= 0x3f; }
bool isFinal(unsigned char b) { return b >= 0x40 && b <= 0x7e; }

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
  lastByteAt_ = now;
  for (char c : bytes) byte(static_cast<unsigned char>(c), out);
}

void KeyDecoder::expire(Nanos now, std::vector<InputEvent>& out) {
  if (state_ == State::ground || now - lastByteAt_ < escapeTimeout) return;
  // A sequence cut short is dropped; an ESC (or Esc pressed twice in quick succession,
  // which reads as Alt+Esc) with nothing after it is the Esc key.
  if (state_ == State::escape) out.push_back(InputEvent::of(Key::of(Key::Kind::escape)));
  state_ = State::ground;
}

std::optional<Nanos> KeyDecoder::deadline() const {
  if (state_ == State::ground) return std::nullopt;
  return lastByteAt_ + escapeTimeout;
}

void KeyDecoder::startEscape() {
  state_ = State::escape;
  altPrefixed_ = false;
  parameters_.clear();
}

void KeyDecoder::byte(unsigned char b, std::vector<InputEvent>& out) {
  // Ctrl+C and Ctrl+Z act wherever they fall, as C0 controls do inside a sequence:
  // the way out must never depend on what came before.
  if (b == ctrlC || b == ctrlZ) {
    if (state_ == State::escape) {  // Esc, then the key
      out.push_back(InputEvent::of(Key::of(Key::Kind::escape)));
      state_ = State::ground;
    }
    out.push_back(InputEvent::of(b == ctrlC ? InputEvent::Kind::ctrlBreak : InputEvent::Kind::suspend));
    return;
  }
  switch (state_) {
    case State::ground:
      ground(b, out);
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
      if (b == 0x07) state_ = State::ground;
      if (b == esc) state_ = State::stringEscape;
      break;
    case State::linuxFunction:
      if (b == esc) {
        startEscape();
      } else {
        state_ = State::ground;
      }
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
  }
  // Everything else is ignored: other controls (LF and Tab among them) and every
  // byte of 80-FF, so a UTF-8 character from an input method leaves no trace.
}

void KeyDecoder::afterEscape(unsigned char b, std::vector<InputEvent>& out) {
  switch (b) {
    case '[':
      state_ = State::csi;
      return;
    case 'O':
      state_ = State::ss3;
      return;
    case ']':  // OSC
    case 'P':  // DCS
    case 'X':  // SOS
    case '^':  // PM
    case '_':  // APC
      state_ = State::string;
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
  if (isControl(b) || b == 0x7f) return;  // executed (here: ignored) without ending the sequence
  if (b >= 0x80) {
    state_ = State::ground;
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
  if (isParameter(b) || isIntermediate(b)) {
    if (parameters_.size() < longestKeptParameters) parameters_ += static_cast<char>(b);
    return;
  }
  if (isFinal(b)) finish(b, out);
}

void KeyDecoder::finish(unsigned char final, std::vector<InputEvent>& out) {
  const bool bare = parameters_.empty() && !altPrefixed_;
  if (final == 'D' && bare) {
    out.push_back(InputEvent::of(Key::of(Key::Kind::left)));  // ESC [ D and ESC O D
  } else if (state_ == State::csi && final == 'R' && !altPrefixed_) {
    if (const auto at = positionIn(parameters_)) out.push_back(InputEvent::cursorAt(at->first, at->second));
  }
  state_ = State::ground;
}

}  // namespace polity::terminal
