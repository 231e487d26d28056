// SPDX-License-Identifier: MIT
#pragma once
// Terminal input as the fuzzer describes it, with the times the bytes arrive. Either
// bytes of any kind, or tokens (keys, and the sequences and bytes the key rules ignore)
// from which the events the decoder must give are known exactly.

#include <fuzzer/FuzzedDataProvider.h>

#include <optional>
#include <string>
#include <vector>

#include "host/terminal/input/key_decoder.h"

namespace polity::fuzz {

struct InputStep {
  enum class Kind { feed, expire };
  Kind kind;
  std::string bytes;  // feed only
  console::Nanos at;
};

struct KeyStream {
  std::vector<InputStep> steps;  // in time order
  // Tokens only: the key, Ctrl+C and Ctrl+Z events, in order.
  std::optional<std::vector<terminal::InputEvent>> expected;
};

KeyStream anyBytes(FuzzedDataProvider& in);
KeyStream tokens(FuzzedDataProvider& in);

}  // namespace polity::fuzz
