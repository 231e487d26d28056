// SPDX-License-Identifier: MIT
#include "console/console.h"

#include "console/line_items.h"
#include "console/number_text.h"

namespace polity::console {

namespace {
constexpr int ticksPerBeepWait = 8;

// Holds for 0 to 9 only; callers split larger values first.
char digit(int value) { return static_cast<char>('0' + value); }
}  // namespace

Console::Console(Host& host) : host_(host) {}

// ---- Text screen output ----

void Console::clearScreen() {
  counted();
  screen_.clear();
}

// Counted before the check, so that a fault reports this operation's own position. stopOnFault
// does not return, so an invalid position never reaches the screen.
void Console::moveCursor(int row, int column) {
  counted();
  if (row < 1 || row > screenRows || column < 1 || column > screenColumns) {
    stopOnFault(faultIllegalCall);
  }
  screen_.setCursor(row, column);
}

// The break test comes before any output, so a break leaves this text unwritten. The new row is
// decided from the length of the whole text, bells included, before its first byte is written.
void Console::write(std::string_view bytes, LineEnd end) {
  counted();
  breakTest();
  if (screen_.needsNewRowFor(bytes.size())) screen_.newRow();
  writeWithBells(bytes);
  if (end == LineEnd::ends) screen_.newRow();
}

void Console::endLine() {
  counted();
  screen_.newRow();
}

void Console::write(double value, LineEnd end) {
  counted();
  breakTest();
  const auto text = numberText(value);
  // Stops before the number touches the screen; only the fault message is written.
  if (!text) stopOnFault(faultOverflow);
  if (screen_.needsNewRowFor(text->size())) screen_.newRow();
  screen_.writeBytes(*text);
  if (end == LineEnd::ends) screen_.newRow();
}

// ---- Keyboard line input ----

std::string Console::readLine() {
  screen_.writeBytes("? ");
  cursorVisible_ = true;
  std::string line;
  for (;;) {
    breakTest();
    // Drawn on every round, so the echo of the last key is visible before the wait for the next.
    present();
    const auto key = host_.waitKey();
    // A wait may end without a key; going round again lets the break test run.
    if (!key) continue;
    switch (key->kind) {
      case Key::Kind::character:
        if (key->character < 32 || key->character > 126) break;
        // Once the line is full, further characters are dropped without an echo, which keeps
        // `line` and the screen in step for the erasing below.
        if (line.size() < maxLineLength) {
          line += key->character;
          screen_.writeByte(static_cast<std::uint8_t>(key->character));
        }
        break;
      case Key::Kind::backspace:
      case Key::Kind::left:
        if (!line.empty()) {
          line.pop_back();
          // Left, blank, left: wipes the last echoed character and leaves the cursor in its place.
          screen_.writeBytes("\x1d \x1d");
        }
        break;
      case Key::Kind::escape:
        while (!line.empty()) {
          line.pop_back();
          screen_.writeBytes("\x1d \x1d");
        }
        break;
      case Key::Kind::enter:
        cursorVisible_ = false;
        screen_.newRow();
        return line;
    }
  }
}

double Console::readNumber() {
  counted();
  // readLine does not count itself, so a whole input is one operation however many keys it takes.
  return numberItem(readLine());
}

std::string Console::readText() {
  counted();
  return textItem(readLine());
}

// ---- Clock, speaker and the program's ends ----

std::string Console::clockText() {
  counted();
  const TimeOfDay t = host_.timeOfDay();
  // Two digits each, with leading zeros: 9:05:07 becomes 09:05:07.
  return {digit(t.hours / 10),   digit(t.hours % 10),   ':', digit(t.minutes / 10),
          digit(t.minutes % 10), ':',                   digit(t.seconds / 10),
          digit(t.seconds % 10)};
}

Nanos Console::queueTone(ToneEntry entry, Nanos now) {
  if (entry.divisor < lowestDivisor) entry.divisor = lowestDivisor;
  const Nanos room = toneQueue_.roomAt(now);
  // With the queue full, the screen is drawn before the sleep, so text written so far shows while
  // the tone waits. The later time is returned so that beep can count on from it.
  if (room > now) {
    present();
    host_.sleepUntil(room);
    now = room;
  }
  host_.startTone(entry, toneQueue_.add(entry, now));
  return now;
}

void Console::writeWithBells(std::string_view bytes) {
  // Splits the text at each byte 7: for "ab", bell, "cd" it writes ab, queues the tone, then
  // writes cd. The bell itself is not sent to the screen.
  for (auto bell = bytes.find('\a'); bell != std::string_view::npos; bell = bytes.find('\a')) {
    screen_.writeBytes(bytes.substr(0, bell));
    queueTone(beepTone, host_.monotonicNow());
    bytes.remove_prefix(bell + 1);
  }
  screen_.writeBytes(bytes);
}

Nanos Console::waitTicks(int changes, Nanos from) {
  present();
  // Ends on a tick boundary, not after a fixed span: from the middle of tick 100, 8 changes end at
  // the start of tick 108, seven and a half ticks later.
  const Nanos end = tickStart(tickCountAt(from) + changes);
  host_.sleepUntil(end);
  return end;
}

void Console::beep(int count) {
  counted();
  // A negative count is a fault; zero plays nothing and returns at once.
  if (count < 0) stopOnFault(faultIllegalCall);
  // Each wait counts from its tone, and each next tone is queued at the tick its wait ended
  // on: neither drawing the screen nor a host that wakes a little late moves a tone.
  Nanos now = host_.monotonicNow();
  for (int i = 0; i < count; ++i) {
    now = waitTicks(ticksPerBeepWait, queueTone(beepTone, now));
  }
}

void Console::present() { host_.present(screen_, cursorVisible_); }

void Console::breakTest() {
  if (host_.takeBreak()) endOnBreak();
}

void Console::endOnBreak() {
  // Dropped before the end, because endProgram throws and nothing after it would run.
  host_.dropTypedAhead();
  endProgram();
}

void Console::end(ProgramEnd how) {
  // Lets queued tones finish, with the screen drawn first, before the exception leaves the
  // console.
  const Nanos quiet = toneQueue_.quietAt();
  if (quiet > host_.monotonicNow()) {
    present();
    host_.sleepUntil(quiet);
  }
  cursorVisible_ = true;
  present();
  throw how;
}

void Console::endProgram() { end(ProgramEnd{exitOk, 0}); }

void Console::stopOnFault(int fault) {
  // The message goes straight to the screen and not through write, so it adds no operation, tests
  // for no break and cannot fault again.
  const std::int64_t position = operations_;
  screen_.newRow();
  screen_.writeBytes("Error");
  screen_.writeBytes(*numberText(fault));
  screen_.writeBytes(" at pgm-ctr:");
  screen_.writeBytes(*numberText(static_cast<double>(position)));
  end(ProgramEnd{exitFault, fault});
}

}  // namespace polity::console
