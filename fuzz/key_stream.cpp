// SPDX-License-Identifier: MIT
#include "key_stream.h"

namespace polity::fuzz {

namespace {

using console::Key;
using console::Nanos;
using terminal::InputEvent;

constexpr Nanos ms = 1'000'000;
// Bytes of one sequence follow each other closer than the decoder's escape timeout, and
// the whole of it comes within the time a sequence may stay open; a lone ESC is followed
// by a pause longer than the escape timeout.
constexpr Nanos closeGap = terminal::escapeTimeout - ms;
constexpr Nanos tokenSpan = terminal::sequenceTimeout - ms;
constexpr Nanos pauseAfterLoneEscape = terminal::escapeTimeout + ms;

constexpr char esc = '\x1b';
constexpr char ctrlC = '\x03';
constexpr char ctrlZ = '\x1a';

char byteIn(FuzzedDataProvider& in, int low, int high) {
  return static_cast<char>(in.ConsumeIntegralInRange<int>(low, high));
}

std::string bytesIn(FuzzedDataProvider& in, int maxCount, int low, int high) {
  std::string out;
  const int count = in.ConsumeIntegralInRange<int>(0, maxCount);
  for (int i = 0; i < count; ++i) out += byteIn(in, low, high);
  return out;
}

// A character left open would take the next token's first byte: an 8-bit CSI (9B) after
// E4 is a continuation, not a control. Each lead gets the continuations it still needs.
void closeUtf8(std::string& bytes) {
  int left = 0;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (left > 0 && b >= 0x80 && b <= 0xbf) {
      --left;
    } else if (b >= 0xc0 && b <= 0xf7) {
      left = b < 0xe0 ? 1 : b < 0xf0 ? 2 : 3;
    } else {
      left = 0;
    }
  }
  bytes.append(static_cast<std::size_t>(left), '\xa0');
}

struct Token {
  std::string bytes;
  std::vector<InputEvent> events;
  bool loneEscape = false;
};

InputEvent key(Key k) { return InputEvent::of(k); }
InputEvent keyOf(Key::Kind kind) { return InputEvent::of(Key::of(kind)); }

// Ctrl+Z may fall anywhere after a sequence's first two bytes: it is acted on and the
// sequence goes on.
void maybeSuspendInside(FuzzedDataProvider& in, Token& t) {
  if (t.bytes.size() < 3 || !in.ConsumeBool()) return;
  const auto at = in.ConsumeIntegralInRange<std::size_t>(2, t.bytes.size() - 1);
  t.bytes.insert(at, 1, ctrlZ);
  t.events.insert(t.events.begin(), InputEvent::of(InputEvent::Kind::suspend));
}

Token nextToken(FuzzedDataProvider& in) {
  Token t;
  switch (in.ConsumeIntegralInRange<int>(0, 15)) {
    case 0:
    case 1:
    case 2: {  // printable, the commonest
      const char c = byteIn(in, 32, 126);
      t.bytes = c;
      t.events = {key(Key::printable(c))};
      break;
    }
    case 3:
      t.bytes = in.ConsumeBool() ? "\x7f" : "\x08";
      t.events = {keyOf(Key::Kind::backspace)};
      break;
    case 4:
      t.bytes = in.ConsumeBool() ? "\x1b[D" : "\x1bOD";
      t.events = {keyOf(Key::Kind::left)};
      break;
    case 5:
      t.bytes = "\r";
      t.events = {keyOf(Key::Kind::enter)};
      break;
    case 6:
      t.bytes = esc;
      t.events = {keyOf(Key::Kind::escape)};
      t.loneEscape = true;
      break;
    case 7: {  // CSI (ESC [, or 8-bit, or 8-bit in UTF-8): parameters, intermediates, final; bare D is Left
      static constexpr std::string_view introducer[] = {"\x1b[", "\x9b", "\xc2\x9b"};
      const std::string parameters = bytesIn(in, 20, 0x30, 0x3f);
      std::string intermediates = bytesIn(in, 3, 0x20, 0x2f);
      // rxvt's $ straight after parameters is a final byte (ESC [ 23 $): not one here.
      if (!parameters.empty() && !intermediates.empty() && intermediates[0] == '$') intermediates[0] = '!';
      char final = byteIn(in, 0x40, 0x7e);
      // Bare ESC [ M and ESC [ [ begin an X10 mouse report and a Linux console key (case 9).
      if (parameters.empty() && intermediates.empty() && (final == 'M' || final == '[')) final = 'B';
      t.bytes = std::string(introducer[in.ConsumeIntegralInRange<int>(0, 2)]) + parameters + intermediates + final;
      if (parameters.empty() && intermediates.empty() && final == 'D') t.events = {keyOf(Key::Kind::left)};
      maybeSuspendInside(in, t);
      break;
    }
    case 8: {  // SS3, as function keys send it (ESC O P), modifiers too (ESC O 1;5P)
      const std::string parameters = bytesIn(in, 4, 0x30, 0x3f);
      const char final = byteIn(in, 0x40, 0x7e);
      t.bytes = std::string("\x1bO") + parameters + final;
      if (parameters.empty() && final == 'D') t.events = {keyOf(Key::Kind::left)};
      maybeSuspendInside(in, t);
      break;
    }
    case 9:  // the Linux console's F1-F5 (ESC [ [ A-E), or an X10 mouse report (ESC [ M and three bytes)
      if (in.ConsumeBool()) {
        t.bytes = std::string("\x1b[[") + byteIn(in, 'A', 'E');
      } else {
        t.bytes = "\x1b[M" + std::string(1, byteIn(in, 0x20, 0xff)) + byteIn(in, 0x20, 0xff) + byteIn(in, 0x20, 0xff);
      }
      maybeSuspendInside(in, t);
      break;
    case 10: {  // Esc quickly followed by a byte that starts no sequence: both are keys
      char c = byteIn(in, 0x20, 0x7f);
      if (std::string_view("[O]PX^_").find(c) != std::string_view::npos) c = 'a';
      t.bytes = std::string(1, esc) + c;
      t.events = {keyOf(Key::Kind::escape), c == '\x7f' ? keyOf(Key::Kind::backspace) : key(Key::printable(c))};
      break;
    }
    case 11: {  // OSC, DCS, SOS, PM, APC up to BEL or ST (ESC \, 9C, C2 9C; an ESC before an 8-bit ST is the body's)
      static constexpr char opener[] = {']', 'P', 'X', '^', '_'};
      static constexpr std::string_view terminator[] = {"\x07", "\x1b\\", "\xc2\x9c", "\x9c", "\x1b\x9c", "\x1b\xc2\x9c"};
      std::string body;
      const int count = in.ConsumeIntegralInRange<int>(0, 40);
      for (int i = 0; i < count; ++i) {
        char c = byteIn(in, 0, 255);
        // BEL, ST and CAN end it
        if (c == esc || c == '\x07' || c == '\x18' || c == '\x9c' || c == ctrlC || c == ctrlZ) c = 'x';
        body += c;
      }
      int end = in.ConsumeIntegralInRange<int>(0, 5);
      // A lone 9C after a byte of a UTF-8 character may be that character's last byte.
      if (end == 3 && !body.empty() && static_cast<unsigned char>(body.back()) >= 0x80) end = 0;
      t.bytes = std::string(1, esc) + opener[in.ConsumeIntegralInRange<int>(0, 4)] + body +
                std::string(terminator[end]);
      maybeSuspendInside(in, t);
      break;
    }
    case 12:  // bytes A0-FF: UTF-8 from an input method, or anything else (80-9F are 8-bit controls, case 7)
      t.bytes = bytesIn(in, 4, 0xa0, 0xff);
      if (t.bytes.empty()) t.bytes = "\xe4\xb8\xad";
      closeUtf8(t.bytes);
      break;
    case 13: {  // C0 controls that are no key
      char c = byteIn(in, 0, 0x1f);
      if (c == ctrlC || c == '\b' || c == '\r' || c == ctrlZ || c == esc) c = '\t';
      t.bytes = c;
      break;
    }
    case 14:
      if (in.ConsumeBool()) {
        t.bytes = ctrlZ;
        t.events = {InputEvent::of(InputEvent::Kind::suspend)};
      } else {
        t.bytes = ctrlC;
        t.events = {InputEvent::of(InputEvent::Kind::ctrlBreak)};
      }
      break;
    case 15:  // Alt+Left
      t.bytes = in.ConsumeBool() ? "\x1b\x1b[D" : "\x1b\x1bOD";
      break;
  }
  return t;
}

}  // namespace

