// SPDX-License-Identifier: MIT
// The key decoder as a table: bytes in, keys out.

#include "host/terminal/input/key_decoder.h"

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

// Bytes that arrive together, and what they decode to once every wait has run out.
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
  decoder.expire(1000 * ms + sequenceTimeout, out);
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
        Case{"MalformedReportIgnored", "\x1b[12R\x1b[;3R\x1b[?1;2R\x1b[0;3R\x1b[1;0R", {}},
        Case{"CtrlCInsideASequenceStillBreaks", "\x1b[1\x03;5D", {ctrlBreak}},
        Case{"CtrlCAfterEscBreaks", "\x1b\x03", {esc, ctrlBreak}},
        Case{"EscInsideSequenceStartsANewOne", "\x1b[1\x1b[D", {left}},
        Case{"SequenceEndsOnAHighByte", "\x1b[1\xe4x", {ch('x')}},
        Case{"CsiInsideASequenceStartsANewOne", "\x1b[1\x9b" "1;3R\x1b[2\xc2\x9b" "D", {InputEvent::cursorAt(1, 3), left}},
        Case{"CutShortSequenceIsDropped", "\x1b[12;", {}},
        Case{"HugeParameterListIsReadWhole", "\x1b[" + std::string(5000, '1') + "Dq", {ch('q')}},
        // rxvt's shifted and controlled keys end in $, ^ or @ after their parameters.
        Case{"RxvtShiftedKeyThenADigit", "\x1b[23$5", {ch('5')}},
        Case{"RxvtKeysEndAtTheirLastByte", "\x1b[7$\x1b[8$\x1b[2^\x1b[3@\x1b[11^q", {ch('q')}},
        Case{"DollarAfterAnIntermediateIsNoFinal", "\x1b[1 $q5", {ch('5')}},
        Case{"DollarWithoutParametersIsNoFinal", "\x1b[$q5", {ch('5')}},
        // Past the parameter bytes kept, an intermediate still makes the $ one.
        Case{"DollarAfterAnIntermediatePastTheKeptParameters", "\x1b[" + std::string(20, '1') + " $q5", {ch('5')}},
        // Controls inside a sequence act as they would outside it; the sequence goes on.
        Case{"EnterInsideASequence", "\x1b[1\r5~7", {enter, ch('7')}},
        Case{"BackspaceInsideASequence", "\x1b[1\x7f;\x08" "5D7", {backspace, backspace, ch('7')}},
        Case{"ControlsInsideSs3", "\x1bO\rD", {enter, left}},
        Case{"CancelEndsASequence", "\x1b[1\x18" "5", {ch('5')}},
        Case{"ControlsInsideAStringAreItsOwn", "\x1b]0;a\rb\x08\x07z", {ch('z')}},
        // 8-bit CSI and SS3, bare and in their UTF-8 form (U+009B, U+008F).
        Case{"EightBitCursorReport", "\x9b" "1;3R", {InputEvent::cursorAt(1, 3)}},
        Case{"Utf8FormCursorReport", "\xc2\x9b" "1;3R", {InputEvent::cursorAt(1, 3)}},
        Case{"EightBitLeft", "\x9b" "D\x8f" "D\xc2\x9b" "D\xc2\x8f" "D", {left, left, left, left}},
        Case{"EightBitStrings", "\x9d" "0;t\x07" "a\xc2\x90" "1\x1b\\b", {ch('a'), ch('b')}},
        Case{"OtherC1ControlsIgnored", "\x85\x84\xc2\x85x", {ch('x')}},
        // ST in its 8-bit form, bare and in UTF-8 (U+009C), ends each string as ESC \ does.
        Case{"EightBitStringTerminator", "a\x9d" "0;t\x9c" "b", {ch('a'), ch('b')}},
        Case{"Utf8FormStringTerminator", "a\xc2\x9d" "0;t\xc2\x9c" "b", {ch('a'), ch('b')}},
        Case{"BackspaceRightAfterAnEightBitTerminator", "\x9d" "0;t\x9c\x7f\x9d" "0;t\xc2\x9c\x08",
             {backspace, backspace}},
        Case{"EveryStringEndsAtAnEightBitTerminator",
             "\x90" "1$r0m\x9c" "a\x98x\x9c" "b\x9ex\x9c" "c\x9fx\x9c" "d\x1b]0;t\x9c" "e\x1bPx\xc2\x9c" "f",
             {ch('a'), ch('b'), ch('c'), ch('d'), ch('e'), ch('f')}},
        // A character of the string whose last byte is 9C does not end it: U+011C, U+201C, U+1F61C.
        Case{"CharactersInAStringThatEndLikeSt", "\x1b]0;\xc4\x9c\xe2\x80\x9c\xf0\x9f\x98\x9c" "t\x07z", {ch('z')}},
        Case{"CharacterInAStringCutShortByItsEnd", "\x1b]0;\xe2\x80\x07z\x9d" "0;\xc3\x9c\x1b\\y", {ch('z'), ch('y')}},
        // An ESC inside a string before the 8-bit terminator is the string's, not the Esc
        // key (which erases the answer typed so far): a C1 control acts from any state.
        Case{"EscBeforeAnEightBitTerminatorInAString", "a\x9d" "0;t\x1b\x9c" "b", {ch('a'), ch('b')}},
        Case{"EscBeforeAUtf8TerminatorInAString", "b\x1bP1\x1b\xc2\x9c" "c", {ch('b'), ch('c')}},
        Case{"CtrlCAfterAnEscInsideAString", "\x1b]0;t\x1b\x03\\z", {ctrlBreak, ch('z')}},
        // 16 parameter bytes are kept, and a report is read from them; one more, and none is.
        Case{"ReportOfTheKeptParametersExactly", "\x1b[1;" + std::string(13, '0') + "3R", {InputEvent::cursorAt(1, 3)}},
        Case{"ReportOneBytePastTheKeptParameters", "\x1b[1;" + std::string(14, '0') + "3Rq", {ch('q')}},
        Case{"CtrlCInsideACharacterInAString", "\x9d" "0;\xe4\x03\x07z", {ctrlBreak, ch('z')}},
        // A byte of a character that looks like CSI is no CSI: U+201B, U+06DB.
        Case{"ContinuationThatLooksLikeCsi", "\xe2\x80\x9b" "1;3R\xdb\x9b" "5", {ch('1'), ch(';'), ch('3'), ch('R'), ch('5')}},
        Case{"FourByteCharacterRead", "\xf0\x9f\x98\x9b" "7", {ch('7')}},
        // F8-FF begin no character: a CSI after one is a CSI.
        Case{"F8ToFFBeginNoCharacter", "\xf8\x9b" "1;3R\xfc\x9b" "D\xff\x9b" "D", {InputEvent::cursorAt(1, 3), left, left}},
        Case{"CharacterCutShortByAKey", "\xe4\xb8" "a\xc2" "b", {ch('a'), ch('b')}},
        Case{"CtrlCInsideACharacter", "\xe4\x03\xb8\xad" "a", {ctrlBreak, ch('a')}}),
    [](const auto& info) { return std::string(info.param.name); });

