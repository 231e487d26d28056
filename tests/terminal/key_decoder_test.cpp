// SPDX-License-Identifier: MIT
// The key decoder as a table: bytes in, keys out.

#include "host/terminal/key_decoder.h"

#include <gtest/gtest.h>

namespace polity::terminal {
namespace {

using Kind = InputEvent::Kind;
constexpr Nanos ms = 1'000'000;

InputEvent ch(char c) { return InputEvent::of(Key::printable(c)); }
InputEvent key(Key::Kind k) { return InputEvent::of(Key::of(k)); }
const InputEvent enter = key(Key::Kind::enter);
const InputEvent backspace = key(Key::Kind::backspace);
const InputEvent left = key(Key::Kind::left);
const InputEvent esc = key(Key::Kind::escape);
const InputEvent ctrlBreak = InputEvent::of(Kind::ctrlBreak);
const InputEvent suspend = InputEvent::of(Kind::suspend);

// Bytes that arrive together, and what they decode to once 50 ms of quiet have passed.
struct Case {
  const char* name;
  std::string bytes;
  std::vector<InputEvent> expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class KeyDecoderTable : public ::testing::TestWithParam<Case> {};

TEST_P(KeyDecoderTable, Decodes) {
  KeyDecoder decoder;
  std::vector<InputEvent> out;
  decoder.feed(GetParam().bytes, 1000 * ms, out);
  decoder.expire(1000 * ms + escapeTimeout, out);
  EXPECT_EQ(out, GetParam().expected);
  EXPECT_FALSE(decoder.deadline().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyDecoderTable,
    ::testing::Values(
        Case{"Printable", " ~aZ09", {ch(' '), ch('~'), ch('a'), ch('Z'), ch('0'), ch('9')}},
        Case{"EnterIsCarriageReturn", "\r", {enter}},
        Case{"LineFeedIsIgnored", "\n", {}},
        Case{"BackspaceBothCodes", std::string("\x7f\x08"), {backspace, backspace}},
        Case{"LeftInBothForms", "\x1b[D\x1bOD", {left, left}},
        Case{"LoneEscAfterQuiet", "\x1b", {esc}},
        Case{"EscPressedTwiceQuickly", "\x1b\x1b", {esc}},
        Case{"EscHeldDown", "\x1b\x1b\x1b", {esc}},
        Case{"CtrlC", "\x03", {ctrlBreak}},
        Case{"CtrlZ", "\x1a", {suspend}},
        Case{"OtherControlsIgnored", std::string("\t\x01\x02\x04\x0b\x0c\x1c\x00", 8), {}},
        Case{"OtherArrowsIgnored", "\x1b[A\x1b[B\x1b[C\x1bOA\x1bOC", {}},
        Case{"ModifiedLeftIsNotLeft", "\x1b[1;5D\x1b[1;2D", {}},
        Case{"FunctionKeysIgnored", "\x1bOP\x1b[15~\x1b[24~\x1b[2~\x1b[3~\x1b[H\x1b[F", {}},
        Case{"KeysAroundSequencesSurvive", "a\x1b[15~b\x1bOQc", {ch('a'), ch('b'), ch('c')}},
        // Esc then a byte that starts no sequence, both quickly: a fast typist, or keys
        // batched over a slow link. Both are keys.
        Case{"EscThenDigit", "\x1b" "5", {esc, ch('5')}},
        Case{"EscThenLetters", "\x1b" "ab", {esc, ch('a'), ch('b')}},
        Case{"EscThenEnter", "\x1b\r", {esc, enter}},
        Case{"EscThenBackspace", "\x1b\x7f", {esc, backspace}},
        Case{"EscThenSpaceOrParenthesis", "\x1b \x1b(B", {esc, ch(' '), esc, ch('('), ch('B')}},
        Case{"EscThenAHighByte", "\x1b\xe4x", {esc, ch('x')}},
        Case{"EscTwiceThenAKey", "\x1b\x1b" "7", {esc, ch('7')}},
        Case{"AltLeftIsNotLeft", "\x1b\x1b[D", {}},
        // The Linux console's F1-F5, and the same with Alt.
        Case{"LinuxConsoleFunctionKeysIgnored", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E\x1b\x1b[[Ax", {ch('x')}},
        // X10 mouse reports: three bytes of any value after ESC [ M, a D or a 5 among them.
        Case{"X10MouseReportsIgnored", "\x1b[M !!\x1b[M#D5\x1b[M`\xff\xfe" "7", {ch('7')}},
        Case{"SgrMouseReportsIgnored", "\x1b[<0;12;5M\x1b[<0;12;5m\x1b[<64;200;100M" "7", {ch('7')}},
        Case{"CtrlZInsideAMouseReportStillActs", "\x1b[M \x1a!!" "7", {suspend, ch('7')}},
        Case{"OscStringToBel", "\x1b]11;rgb:0000/0000/0000\x07z", {ch('z')}},
        Case{"OscStringToSt", "\x1b]11;rgb:ffff/ffff/ffff\x1b\\z", {ch('z')}},
        Case{"DcsString", "\x1bP1$r0m\x1b\\z", {ch('z')}},
        Case{"Utf8CharactersIgnored", "\xe4\xb8\xad\xe5\x9c\x8bq\xc3\xa9", {ch('q')}},
        Case{"LoneHighBytesIgnored", "\x80\xff\xa4", {}},
        Case{"CursorReport", "\x1b[12;34R", {InputEvent::cursorAt(12, 34)}},
        Case{"MalformedReportIgnored", "\x1b[12R\x1b[;3R\x1b[?1;2R", {}},
        Case{"CtrlCInsideASequenceStillBreaks", "\x1b[1\x03;5D", {ctrlBreak}},
        Case{"CtrlCAfterEscBreaks", "\x1b\x03", {esc, ctrlBreak}},
        Case{"EscInsideSequenceStartsANewOne", "\x1b[1\x1b[D", {left}},
        Case{"SequenceEndsOnAHighByte", "\x1b[1\xe4x", {ch('x')}},
        Case{"CutShortSequenceIsDropped", "\x1b[12;", {}},
        Case{"HugeParameterListIsReadWhole", "\x1b[" + std::string(5000, '1') + "Dq", {ch('q')}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyDecoder, EscThenMoreWithin50msIsASequence) {
  KeyDecoder decoder;
  std::vector<InputEvent> out;
  decoder.feed("\x1b", 0, out);
  ASSERT_EQ(decoder.deadline(), escapeTimeout);
  decoder.expire(escapeTimeout - 1, out);
  decoder.feed("[D", escapeTimeout - 1, out);
  EXPECT_EQ(out, std::vector<InputEvent>{left});
}

TEST(KeyDecoder, EscThenMoreAfter50msIsEscAndKeys) {
  KeyDecoder decoder;
  std::vector<InputEvent> out;
  decoder.feed("\x1b", 0, out);
  decoder.feed("[D", escapeTimeout, out);  // the caller slept past the deadline
  EXPECT_EQ(out, (std::vector<InputEvent>{esc, ch('['), ch('D')}));
}

TEST(KeyDecoder, SequenceSplitAcrossReadsWithinTheTimeout) {
  KeyDecoder decoder;
  std::vector<InputEvent> out;
  decoder.feed("\x1b[1", 0, out);
  decoder.feed("5", 40 * ms, out);
  decoder.feed("~x", 80 * ms, out);  // each pause under 50 ms
  EXPECT_EQ(out, std::vector<InputEvent>{ch('x')});
}

TEST(KeyDecoder, LateCursorReportIsNoKey) {
  // The answer to a position question arriving after the host stopped waiting.
  KeyDecoder decoder;
  std::vector<InputEvent> out;
  decoder.feed("\x1b[1;2R", 5'000 * ms, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].kind, Kind::cursorReport);
}

TEST(KeyDecoder, EscTwiceQuicklyThenAgainIsEscEachTime) {
  KeyDecoder decoder;
  std::vector<InputEvent> out;
  decoder.feed("\x1b\x1b", 0, out);
  decoder.expire(escapeTimeout, out);
  decoder.feed("\x1b", escapeTimeout + 1, out);
  decoder.expire(2 * escapeTimeout + 1, out);
  EXPECT_EQ(out, (std::vector<InputEvent>{esc, esc}));
}

}  // namespace
}  // namespace polity::terminal
