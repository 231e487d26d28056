// SPDX-License-Identifier: MIT
#pragma once
// The browser host: the page's script (web/src/) draws the grid, gathers keys and plays
// tones; waits are awaited in the browser's event loop (Asyncify), so the console's
// straight-line code runs unchanged.

#include <array>
#include <cstdint>

#include "console/host.h"

namespace polity::web {

class WebHost final : public console::Host {
 public:
  void present(const console::Screen& screen, bool cursorVisible) override;
  std::optional<console::Key> waitKey() override;
  void sleepUntil(console::Nanos deadline) override;
  console::Nanos monotonicNow() override;
  console::TimeOfDay timeOfDay() override;
  void startTone(const console::ToneEntry& tone, console::Nanos startsAt) override;
  bool takeBreak() override;
  void dropTypedAhead() override;
  void contentShown(const console::ContentShown& content) override;

 private:
  void showRow(const console::Screen& screen, int row);

  console::Cells shown_{};
  bool anyShown_ = false;
};

}  // namespace polity::web
