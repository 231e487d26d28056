// SPDX-License-Identifier: MIT
#pragma once
// Where the console's tones go. The terminal host asks the output for bytes to send
// with its next write (the bell) and for the time it must wake up to send them; an
// output that plays sound by itself (a tone player) needs neither.

#include <optional>
#include <stdexcept>
#include <string>

#include "console/host.h"

namespace polity::sound {

using console::Nanos;

// The sound the player asked for cannot be had at all (no thread for it could be started,
// the machine out of memory or processes): the program ends with a message and status 1.
struct SoundUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // The first frame is on the screen: a device may be opened now without delaying it.
  virtual void prepare() {}
  // A tone of the queue starts sounding at `startsAt` (monotonic).
  virtual void schedule(const console::ToneEntry& tone, Nanos startsAt) = 0;
  // Appends the terminal bytes of the tones that have started by `now`.
  virtual void appendDue(Nanos now, std::string& out) = 0;
  // When the next tone is due, if one is waiting for the host to send it.
  virtual std::optional<Nanos> nextDue() const = 0;
  // Ends the sound once the terminal is restored: lets a sounding tone finish and closes
  // any device. Returns one line worth showing on standard error, or "".
  virtual std::string close() { return {}; }
  // After close(): a thread was left stuck inside a sound library. The process should
  // then end without exit-time handlers, which could wait on what that thread holds.
  virtual bool abandoned() const { return false; }
  // After close(): the sound asked for could not be started (see SoundUnavailable), found
  // only at the end; close() said why.
  virtual bool unavailable() const { return false; }
};

// Silent: --sound=off.
class NoSound final : public SoundOutput {
 public:
  void schedule(const console::ToneEntry&, Nanos) override {}
  void appendDue(Nanos, std::string&) override {}
  std::optional<Nanos> nextDue() const override { return std::nullopt; }
};

}  // namespace polity::sound
