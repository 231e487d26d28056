// SPDX-License-Identifier: MIT
#include "soak/soak_host.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "console/number_text.h"
#include "content/texts.h"
#include "support/reference_screen.h"

namespace polity::soak {

namespace {

using console::Key;

// 52 answers, each refused at most a few times before the keys give a valid one, and
// the waits around them: no game needs more reads than this.
constexpr int mostRefusals = 4;
constexpr int mostReadsPerGame = 52 * (mostRefusals + 1) + 8 * 2 + 5 + 1;

// The bytes a key should echo, given the line as it stood before that key. A character beyond the
// 255th echoes nothing, nor does Backspace on an empty line; Escape repeats the one-character
// erase for the whole line, three times for "abc".
std::string echoOf(const Key& key, const std::string& lineBefore) {
  switch (key.kind) {
    case Key::Kind::character:
      return lineBefore.size() < 255 ? std::string(1, key.character) : std::string();
    case Key::Kind::backspace:
    case Key::Kind::left:
      return lineBefore.empty() ? "" : "\x1d \x1d";
    case Key::Kind::escape: {
      std::string out;
      for (std::size_t i = 0; i < lineBefore.size(); ++i) out += "\x1d \x1d";
      return out;
    }
    case Key::Kind::enter:
      return "";
  }
  return "";
}

}  // namespace

// The program, key and read numbers run on over the whole soak, not just the current program,
// because newProgram() leaves counts_ and the random keys as they are.
void SoakHost::fail(const std::string& what) const {
  throw SoakFailure(what + " (program " + std::to_string(counts_.programs) + ", key " + std::to_string(counts_.keys) +
                    ", read " + std::to_string(counts_.reads) + ", last line [" + line_.line() + "])");
}

// The host is rebuilt first, since the hooks belong to the new one. They capture `this`, so the
// SoakHost must not move while a program runs on it.
void SoakHost::newProgram() {
  host_.emplace();
  host_->onPresent = [this](const console::Screen& screen, bool cursorVisible) { presented(screen, cursorVisible); };
  host_->onKeyWait = [this] { keyWait(); };
  host_->onKey = [this](const testing::ScriptedHost::Input& input) { keyTaken(input); };
  model_ = GameModel();
  line_.clear();
  firstRead_ = true;
  endExpected_ = false;
  tonesAtEnter_ = 0;
  readsThisGame_ = 0;
  ++counts_.programs;
}

void SoakHost::programEnded(int status) {
  if (!endExpected_) fail("the program ended with status " + std::to_string(status) + " unasked");
  if (status != expectedStatusOnEnd_) fail("the program ended with status " + std::to_string(status));
  // Added up here because the next newProgram() replaces the model, and its count of games with
  // it.
  counts_.gamesReported += model_.gamesReported();
}

void SoakHost::presented(const console::Screen& screen, bool cursorVisible) {
  // Once an end is expected shown_ is no longer updated: every later screen must equal endScreen_,
  // saved when the key that ends the program was taken.
  if (endExpected_) {
    // The end shows the last screen unchanged, the cursor mark back on.
    if (std::memcmp(endScreen_.cells.data(), screen.cells().data(), endScreen_.cells.size()) != 0 ||
        endScreen_.row != screen.row() || endScreen_.column != screen.column() || !cursorVisible) {
      fail("the end changed the screen");
    }
    return;
  }
  std::memcpy(shown_.cells.data(), screen.cells().data(), shown_.cells.size());
  shown_.row = screen.row();
  shown_.column = screen.column();
  cursorShown_ = cursorVisible;
  if (shown_.row < 1 || shown_.row > 25 || shown_.column < 1 || shown_.column > 80) fail("cursor off the screen");
}

void SoakHost::keyWait() {
  if (!cursorShown_) fail("a key wait with the cursor mark hidden");
  // An empty script means that the line given last has been used up, Enter included, so the
  // program is asking for a new one. Otherwise the wait falls inside a line, and the key before it
  // must have echoed.
  if (host_->keysLeft() == 0) {
    beginRead();
  } else {
    checkEcho();
  }
}

void SoakHost::keyTaken(const testing::ScriptedHost::Input& next) {
  ++counts_.keys;
  // A break leaves the line and the model as they are. It returns before either is touched, and
  // the screen as it stands becomes the one the program must end on.
  if (next.kind == testing::ScriptedHost::Input::Kind::ctrlBreak) {
    ++counts_.breaks;
    endExpected_ = true;  // at the next break test, before anything more is written
    expectedStatusOnEnd_ = 0;
    endScreen_ = shown_;
    return;
  }
  beforeKey_ = shown_;
  lastKey_ = next.key;
  if (next.key.kind == Key::Kind::enter) {
    // Works out the screen with Enter's new row done and nothing else. beginRead() compares the
    // next screen with it, so that whatever differs was written by the game in answer to the line.
    testing::ReferenceScreen after(beforeKey_.cells, beforeKey_.row, beforeKey_.column);
    after.newRow();
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) afterEnter_.cells[console::cellIndex(r, c)] = after.at(r, c);
    }
    afterEnter_.row = after.row();
    afterEnter_.column = after.column();
    tonesAtEnter_ = host_->tones().size();
    // Must come before complete(), which moves next() on. Refused answers are counted here too,
    // unlike the model's own count.
    if (model_.next().kind == NextRead::Kind::blank) ++counts_.answers;
    if (!model_.complete(line_.line())) {
      endExpected_ = true;
      expectedStatusOnEnd_ = 0;
      endScreen_ = afterEnter_;
    }
  }
  // The line is saved before the key is applied, because the echo depends on it: Backspace erases
  // a cell after "1" but nothing on an empty line.
  lineBeforeKey_ = line_.line();
  line_.apply(next.key);
}

