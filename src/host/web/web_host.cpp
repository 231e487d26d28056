// SPDX-License-Identifier: MIT
#include "host/web/web_host.h"

#include <emscripten.h>

#include <algorithm>

#include "console/tone_queue.h"
#include "host/web/companion_json.h"
#include "host/web/page_codes.h"
#include "host/web/row_words.h"

// The page's side of the host, in web/src/host.js; each call goes to Module.polityPage.
EM_JS(void, polity_show_row, (int row, const std::uint32_t* units, int count), {
  Module.polityPage.showRow(row, HEAPU32.subarray(units >> 2, (units >> 2) + count * 2));
});
EM_JS(void, polity_show_cursor, (int row, int column, int visible), {
  Module.polityPage.showCursor(row, column, visible !== 0);
});
EM_ASYNC_JS(int, polity_wait_key, (), { return await Module.polityPage.nextKey(); });
EM_ASYNC_JS(void, polity_sleep_until, (double deadline), {
  await Module.polityPage.sleepUntil(deadline);
});
// Writes four consecutive ints; the shift by 2 turns the byte address into an index of HEAP32. The
// last is in hundredths: 987 ms gives 98.
EM_JS(void, polity_time_of_day, (int* out), {
  const now = new Date();
  HEAP32.set([now.getHours(), now.getMinutes(), now.getSeconds(),
              Math.floor(now.getMilliseconds() / 10)], out >> 2);
});
EM_JS(void, polity_start_tone, (double frequency, double seconds, double startsAt), {
  Module.polityPage.startTone(frequency, seconds, startsAt);
});
EM_JS(int, polity_take_break, (), { return Module.polityPage.takeBreak() ? 1 : 0; });
EM_JS(void, polity_drop_keys, (), { Module.polityPage.dropKeys(); });
// The text is copied out and parsed within the call, so the caller's string need not outlive it.
EM_JS(void, polity_show_content, (const char* json), {
  Module.polityPage.showContent(JSON.parse(UTF8ToString(json)));
});

namespace polity::web {

namespace {

using console::Key;

constexpr double nanosPerMilli = 1e6;

}  // namespace

// The page receives a view of this stack array, not a copy, so it has to read the words before the
// call returns.
void WebHost::showRow(const console::Screen& screen, int row) {
  RowWords words;
  const int count = rowWords(screen, row, words);
  polity_show_row(row, words.data(), count);
}

// Sends the page only the rows whose bytes differ from those it was last given, kept in shown_,
// but the cursor every time, since it can move while the rows stay the same.
void WebHost::present(const console::Screen& screen, bool cursorVisible) {
  for (int row = 1; row <= console::screenRows; ++row) {
    const console::Row bytes = screen.rowBytes(row);
    const auto first = shown_.begin() + console::cellIndex(row, 1);
    // shown_ starts zeroed, so without anyShown_ a row of zero bytes in the first frame would pass
    // for one already sent.
    if (anyShown_ && std::equal(bytes.begin(), bytes.end(), first)) continue;
    std::copy(bytes.begin(), bytes.end(), first);
    showRow(screen, row);
  }
  anyShown_ = true;
  polity_show_cursor(screen.row(), screen.column(), cursorVisible ? 1 : 0);
}

std::optional<Key> WebHost::waitKey() {
  // The page's key code (page_codes.h).
  const int code = polity_wait_key();
  switch (code) {
    case pageBackspace: return Key::of(Key::Kind::backspace);
    case pageLeft: return Key::of(Key::Kind::left);
    case pageEscape: return Key::of(Key::Kind::escape);
    case pageEnter: return Key::of(Key::Kind::enter);
    // The page woke the wait without a key (Stop raised the break flag), which the
    // caller tests.
    case pageNoKey: return std::nullopt;
    // Only printable ASCII becomes a character; another code counts as a wake-up without a key.
    default:
      if (code >= 32 && code <= 126) return Key::printable(static_cast<char>(code));
      return std::nullopt;
  }
}

// Checks the clock again after each sleep, so an early wake-up cannot cut the wait short; a
// deadline already past returns at once. The page takes milliseconds: 1,500,000 ns is passed as
// 1.5.
void WebHost::sleepUntil(console::Nanos deadline) {
  // The monotonic clock is the page's performance.now(), in which the page sleeps.
  while (monotonicNow() < deadline) polity_sleep_until(static_cast<double>(deadline) / nanosPerMilli);
}

console::Nanos WebHost::monotonicNow() { return static_cast<console::Nanos>(emscripten_get_now() * nanosPerMilli); }

// The array's order is that of polity_time_of_day: hours, minutes, seconds, hundredths.
console::TimeOfDay WebHost::timeOfDay() {
  int t[4] = {};
  polity_time_of_day(t);
  return {t[0], t[1], t[2], t[3]};
}

// The three values differ in unit: frequency in hertz, length in seconds, start in milliseconds on
// the clock of monotonicNow. The casts to double keep the divisions from dropping fractions.
void WebHost::startTone(const console::ToneEntry& tone, console::Nanos startsAt) {
  const double frequency = static_cast<double>(console::timerClockHz) / tone.divisor;
  const double seconds = static_cast<double>(console::toneNanos(tone)) / 1e9;
  polity_start_tone(frequency, seconds, static_cast<double>(startsAt) / nanosPerMilli);
}

bool WebHost::takeBreak() { return polity_take_break() != 0; }

void WebHost::dropTypedAhead() { polity_drop_keys(); }

void WebHost::contentShown(const game::ContentShown& content) {
  const std::string json = companionJson(content);
  // Without this test JSON.parse would throw on the empty text companionJson gives for a key with
  // no screen.
  if (!json.empty()) polity_show_content(json.c_str());
}

}  // namespace polity::web
