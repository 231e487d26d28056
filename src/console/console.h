// SPDX-License-Identifier: MIT
#pragma once
// The console operations of the game: text screen, line input, clock, speaker,
// and the program's ends. Deterministic; the world is reached only through `Host`.

#include <cstdint>
#include <string>
#include <string_view>

#include "console/host.h"
#include "console/program_end.h"
#include "console/screen_model.h"
#include "console/tone_queue.h"

namespace polity::console {

enum Fault : int {
  faultBadData = 2,
  faultOutOfData = 4,
  faultIllegalCall = 5,
  faultOverflow = 6,
  faultOutOfStringSpace = 14,
};

class Console final {
 public:
  explicit Console(Host& host);

  // Text screen output
  void clearScreen();
  void moveCursor(int row, int column);
  // Each write leaves the cursor behind what it wrote, or (the ...Line forms) ends the
  // line after it; one operation either way.
  void writeText(std::string_view bytes) { write(bytes, LineEnd::stays); }
  void writeLine(std::string_view bytes) { write(bytes, LineEnd::ends); }
  void endLine();
  void writeNumber(double value) { write(value, LineEnd::stays); }
  void writeNumberLine(double value) { write(value, LineEnd::ends); }

  // Keyboard line input
  double readNumber();
  std::string readText();

  // Clock, speaker and the program's ends
  std::string clockText();
  void beep(int count);
  [[noreturn]] void endProgram();
  [[noreturn]] void stopOnFault(int fault);

  const Screen& screen() const { return screen_; }

 private:
  enum class LineEnd { stays, ends };
  void write(std::string_view bytes, LineEnd end);
  void write(double value, LineEnd end);
  // Writes a game text at the cursor; each byte 7 in it queues the beep tone at its place
  // (the console's own texts hold none).
  void writeWithBells(std::string_view bytes);
  // Queues a tone at time `now`, waiting first while the queue is full; returns the time
  // it was queued at.
  Nanos queueTone(ToneEntry entry, Nanos now);
  // Waits for `changes` changes of the tick count counted from time `from`, however long
  // drawing the screen takes first; returns the tick boundary it ended on.
  Nanos waitTicks(int changes, Nanos from);
  void breakTest();
  [[noreturn]] void endOnBreak();
  [[noreturn]] void end(ProgramEnd how);
  void present();
  std::string readLine();
  void counted() { ++operations_; }

  Host& host_;
  Screen screen_;
  ToneQueue toneQueue_;
  bool cursorVisible_ = false;
  std::int64_t operations_ = 0;  // position of the current operation, shown by a fault stop
};

}  // namespace polity::console