void SoakHost::checkEcho() {
  // The screen now is the screen before the last key with that key's echo, and nothing
  // else: no cell written outside the line, row 25 never scrolled.
  testing::ReferenceScreen expected(beforeKey_.cells, beforeKey_.row, beforeKey_.column);
  expected.writeBytes(echoOf(lastKey_, lineBeforeKey_));
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      if (expected.at(r, c) != at(shown_, r, c)) {
        fail("echo: cell " + std::to_string(r) + "," + std::to_string(c) + " holds " + std::to_string(at(shown_, r, c)) +
             ", the rules give " + std::to_string(expected.at(r, c)));
      }
    }
  }
  if (expected.row() != shown_.row || expected.column() != shown_.column) fail("echo: cursor misplaced");
  if (line_.line().size() > 255) fail("a line of more than 255 characters");
}

// Runs when the program waits with no keys left. It first checks what the last line led to, then
// where the prompt stands, and only then makes up the next line, which the program takes key by
// key.
void SoakHost::beginRead() {
  ++counts_.reads;
  if (++readsThisGame_ > mostReadsPerGame) fail("a game past " + std::to_string(mostReadsPerGame) + " reads");
  const NextRead& next = model_.next();
  // Cells the read's prompt writes.
  auto isPrompt = [&](int r, int c) { return next.row != 0 && r == next.row && (c == next.column || c == next.column + 1); };
  if (!firstRead_ && model_.refused()) {
    // Asked again at the same blank: nothing changes but the prompt, no beep.
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) {
        if (!isPrompt(r, c) && at(shown_, r, c) != at(afterEnter_, r, c)) {
          fail("a refused answer changed cell " + std::to_string(r) + "," + std::to_string(c));
        }
      }
    }
    if (tonesSinceEnter() != 0) fail("a refused answer beeped");
  } else if (!firstRead_ && model_.judged()) {
    checkAfterAnswer();
  }
  firstRead_ = false;
  if (next.row != 0) {
    // The prompt is a question mark and a space with the cursor just after: for a blank at column
    // 10 they fill 10 and 11, and the cursor stands at 12.
    if (at(shown_, next.row, next.column) != '?' || at(shown_, next.row, next.column + 1) != ' ' ||
        shown_.row != next.row || shown_.column != next.column + 2) {
      fail("read expected at " + std::to_string(next.row) + "," + std::to_string(next.column) + ", cursor at " +
           std::to_string(shown_.row) + "," + std::to_string(shown_.column));
    }
  }
  // The comma puts both steps under the condition. The report's read closes the count of the
  // finished game, so the next game starts from 0.
  if (next.kind == NextRead::Kind::report) readsThisGame_ = 0, checkReport();
  if (model_.keyValuesRead() > content::AnswerKeyStore.size()) fail("the answer keys read past the last value");

  line_.clear();
  std::vector<SoakKey> keys;
  switch (next.kind) {
    case NextRead::Kind::blank:
      // After 4 refusals at the same blank the fifth line is forced valid, so random typing cannot
      // hold a game there for ever.
      keys = keys_.answer(model_.maxAnswer(), next.correct, model_.refusals() >= mostRefusals);
      break;
    case NextRead::Kind::report:
      keys = keys_.reply();
      break;
    default:
      keys = keys_.wait();
  }
  // From here keysLeft() is no longer 0, so the waits that follow go to checkEcho() until the line
  // is used up.
  for (const SoakKey& key : keys) key.ctrlBreak ? host_->pressBreak() : host_->press(key.key);
}

