// SPDX-License-Identifier: MIT
// Terminal input bytes through the terminal host's key decoder into the console's line
// input. The decoder must give exactly the keys the key rules keep; each read's line is
// exactly what those keys make of it by the line rules, at most 255 characters, echoed
// as printable bytes only.

#include <algorithm>
#include <array>
#include <cstring>

#include "check.h"
#include "console/console.h"
#include "console/line_items.h"
#include "host/terminal/input/key_decoder.h"
#include "key_stream.h"
#include "support/line_model.h"
#include "support/scripted_host.h"

namespace {

using polity::console::Key;
using polity::console::Screen;
using polity::terminal::InputEvent;

constexpr int cells = polity::console::screenRows * polity::console::screenColumns;
constexpr int scrollingCells = polity::console::scrollingRows * polity::console::screenColumns;

std::string describe(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::ctrlBreak: return "ctrl+c";
    case InputEvent::Kind::suspend: return "ctrl+z";
    case InputEvent::Kind::cursorReport: return "report";
    case InputEvent::Kind::key: break;
  }
  switch (e.key.kind) {
    case Key::Kind::character: return std::string("'") + e.key.character + "'";
    case Key::Kind::backspace: return "bs";
    case Key::Kind::left: return "left";
    case Key::Kind::escape: return "esc";
    case Key::Kind::enter: return "enter";
  }
  return "?";
}

std::string describe(const std::vector<InputEvent>& events) {
  std::string out;
  for (const auto& e : events) out += describe(e) + " ";
  return out;
}

// Rows 1-25 after a read that began at `start` (0-based cell index) on a clear screen.
void checkEcho(const Screen& screen, int start, const std::string& line) {
  const std::string echo = "? " + line;
  std::array<std::uint8_t, cells> expected;
  expected.fill(' ');
  std::copy(echo.begin(), echo.end(), expected.begin() + start);
  for (int i = 0; screen.cells() != expected && i < cells; ++i) {  // cell by cell only to name the first that differs
    const int row = i / polity::console::screenColumns + 1;
    const int column = i % polity::console::screenColumns + 1;
    const int k = i - start;
    const char expected = k >= 0 && k < static_cast<int>(echo.size()) ? echo[static_cast<std::size_t>(k)] : ' ';
    POLITY_CHECK(screen.at(row, column) == static_cast<std::uint8_t>(expected), "cell %d,%d holds %d, expected '%c' (line [%s])",
                 row, column, screen.at(row, column), expected, line.c_str());
  }
  const int cursor = start + static_cast<int>(echo.size());
  POLITY_CHECK(polity::console::cellIndex(screen.row(), screen.column()) == static_cast<std::size_t>(cursor),
               "cursor at %d,%d after a line of %zu", screen.row(), screen.column(), line.size());
}

void checkPrintableOnly(const Screen& screen) {
  POLITY_CHECK(screen.row() >= 1 && screen.row() <= 25 && screen.column() >= 1 && screen.column() <= 80,
               "cursor at %d,%d", screen.row(), screen.column());
  // One pass with no branch, which the compiler turns into vector compares (this runs
  // after every read); the loop that names the byte runs only when there is one.
  bool odd = false;
  for (std::uint8_t b : screen.cells()) odd |= static_cast<std::uint8_t>(b - 32) > 126 - 32;
  if (odd) {
    for (std::uint8_t b : screen.cells()) POLITY_CHECK(b >= 32 && b <= 126, "the echo left byte %d", b);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const bool fromTokens = in.ConsumeBool();
  const int startRow = in.ConsumeIntegralInRange<int>(1, 25);
  const int startColumn = in.ConsumeIntegralInRange<int>(1, 80);
  const auto readKinds = in.ConsumeIntegral<std::uint8_t>();  // bit i: read i takes a number
  const polity::fuzz::KeyStream stream = fromTokens ? polity::fuzz::tokens(in) : polity::fuzz::anyBytes(in);

  polity::terminal::KeyDecoder decoder;
  std::vector<InputEvent> decoded;
  decoded.reserve(size);
  for (const auto& step : stream.steps) {
    if (step.kind == polity::fuzz::InputStep::Kind::feed) {
      decoder.feed(step.bytes, step.at, decoded);
    } else {
      decoder.expire(step.at, decoded);
    }
  }
  std::vector<InputEvent> events;  // what the game can see: keys, Ctrl+C, Ctrl+Z
  events.reserve(decoded.size());
  for (const auto& e : decoded) {
    if (e.kind == InputEvent::Kind::key && e.key.kind == Key::Kind::character) {
      POLITY_CHECK(e.key.character >= 32 && e.key.character <= 126, "key character %d", e.key.character);
    }
    if (e.kind != InputEvent::Kind::cursorReport) events.push_back(e);
  }
  if (stream.expected) {
    POLITY_CHECK(events == *stream.expected, "decoded  %s\nexpected %s", describe(events).c_str(),
                 describe(*stream.expected).c_str());
  }

  // The console gets the decoded keys up to Ctrl+C, which raises the break flag as the
  // terminal host does; so does the end of the keys. The screen is kept as Enter was
  // pressed. These are the lines the reads must complete.
  polity::testing::ScriptedHost host;
  Screen atEnter;
  host.onKeyWait = [&] { POLITY_CHECK(host.cursorShown(), "a key wait with the cursor mark hidden"); };
  host.onKey = [&](const polity::testing::ScriptedHost::Input& input) {
    if (input.kind == polity::testing::ScriptedHost::Input::Kind::key && input.key.kind == Key::Kind::enter) {
      atEnter = host.shown();
    }
  };
  std::vector<std::string> lines;
  polity::testing::LineModel model;
  for (const auto& e : events) {
    if (e.kind == InputEvent::Kind::ctrlBreak) {
      host.pressBreak();
      break;
    }
    if (e.kind != InputEvent::Kind::key) continue;
    host.press(e.key);
    if (!model.apply(e.key)) {
      lines.push_back(model.line());
      model.clear();
    }
  }

  const int start = static_cast<int>(polity::console::cellIndex(startRow, startColumn));
  const bool neverScrolls = start + 2 + 255 < scrollingCells;
  polity::console::Console console(host);
  std::size_t reads = 0;
  try {
    for (;; ++reads) {
      console.clearScreen();
      console.moveCursor(startRow, startColumn);
      const bool number = (readKinds >> (reads % 8)) & 1;
      const double value = number ? console.readNumber() : 0;
      const std::string text = number ? std::string() : console.readText();
      POLITY_CHECK(reads < lines.size(), "read %zu completed, only %zu lines typed", reads + 1, lines.size());
      const std::string& line = lines[reads];
      if (number) {
        const double expected = polity::console::numberItem(line);
        POLITY_CHECK(std::memcmp(&value, &expected, sizeof value) == 0, "number %.17g, line [%s]", value, line.c_str());
      } else {
        POLITY_CHECK(text == polity::console::textItem(line), "text [%s], line [%s]", text.c_str(), line.c_str());
      }
      checkPrintableOnly(atEnter);
      if (neverScrolls) checkEcho(atEnter, start, line);
    }
  } catch (const polity::console::ProgramEnd& end) {
    POLITY_CHECK(end.status == polity::console::exitOk && end.fault == 0, "ended with status %d, fault %d", end.status,
                 end.fault);
  }
  POLITY_CHECK(reads == lines.size(), "%zu reads completed, %zu lines typed", reads, lines.size());
  POLITY_CHECK(host.tones().empty(), "the line input sounded a tone");
  checkPrintableOnly(console.screen());
  return 0;
}
