// SPDX-License-Identifier: MIT
// The game's first screen, run on the memory host to its first key wait, written as JSON
// for web/make_site.mjs, which draws it into the pages so that it shows at their first
// paint: {"rows": [[words of row 1], ...], "cursor": [row, column, visible]}, the words
// as the page's host is given them (row_words.h). Run by node at build time.

#include <cstdio>
#include <string>

#include "game/game.h"
#include "host/memory/memory_host.h"
#include "host/web/row_words.h"

namespace {

using polity::console::Screen;

class FirstScreenHost final : public polity::memory::MemoryHost {
 public:
  std::optional<polity::console::Key> waitKey() override {
    if (!screen_) {
      screen_ = shown();
      cursorVisible_ = cursorShown();
      // The page draws every frame the game presents; a first screen drawn over earlier
      // ones (a wait, a tone before the first key) would not be the page's first frame.
      firstFrame_ = presents() == 1 && tones().empty() && monotonicNow() == startedAt_;
    }
    return MemoryHost::waitKey();
  }
  const std::optional<Screen>& screen() const { return screen_; }
  bool cursorVisible() const { return cursorVisible_; }
  bool firstFrame() const { return firstFrame_; }

 private:
  std::optional<Screen> screen_;
  bool cursorVisible_ = false;
  bool firstFrame_ = false;
  polity::console::Nanos startedAt_ = monotonicNow();
};

}  // namespace

int main() {
  FirstScreenHost host;
  polity::game::startProgram(host);
  if (!host.screen()) {
    std::fputs("first_screen: the game ended without waiting for a key\n", stderr);
    return 1;
  }
  if (!host.firstFrame()) {
    std::fputs("first_screen: the first key wait's screen is not the game's first frame\n", stderr);
    return 1;
  }
  const Screen& screen = *host.screen();
  std::string out = "{\"rows\":";
  polity::web::appendRowsJson(out, screen);
  out += ",\"cursor\":[" + std::to_string(screen.row()) + ',' + std::to_string(screen.column()) + ',' +
         (host.cursorVisible() ? "true" : "false") + "]}\n";
  std::fputs(out.c_str(), stdout);
  return 0;
}