// Where one sequence's state must not outlive it: an Alt prefix ends with its key or
// with a new ESC, a string's ESC may begin a sequence, and SS3 carries no report.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, KeyDecoderTable,
    ::testing::Values(
        Case{"AltEndsWithItsKey", "\x1b\x1bx\x9b" "D", {esc, ch('x'), left}},
        Case{"AltEndsWhereANewEscBegins", "\x1b\x1b[1\x1b[D", {left}},
        Case{"AltEndsWithItsSequence", "\x1b\x1b[1~\x9b" "D", {left}},
        Case{"EscInsideAStringBeginsASequence", "\x1b]0;t\x1b[D", {left}},
        Case{"EscEscInsideAStringIsAlt", "\x1b]0;t\x1b\x1b[Dz", {ch('z')}},
        Case{"AltPrefixedReportIsNone", "\x1b\x1b[1;3Rz", {ch('z')}},
        Case{"Ss3HasNoCursorReport", "\x1bO1;3R\x8f" "1;3R", {}},
        Case{"ParametersEndWithTheirSequence", "\x1b[1~\x1b[D\x1b[1;3R\x1bOD", {left, InputEvent::cursorAt(1, 3), left}}),
    [](const auto& info) { return std::string(info.param.name); });

// Pieces read at different times, the last piece followed by every wait running out.
struct Piece {
  std::string bytes;
  Nanos at;
};

struct TimedCase {
  const char* name;
  std::vector<Piece> pieces;
  bool answerExpected;
  std::vector<InputEvent> expected;
};

void PrintTo(const TimedCase& c, std::ostream* os) { *os << c.name; }

class KeyDecoderTimed : public ::testing::TestWithParam<TimedCase> {};

