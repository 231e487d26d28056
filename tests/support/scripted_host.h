// SPDX-License-Identifier: MIT
#pragma once
// The in-memory host with keys scripted ahead or made up as the program runs, and hooks
// at each step, so a test or a checker sees what it needs where it happens.

#include <deque>
#include <functional>
#include <string_view>

#include "host/memory/memory_host.h"

namespace polity::testing {

class ScriptedHost : public memory::MemoryHost {
 public:
  using Input = memory::MemoryHost::Input;

  // Script
  void type(std::string_view text);  // printable characters; '\r' or '\n' is Enter
  void press(console::Key key);
  void pressBreak();
  std::size_t keysLeft() const { return input_.size(); }

  // Hooks, each optional.
  // At every present, after it is recorded.
  std::function<void(const console::Screen&, bool cursorVisible)> onPresent;
  // At the start of every line read (the first key wait after an Enter), with the screen shown.
  std::function<void(const console::Screen&)> onReadStart;
  // At every key wait, before the next key is taken: keys pressed here come next.
  std::function<void()> onKeyWait;
  // With every key or Ctrl+Break taken, before the console sees it.
  std::function<void(const Input&)> onKey;

  void present(const console::Screen& screen, bool cursorVisible) override;
  void dropTypedAhead() override { input_.clear(); }

 private:
  std::optional<Input> nextInput() override;

  std::deque<Input> input_;
  bool readStarting_ = true;
};

}  // namespace polity::testing
