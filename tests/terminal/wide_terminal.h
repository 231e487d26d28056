#pragma once
// A terminal set up for CJK, which draws East-Asian-ambiguous characters (─ │ ┌ ← ...)
// two columns wide, out of libvterm, which draws them one wide: the bytes are fed with
// each such character replaced by a two-column stand-in, and the screen is read back
// the same way.

#include <string>
#include <string_view>

#include "host/terminal/frame.h"
#include "terminal_model.h"

namespace polity::testing {

// `bytes` with every ambiguous character replaced by its stand-in.
std::string forWideTerminal(std::string_view bytes);

// Empty when rows 1-25 show `cells` in the wide form cell by cell (glyph, filler,
// width of every unit); otherwise the first row that differs, expected and shown.
std::string wideScreenMismatch(const TerminalModel& terminal, const terminal::Cells& cells);

}  // namespace polity::testing
