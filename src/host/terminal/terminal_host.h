// SPDX-License-Identifier: MIT
#pragma once
// The console's host in a POSIX terminal: raw keys in, a diff of the grid out, one
// poll loop over the terminal and the signals, and the terminal handed back as it
// was found on every way out.

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/host.h"
#include "host/terminal/output/frame_renderer.h"
#include "host/terminal/input/key_decoder.h"
#include "host/terminal/command_line/options.h"
#include "host/terminal/modes/signal_pipe.h"
#include "host/terminal/size_notice.h"
#include "host/terminal/sound/sound_output.h"
#include "host/terminal/modes/terminal_mode.h"
#include "host/terminal/output/terminal_output.h"

namespace polity::terminal {

class TerminalHost final : public console::Host {
 public:
  TerminalHost(int input, int output, WidthChoice width, Colours colours, std::unique_ptr<sound::SoundOutput> sound);
  ~TerminalHost() override;

  // Raw mode, signal handling, the terminal's size and (for WidthChoice::automatic)
  // the ambiguous width. False, with `error` set, when the terminal cannot be set up.
  bool start(std::string& error);
  // Hands the terminal back: colours reset, cursor shown at the console's cursor,
  // settings as found at start, signal dispositions as found. Idempotent.
  void finish();
  // SIGTERM, SIGHUP or SIGQUIT that ended the program, to be raised again after finish().
  std::optional<int> endingSignal() const { return endingSignal_; }
  display::AmbiguousWidth ambiguousWidth() const { return width_; }
  // A line from the sound output to show once the terminal is restored (after finish()).
  const std::string& soundNote() const { return soundNote_; }
  // After finish(): the sound output left a thread stuck in a sound library (see SoundOutput).
  bool soundAbandoned() const { return sound_->abandoned(); }
  // After finish(): the sound asked for could not be started (see SoundOutput).
  bool soundUnavailable() const { return sound_->unavailable(); }

  void present(const console::Screen& screen, bool cursorVisible) override;
  std::optional<console::Key> waitKey() override;
  void sleepUntil(console::Nanos deadline) override;
  console::Nanos monotonicNow() override;
  console::TimeOfDay timeOfDay() override;
  void startTone(const console::ToneEntry& tone, console::Nanos startsAt) override;
  bool takeBreak() override;
  void dropTypedAhead() override { keys_.clear(); }

 private:
  // One wake-up of the loop: input, a signal, a pending escape or bell, or `deadline`.
  void waitOnce(std::optional<console::Nanos> deadline);
  void readInput();
  void handleEvents(unsigned stopsBefore);
  void takeInputTypedAhead();
  void handle(const InputEvent& event);
  void handleSignal(int signal);
  // Signals taken together, in order. As the kernel treats stop signals: a SIGCONT
  // discards the stop requests before it, and none left once the job has stopped counts.
  // `continued`: taken just after a stop, whose SIGCONTs are already served.
  void actOnSignals(const std::vector<int>& signals, bool continued = false);
  display::AmbiguousWidth measureAmbiguousWidth();
  void useWidth(display::AmbiguousWidth width);
  std::optional<TerminalSize> readSize() const;
  void askToGrow();
  void checkSize(bool redrawAnyway);
  // Sends the last frame as a diff of what the terminal shows, when it is large enough.
  void draw();
  void showSizeNotice();
  void suspend();
  void resume();
  // Writes `bytes` whole, waiting for the terminal to take them, unless an ending signal
  // comes first: then they, and every later frame, are given up.
  void send(const std::string& bytes);
  // False when given up: an ending signal, or `giveUpAt` reached.
  bool writeAll(const std::string& bytes, std::optional<console::Nanos> giveUpAt);
  bool waitForRoom(std::optional<console::Nanos> giveUpAt);
  void sendDueBells();
  void prepareSound();

  int input_, output_;
  WidthChoice widthChoice_;
  display::AmbiguousWidth width_ = display::AmbiguousWidth::narrow;
  Colours colours_;
  std::unique_ptr<sound::SoundOutput> sound_;
  std::string soundNote_;
  bool soundPrepared_ = false;
  TerminalMode mode_;
  TerminalOutput writer_;
  std::unique_ptr<SignalPipe> signals_;
  std::unique_ptr<FrameRenderer> renderer_;
  KeyDecoder decoder_;
  std::vector<InputEvent> events_;
  std::deque<console::Key> keys_;
  std::optional<Frame> lastFrame_;
  std::optional<TerminalSize> size_;
  std::optional<std::pair<int, int>> probeAnswer_;  // a cursor report while measuring
  bool probing_ = false;
  // The probe gave up: a late answer still sets the width, until the answer hold has
  // passed or the game has taken a key.
  bool widthAnswerAwaited_ = false;
  console::Nanos probeSentAt_ = 0;
  bool largeEnough_ = true;
  bool askingToGrow_ = false;  // a size change now is the answer, not the player's doing
  Position belowNotice_{2, 1};  // where the cursor is left while only the notice is shown
  bool breakFlag_ = false;
  bool inputEnded_ = false;
  bool outputBroken_ = false;
  bool outputGivenUp_ = false;  // an ending signal came while the terminal did not read
  std::vector<int> deferredSignals_;
  unsigned stops_ = 0;  // stops made: requests that came before one are served by it
  bool started_ = false;
  std::optional<int> endingSignal_;
  std::string out_;
};

}  // namespace polity::terminal
