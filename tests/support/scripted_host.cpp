// SPDX-License-Identifier: MIT
#include "support/scripted_host.h"

namespace polity::testing {

using console::Key;

void ScriptedHost::type(std::string_view text) {
  // Each '\r' and each '\n' is an Enter of its own, so "\r\n" queues two.
  for (char c : text) press(c == '\r' || c == '\n' ? Key::of(Key::Kind::enter) : Key::printable(c));
}

void ScriptedHost::press(Key key) { input_.push_back(Input{Input::Kind::key, key}); }

void ScriptedHost::pressBreak() { input_.push_back(Input{Input::Kind::ctrlBreak, {}}); }

void ScriptedHost::present(const console::Screen& screen, bool cursorVisible) {
  MemoryHost::present(screen, cursorVisible);
  if (onPresent) onPresent(screen, cursorVisible);
}

std::optional<ScriptedHost::Input> ScriptedHost::nextInput() {
  if (readStarting_ && onReadStart) onReadStart(shown());
  readStarting_ = false;
  // Runs before the empty check, so a key pressed by this hook is returned by this same call.
  if (onKeyWait) onKeyWait();
  if (input_.empty()) return std::nullopt;
  const Input next = input_.front();
  // Taken off before onKey runs, with `next` a copy, so that hook may press more keys or clear the
  // queue.
  input_.pop_front();
  if (next.kind == Input::Kind::key && next.key.kind == Key::Kind::enter) readStarting_ = true;
  if (onKey) onKey(next);
  return next;
}

}  // namespace polity::testing
