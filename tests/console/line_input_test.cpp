// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "support/console_run.h"
#include "support/row_bytes.h"

namespace polity::console {
namespace {

using testing::rowBytes;
using testing::rowTrimmed;
using testing::ConsoleRun;

// Scripts key presses on the simulated host, then lets readText or readNumber consume them and
// checks both the value returned and the echo on the screen. A read writes "? ", echoes and edits
// keys as they come, and ends the line at Enter. The keys have to be queued before the run starts,
// and each answer needs its own Enter, since a read that finds no more input ends the program.
const Key backspace = Key::of(Key::Kind::backspace);
const Key left = Key::of(Key::Kind::left);
const Key escape = Key::of(Key::Kind::escape);
const Key enter = Key::of(Key::Kind::enter);

TEST(LineInput, EmptyLineShowsThePromptAndEndsTheLine) {
  ConsoleRun run;
  run.host.press(enter);
  // Starts at -1 so that the 0 checked below has to come from the read.
  double number = -1;
  run([&](Console& c) {
    c.moveCursor(5, 10);
    number = c.readNumber();
  });
  EXPECT_EQ(number, 0);
  EXPECT_EQ(rowTrimmed(run.console.screen(), 5), std::string(9, ' ') + "?");
  // rowTrimmed drops the blank after the question mark, so the prompt's two cells are compared
  // here untrimmed.
  EXPECT_EQ(rowBytes(run.console.screen(), 5, 10, 11), "? ");
  EXPECT_EQ(run.console.screen().row(), 6);
  EXPECT_EQ(run.console.screen().column(), 1);
}

TEST(LineInput, CursorMarkShownOnlyWhileTyping) {
  ConsoleRun run;
  bool shownWhileTyping = false;
  run.host.onReadStart = [&](const Screen&) { shownWhileTyping = run.host.cursorShown(); };
  run.host.type("7\r");
  run([](Console& c) {
    c.readNumber();
    c.beep(1);  // presents the screen again before its wait
  });
  EXPECT_TRUE(shownWhileTyping);
  // The steps return without ending the program, so the mark stays hidden; endProgram or a fault
  // would have shown it again.
  EXPECT_FALSE(run.host.cursorShown());
}

// The keys leave out Enter, which the test presses itself. Screen and line are checked apart
// because an erased key has to vanish from both the echo and the answer.
struct EditCase {
  const char* name;
  std::vector<Key> keys;
  std::string screenAfterPrompt;  // row 1 from column 3, trailing spaces trimmed
  std::string line;               // what readText gives
};

// Makes a printable key of every character, so a "\r" in the text would not become Enter here as
// it does in the host's type.
std::vector<Key> typed(std::string_view text) {
  std::vector<Key> keys;
  for (char c : text) keys.push_back(Key::printable(c));
  return keys;
}

// The first operand is taken by value and grown in place, so longer scripts can be chained from
// left to right without changing their parts.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(LineInput, Editing) {
  const EditCase cases[] = {
      {"plain", typed("abc"), "abc", "abc"},
      {"backspace", typed("abc") + std::vector{backspace}, "ab", "ab"},
      {"left erases too", typed("abc") + std::vector{left, left}, "a", "a"},
      {"backspace on empty line", std::vector{backspace} + typed("x"), "x", "x"},
      {"escape clears", typed("123") + std::vector{escape}, "", ""},
      {"escape then retype", typed("123") + std::vector{escape} + typed("9"), "9", "9"},
      {"escape on empty line", std::vector{escape}, "", ""},
  };
  for (const auto& c : cases) {
    ConsoleRun run;
    for (const Key& k : c.keys) run.host.press(k);
    run.host.press(enter);
    std::string line;
    run([&](Console& console) { line = console.readText(); });
    EXPECT_EQ(line, c.line) << c.name;
    std::string expected = "? " + c.screenAfterPrompt;
    // The row is compared without trailing blanks, so an empty answer must be expected as "?" and
    // not "? ". The question mark guarantees that a non-blank is found.
    expected.erase(expected.find_last_not_of(' ') + 1);
    EXPECT_EQ(rowTrimmed(run.console.screen(), 1), expected) << c.name;
  }
}

TEST(LineInput, EscapeAfter123LeavesSpacesAndTheCursorAfterThePrompt) {
  ConsoleRun run;
  run.host.type("123");
  run.host.press(escape);
  run.host.press(Key::printable('4'));
  run.host.press(enter);
  run([](Console& c) {
    c.moveCursor(3, 41);
    c.readNumber();
  });
  // The digits stood in columns 43 to 45. Escape blanks them and returns to column 43, where the 4
  // goes; columns 44 to 46 stay blank.
  EXPECT_EQ(rowBytes(run.console.screen(), 3, 41, 46), "? 4   ");
}

// The 'b' is the 255th key and the last one kept. Had 'c' been stored, backspace would have
// removed it and left the 'b' in the answer.
TEST(LineInput, The256thKeyIsIgnoredAndBackspaceRemovesThe255th) {
  ConsoleRun run;
  run.host.type(std::string(254, 'a') + "bc");  // 256 keys: 'c' is the 256th
  run.host.press(backspace);
  run.host.press(enter);
  std::string line;
  run([&](Console& c) { line = c.readText(); });
  EXPECT_EQ(line, std::string(254, 'a'));
}

TEST(LineInput, AnswerWrittenOverAnOldOne) {
  ConsoleRun run;
  run.host.type("12\r3\r");
  double second = 0;
  run([&](Console& c) {
    c.moveCursor(3, 41);
    c.readNumber();
    c.moveCursor(3, 41);
    second = c.readNumber();
  });
  // The answer comes from the keys typed, not from the row: the old 2 in column 44 is still on the
  // screen beside the new 3.
  EXPECT_EQ(second, 3);
  EXPECT_EQ(rowBytes(run.console.screen(), 3, 41, 44), "? 32");
}

TEST(LineInput, BackspaceStepsBackAcrossColumnEighty) {
  ConsoleRun run;
  run.host.type("ab");  // 'a' in column 79, 'b' in column 80, cursor to row 6 column 1
  run.host.press(backspace);
  run.host.press(Key::printable('z'));
  run.host.press(enter);
  std::string line;
  int rowAfterBackspace = 0;
  run([&](Console& c) {
    c.moveCursor(5, 77);
    line = c.readText();
    // Taken after readText has returned, so it includes the row step made by Enter.
    rowAfterBackspace = c.screen().row();
  });
  EXPECT_EQ(line, "az");
  EXPECT_EQ(rowBytes(run.console.screen(), 5, 77, 80), "? az");
  EXPECT_EQ(rowAfterBackspace, 7);  // 'z' in column 80 wrapped again; Enter ended row 6
}

TEST(LineInput, KeysTypedAheadAnswerLaterReads) {
  ConsoleRun run;
  run.host.type("\r\r");
  // A false result means the program did not end: each read found its own Enter and neither ran
  // out of input.
  EXPECT_FALSE(run([](Console& c) {
    c.readText();
    c.readText();
  }));
  EXPECT_EQ(run.host.keysLeft(), 0u);
}

TEST(LineInput, EchoOnRowTwentyFiveScrollsTheAreaAbove) {
  ConsoleRun run;
  run.host.type("xyz\r");
  run([](Console& c) {
    c.moveCursor(24, 1);
    c.writeText("above");
    c.moveCursor(25, 78);
    c.readText();
  });
  const Screen& s = run.console.screen();
  EXPECT_EQ(rowBytes(s, 25, 78, 80), "? x");
  // The wrap from row 25 scrolled once, Enter on row 24 once more.
  EXPECT_EQ(rowTrimmed(s, 23), "yz");
  // Written on row 24, it was lifted to row 23 by the wrap and to row 22 by Enter.
  EXPECT_EQ(rowTrimmed(s, 22), "above");
}

// The keys before the break are still echoed, while the Enter, 3 and Enter behind it are
// discarded. The status is exitOk, so a break does not count as a fault.
TEST(LineInput, BreakDuringTheKeyWaitEndsAndDropsTypedKeys) {
  ConsoleRun run;
  run.host.type("12");
  run.host.pressBreak();
  run.host.type("\r3\r");
  auto end = run([](Console& c) {
    c.readNumber();
    c.writeText("not reached");
  });
  ASSERT_TRUE(end);
  EXPECT_EQ(end->status, exitOk);
  EXPECT_EQ(run.host.keysLeft(), 0u);
  EXPECT_EQ(rowTrimmed(run.console.screen(), 1), "? 12");
}

// With no keys scripted, the first wait meets the end of the input. The host's flag tells this end
// from a break, which has the same status.
TEST(LineInput, EndOfInputEndsLikeBreak) {
  ConsoleRun run;
  auto end = run([](Console& c) { c.readText(); });
  ASSERT_TRUE(end);
  EXPECT_EQ(end->status, exitOk);
  EXPECT_TRUE(run.host.endOfInputReached());
}

}  // namespace
}  // namespace polity::console
