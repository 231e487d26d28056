// SPDX-License-Identifier: MIT
// Any sequence of the screen operations with any bytes, against the reference model
// after every operation: same grid, same cursor, same tones; the cursor always on the
// screen; row 25 changed only while the cursor stands on it; fault 5 for exactly the
// invalid positions, fault 6 for exactly the numbers that are not finite.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <cstdint>
#include <limits>

#include "check.h"
#include "console/console.h"
#include "console/number_text.h"
#include "host/memory/memory_host.h"
#include "support/reference_screen.h"

namespace {

using polity::console::Console;
using polity::console::ProgramEnd;
using polity::testing::ReferenceScreen;

// The range test comes before the comparison with the model, so a cursor off the screen is
// reported as such even when the model has gone to the same place. `operation` serves only the
// messages: it is the count of operations so far, which tells where in the input the two parted.
void checkSame(const Console& console, const ReferenceScreen& model, const polity::memory::MemoryHost& host,
               long operation) {
  const auto& screen = console.screen();
  POLITY_CHECK(screen.row() >= 1 && screen.row() <= 25 && screen.column() >= 1 && screen.column() <= 80,
               "operation %ld: cursor at %d,%d", operation, screen.row(), screen.column());
  POLITY_CHECK(screen.row() == model.row() && screen.column() == model.column(),
               "operation %ld: cursor at %d,%d, model at %d,%d", operation, screen.row(), screen.column(), model.row(),
               model.column());
  // The grids compared whole, cell by cell only to name the first that differs.
  if (screen.cells() != model.cells()) {
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) {
        POLITY_CHECK(screen.at(r, c) == model.at(r, c), "operation %ld: cell %d,%d holds %d, model %d", operation, r,
                     c, screen.at(r, c), model.at(r, c));
      }
    }
  }
  // Only the number of tones is compared, not their pitch or start time.
  POLITY_CHECK(static_cast<int>(host.tones().size()) == model.tones(), "operation %ld: %zu tones, model %d", operation,
               host.tones().size(), model.tones());
}

// Choices 2 and 3 both reach the default, so about half the positions fall in -1..82, which takes
// in both edges of the 25 rows and the 80 columns and the values just outside them. The others
// range over 16 bits or a whole int. All fit an int, so the caller's cast to int loses nothing.
long position(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: return in.ConsumeIntegral<std::int16_t>();
    case 1: return in.ConsumeIntegral<int>();
    default: return in.ConsumeIntegralInRange<int>(-1, 82);
  }
}

// Mixes small whole numbers, floats widened to double, both infinities, a NaN and raw bit
// patterns, so that the finite and the non-finite path of the number writes are both reached
// often.
double number(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 4)) {
    case 0: return in.ConsumeIntegralInRange<int>(-1000, 1000);
    case 1: return static_cast<double>(in.ConsumeFloatingPoint<float>());
    case 2: return std::numeric_limits<double>::infinity() * (in.ConsumeBool() ? 1 : -1);
    case 3: return std::nan("");
    default: return std::bit_cast<double>(in.ConsumeIntegral<std::uint64_t>());  // any bits: NaNs, subnormals
  }
}

}  // namespace

// Each pass of the loop takes one operation from the input and applies it to the model first, then
// to the console. The order matters: the console throws on a fault, so the expected fault and its
// text must be set before the console is called. A fault ends the run, and input left after it is
// not used.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  polity::memory::MemoryHost host;
  Console console(host);
  ReferenceScreen model;
  long operations = 0;
  int expectedFault = 0;
  std::string faultText;  // what the model writes for the fault
  // Records the fault the console must now stop with. The position in the text is `operations`,
  // which goes up once per pass just as the console counts one operation per call; a call that
  // counted twice would show up as a different number on the screen.
  auto faultOf = [&](int fault) {
    expectedFault = fault;
    faultText = "Error" + *polity::console::numberText(fault) + " at pgm-ctr:" +
                *polity::console::numberText(static_cast<double>(operations));
  };
  try {
    while (in.remaining_bytes() > 0) {
      ++operations;
      // Copied out before the operation, because the comparison after it needs the bytes the row
      // held earlier.
      const auto bottomRow = console.screen().rowBytes(25);
      std::array<std::uint8_t, 80> bottom;
      std::copy(bottomRow.begin(), bottomRow.end(), bottom.begin());
      const bool startedOnRow25 = console.screen().row() == 25;
      // Set for operations that may blank row 25 from any row: a clear, or a text holding byte 0C.
      bool clears = false;
      switch (in.ConsumeIntegralInRange<int>(0, 4)) {
        case 0:
          clears = true;
          model.clearScreen();
          console.clearScreen();
          break;
        case 1: {
          const long row = position(in);
          const long column = position(in);
          // The model's refusal is what defines an invalid position here; the console call below
          // must then throw fault 5 and not come back.
          if (!model.moveCursor(row, column)) faultOf(5);
          console.moveCursor(static_cast<int>(row), static_cast<int>(column));
          break;
        }
        case 2: {
          const bool endLine = in.ConsumeBool();
          // Up to 200 bytes is more than two rows of 80, so a single write can run over several
          // rows.
          const std::string text = in.ConsumeRandomLengthString(200);
          clears = text.find('\x0c') != std::string::npos;
          model.write(text, endLine);
          if (endLine) {
            console.writeLine(text);
          } else {
            console.writeText(text);
          }
          break;
        }
        case 3: {
          const bool endLine = in.ConsumeBool();
          const double value = number(in);
          // The finite test also guards the dereference: numberText gives an optional, and the
          // console raises fault 6 when it is empty.
          if (std::isfinite(value)) {
            model.write(*polity::console::numberText(value), endLine);
          } else {
            faultOf(6);
          }
          if (endLine) {
            console.writeNumberLine(value);
          } else {
            console.writeNumber(value);
          }
          break;
        }
        case 4:
          model.endLine();
          console.endLine();
          break;
      }
      // Reached only when the console call returned, so an expected fault still standing here
      // means that the console failed to stop.
      POLITY_CHECK(expectedFault == 0, "operation %ld: no fault %d", operations, expectedFault);
      checkSame(console, model, host, operations);
      // The row the operation started on decides. With the cursor on row 24 a long text may scroll
      // the rows above, but row 25 must keep its bytes; an operation begun on row 25 may change
      // it.
      if (!startedOnRow25 && !clears && !std::equal(bottom.begin(), bottom.end(), console.screen().rowBytes(25).begin())) {
        for (int c = 1; c <= 80; ++c) {
          POLITY_CHECK(console.screen().at(25, c) == bottom[static_cast<std::size_t>(c - 1)],
                       "operation %ld changed row 25, column %d, from row %d", operations, c, console.screen().row());
        }
      }
    }
  } catch (const ProgramEnd& end) {
    // An end without an expected fault is an error too, and that includes the normal end of the
    // program, which carries fault 0.
    POLITY_CHECK(expectedFault != 0, "operation %ld ended the program (fault %d)", operations, end.fault);
    POLITY_CHECK(end.fault == expectedFault && end.status == polity::console::exitFault,
                 "operation %ld: fault %d status %d, expected fault %d", operations, end.fault, end.status,
                 expectedFault);
    // The console writes its message before it throws, so the model gets the same text only now,
    // and the screens are compared once more with the message on them.
    model.faultMessage(faultText);
    checkSame(console, model, host, operations);
  }
  return 0;
}