TEST_P(KeyDecoderTimed, Decodes) {
  KeyDecoder decoder;
  decoder.expectAnswer(GetParam().answerExpected);
  std::vector<InputEvent> out;
  for (const Piece& piece : GetParam().pieces) {
    // As the host's loop would: woken at each deadline that passes before the piece.
    // A deadline that expire() does not honour would wake the loop for ever.
    for (int wakeUps = 0; decoder.deadline() && *decoder.deadline() <= piece.at; ++wakeUps) {
      ASSERT_LT(wakeUps, 3) << "woken at " << *decoder.deadline() << " for nothing";
      decoder.expire(*decoder.deadline(), out);
    }
    decoder.feed(piece.bytes, piece.at, out);
  }
  decoder.expire(GetParam().pieces.back().at + sequenceTimeout, out);
  EXPECT_EQ(out, GetParam().expected);
  EXPECT_FALSE(decoder.deadline().has_value());
}

const InputEvent wideAnswer = InputEvent::cursorAt(1, 3);

INSTANTIATE_TEST_SUITE_P(
    Pieces, KeyDecoderTimed,
    ::testing::Values(
        // A cursor report split in transit, whether or not one is expected.
        TimedCase{"SplitAfterTheSeparator", {{"\x1b[1;", 0}, {"3R", 60 * ms}}, false, {wideAnswer}},
        TimedCase{"SplitAfterTheBracket", {{"\x1b[", 0}, {"1;3R", 300 * ms}}, false, {wideAnswer}},
        TimedCase{"SplitInThree", {{"\x1b[1", 0}, {";", 400 * ms}, {"3R", 900 * ms}}, false, {wideAnswer}},
        TimedCase{"EightBitSplit", {{"\x9b" "1", 0}, {";3R", 60 * ms}}, false, {wideAnswer}},
        TimedCase{"Utf8FormSplitInsideTheCharacter", {{"\xc2", 0}, {"\x9b" "1;3R", 60 * ms}}, false, {wideAnswer}},
        TimedCase{"Utf8FormSplitAfterIt", {{"\xc2\x9b", 0}, {"1;3R", 60 * ms}}, false, {wideAnswer}},
        TimedCase{"SplitAfterTheEscWhileAnAnswerIsExpected", {{"\x1b", 0}, {"[1;3R", 60 * ms}}, true, {wideAnswer}},
        // Without an answer expected, a pause after ESC makes it the Esc key.
        TimedCase{"SplitAfterTheEscOtherwise", {{"\x1b", 0}, {"[D", 60 * ms}}, false, {esc, ch('['), ch('D')}},
        TimedCase{"EscAloneWhileAnAnswerIsExpected", {{"\x1b", 0}, {"5", sequenceTimeout}}, true, {esc, ch('5')}},
        TimedCase{"EscThenAKeyWhileAnAnswerIsExpected", {{"\x1b", 0}, {"5", 60 * ms}}, true, {esc, ch('5')}},
        // Bounded in time: a sequence never finished is dropped, and what follows is keys.
        TimedCase{"SequenceGivenUpAfterItsTime", {{"\x1b[1;", 0}, {"3R", sequenceTimeout}}, false, {ch('3'), ch('R')}},
        TimedCase{"SequenceTimedFromItsStart", {{"\x1b[1", 0}, {";", 600 * ms}, {"3R", 1200 * ms}}, false,
                  {ch('3'), ch('R')}},
        // Timed from their own bytes, not from the decoder's first.
        TimedCase{"EscFollowedSoonLongAfterTheStart", {{"a", 0}, {"\x1b", 500 * ms}, {"[D", 540 * ms}}, false,
                  {ch('a'), left}},
        TimedCase{"SequenceLongAfterTheStart", {{"\x1b[1;", 2 * sequenceTimeout}, {"3R", 2 * sequenceTimeout + 500 * ms}},
                  false, {wideAnswer}},
        TimedCase{"EightBitTerminatorInALaterPiece", {{"\x9d" "0;t", 0}, {"\x9c" "b", 500 * ms}}, false, {ch('b')}},
        TimedCase{"Utf8FormTerminatorSplitInsideIt", {{"\x9d" "0;t\xc2", 0}, {"\x9c" "b", 60 * ms}}, false, {ch('b')}},
        TimedCase{"StringGivenUpAfterItsTime", {{"\x1b]0;title", 0}, {"x", sequenceTimeout}}, false, {ch('x')}},
        TimedCase{"EnterWhileASequenceWaits", {{"\x1b[1", 0}, {"\r", 100 * ms}, {"~7", 200 * ms}}, false,
                  {enter, ch('7')}}),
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

TEST(KeyDecoder, ReportLongerThanTheKeptParametersIsNone) {
  // Column 30000 written with leading zeros: its first 16 bytes alone would read as column 3.
  KeyDecoder decoder;
  std::vector<InputEvent> out;
  decoder.feed("\x1b[1;" + std::string(13, '0') + "30000Rq", 0, out);
  EXPECT_EQ(out, std::vector<InputEvent>{ch('q')});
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
