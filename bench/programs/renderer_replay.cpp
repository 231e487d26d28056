// SPDX-License-Identifier: MIT
// The recorded frames drawn by the terminal host's frame renderer, narrow form, game
// colours: what the program sends, without its game logic, probe and input handling.

#include <termios.h>
#include <unistd.h>

#include <string>

#include "host/terminal/output/frame_renderer.h"
#include "replay_loop.h"

namespace {

using namespace polity;

void writeAll(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const auto n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

class RendererDrawer final : public bench::Drawer {
 public:
  void prepare(const bench::Screens& screens) override {
    screens_ = &screens;
    termios raw{};
    tcgetattr(STDIN_FILENO, &raw);
    cfmakeraw(&raw);  // as the terminal host sets it
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  void draw(std::size_t screen, std::size_t frame) override {
    last_ = &(*screens_)[screen][frame];
    out_.clear();
    renderer_.render(*last_, out_);
    writeAll(out_);
  }
  void finish() override {
    out_.clear();
    renderer_.appendRelease(last_ ? last_->cursor : terminal::Position{}, out_);
    writeAll(out_);
  }

 private:
  const bench::Screens* screens_ = nullptr;
  const terminal::Frame* last_ = nullptr;
  terminal::FrameRenderer renderer_{display::AmbiguousWidth::narrow, terminal::Colours::game};
  std::string out_;
};

}  // namespace

int main(int argc, char** argv) {
  RendererDrawer drawer;
  return bench::runReplay(argc, argv, drawer);
}