KeyStream anyBytes(FuzzedDataProvider& in) {
  KeyStream stream;
  Nanos now = 0;
  while (in.remaining_bytes() > 0) {
    now += in.ConsumeIntegralInRange<Nanos>(0, 3 * terminal::escapeTimeout);
    if (in.ConsumeIntegralInRange<int>(0, 3) == 0) {
      stream.steps.push_back({InputStep::Kind::expire, {}, now});
      continue;
    }
    std::string bytes = in.ConsumeBytesAsString(in.ConsumeIntegralInRange<std::size_t>(1, 32));
    if (bytes.empty()) break;
    stream.steps.push_back({InputStep::Kind::feed, std::move(bytes), now});
  }
  stream.steps.push_back({InputStep::Kind::expire, {}, now + 10 * terminal::escapeTimeout});
  return stream;
}

KeyStream tokens(FuzzedDataProvider& in) {
  KeyStream stream;
  stream.expected.emplace();
  Nanos now = 0;
  bool afterLoneEscape = false;
  while (in.remaining_bytes() > 0) {
    Token t = nextToken(in);
    // Between tokens any pause will do, except that a lone ESC needs a long one.
    now += afterLoneEscape ? in.ConsumeIntegralInRange<Nanos>(pauseAfterLoneEscape, 4 * terminal::escapeTimeout)
                           : in.ConsumeIntegralInRange<Nanos>(0, 4 * terminal::escapeTimeout);
    if (afterLoneEscape && in.ConsumeBool()) {
      stream.steps.push_back({InputStep::Kind::expire, {}, now - in.ConsumeIntegralInRange<Nanos>(0, ms)});
    }
    // The token's bytes in one or more reads, close together, with wake-ups between.
    std::size_t done = 0;
    Nanos spent = 0;
    while (done < t.bytes.size()) {
      const std::size_t n = in.ConsumeIntegralInRange<std::size_t>(1, t.bytes.size() - done);
      stream.steps.push_back({InputStep::Kind::feed, t.bytes.substr(done, n), now});
      done += n;
      if (done < t.bytes.size()) {
        const Nanos gap = in.ConsumeIntegralInRange<Nanos>(0, std::min(closeGap, tokenSpan - spent));
        spent += gap;
        if (in.ConsumeBool()) stream.steps.push_back({InputStep::Kind::expire, {}, now + gap / 2});
        now += gap;
      }
    }
    afterLoneEscape = t.loneEscape;
    stream.expected->insert(stream.expected->end(), t.events.begin(), t.events.end());
  }
  stream.steps.push_back({InputStep::Kind::expire, {}, now + pauseAfterLoneEscape});
  return stream;
}

}  // namespace polity::fuzz