void SoakHost::checkAfterAnswer() {
  const Judged& j = *model_.judged();
  const NextRead& next = model_.next();
  if (model_.answersThisGame() > 52) fail("more than 52 answers judged in one game");
  const auto labelEnd = j.column + static_cast<int>(j.label.size()) - 1;
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      // What an answer may change: its label's cells, all of row 2 for the score, the first two
      // cells of row 3 for the mark, and the next prompt. A 4-byte label at column 10 covers 10 to
      // 13.
      const bool allowed = (r == j.row && c >= j.column && c <= labelEnd) || r == 2 || (r == 3 && c <= 2) ||
                           (r == next.row && (c == next.column || c == next.column + 1));
      if (!allowed && at(shown_, r, c) != at(afterEnter_, r, c)) {
        fail("an answer changed cell " + std::to_string(r) + "," + std::to_string(c));
      }
    }
  }
  auto bytesAt = [&](int r, int c, std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>(at(shown_, r, c + static_cast<int>(i)));
    return s;
  };
  // The label as written, but for the next prompt, which may stand over its end (a long
  // label chosen at a blank just left of the next one).
  std::string label = j.label;
  // Example: an 8-byte label at column 10 covers 10 to 17. With the next prompt at column 16 of
  // the same row, its last two bytes are expected as the question mark and the space.
  for (std::size_t i = 0; i < label.size(); ++i) {
    const int c = j.column + static_cast<int>(i);
    if (j.row == next.row && (c == next.column || c == next.column + 1)) label[i] = c == next.column ? '?' : ' ';
  }
  if (bytesAt(j.row, j.column, label.size()) != label) {
    fail("blank " + std::to_string(j.row) + "," + std::to_string(j.column) + " shows [" +
         bytesAt(j.row, j.column, j.label.size()) + "], the label is [" + label + "]");
  }
  if (bytesAt(2, 1, j.scoreLine.size()) != j.scoreLine) fail("score line shows [" + bytesAt(2, 1, 12) + "]");
  // The mark is checked only when another blank follows; after a level's last answer the next read
  // is the review, and row 3 is not compared with a mark.
  if (next.kind == NextRead::Kind::blank) {
    const std::string_view mark = j.right ? content::rightMark.text : content::wrongMark.text;
    if (bytesAt(3, 1, mark.size()) != mark) fail("the wrong mark");
  }
  if (tonesSinceEnter() != (j.right ? 0 : 2)) fail(std::to_string(tonesSinceEnter()) + " tones after an answer");
}

void SoakHost::checkReport() {
  const double total = model_.totalScore();
  if (total < 0 || total > 660 || std::fmod(total, 10) != 0) fail("total score " + std::to_string(total));
  const std::string label(content::totalScoreLabel.text);
  const std::string expected = label + *console::numberText(total);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (at(shown_, 12, 9 + static_cast<int>(i)) != static_cast<std::uint8_t>(expected[i])) {
      fail("the report's total differs from " + std::to_string(total));
    }
  }
  // Read back from the screen as well.
  int shownTotal = 0;
  // Skips the one cell after the label, then reads digits up to the first space: 1, 2, 0 build up
  // as 1, 12, 120. This tests the number on the screen apart from the model's total.
  for (int c = 9 + static_cast<int>(label.size()) + 1; c <= 80 && at(shown_, 12, c) != ' '; ++c) {
    shownTotal = shownTotal * 10 + (at(shown_, 12, c) - '0');
  }
  if (shownTotal < 0 || shownTotal > 660 || shownTotal % 10 != 0) fail("the report shows " + std::to_string(shownTotal));
}

}  // namespace polity::soak
