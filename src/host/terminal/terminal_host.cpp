// SPDX-License-Identifier: MIT
// The terminal host, in its divisions:
//   start and finish   the terminal taken (modes, handlers, width, size) and handed back
//   The loop           one poll over the signal pipe and the input; keys and signals acted on
//   Screen             the width probe, the size and the request to grow, frames and the notice
//   Keys and waits     waitKey, sleepUntil, the clocks, the break flag
//   Suspend and resume Ctrl+Z and SIGTSTP, SIGCONT
//   Output             every write: whole, waiting on poll for room, given up on an ending signal
// Every system call goes through sys::calls (system_calls.h).
#include "host/terminal/terminal_host.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <utility>

#include "host/clocks/clocks.h"
#include "host/terminal/output/cursor_moves.h"
#include "host/terminal/modes/last_resort.h"
#include "host/terminal/output/vt.h"
#include "host/terminal/system_calls.h"

namespace polity::terminal {

using console::Nanos;

namespace {

constexpr Nanos probeWait = 200'000'000;
// How long after the probe a lone ESC is still taken for the start of its answer: long
// enough for a slow link, short enough that a terminal that never answers costs the Esc
// key only a moment's delay at the start.
constexpr Nanos answerHold = 5'000'000'000;
// How long a terminal asked to grow has to do it before the size notice is shown.
constexpr Nanos growWait = 400'000'000;
// How long the last bytes (colours reset, cursor shown) may wait for a terminal to take them.
constexpr Nanos releaseGrace = 250'000'000;
constexpr TerminalSize needed{console::screenRows, console::screenColumns};

bool endsTheProgram(int signal) { return signal == SIGINT || signal == SIGTERM || signal == SIGHUP || signal == SIGQUIT; }

bool largeEnough(TerminalSize size) { return size.rows >= needed.rows && size.columns >= needed.columns; }

// Where the probe's one ambiguous character left the cursor.
display::AmbiguousWidth widthFromColumn(int column) {
  return column == 3 ? display::AmbiguousWidth::wide : display::AmbiguousWidth::narrow;
}

int millisecondsUntil(Nanos deadline, Nanos now) {
  if (deadline <= now) return 0;
  const Nanos ms = (deadline - now + 999'999) / 1'000'000;  // rounded up: never wake early and spin
  return ms > 1'000'000 ? 1'000'000 : static_cast<int>(ms);
}

std::optional<Nanos> earliest(std::optional<Nanos> a, std::optional<Nanos> b) {
  if (!a) return b;
  if (!b) return a;
  return *a < *b ? a : b;
}

}  // namespace

TerminalHost::TerminalHost(int input, int output, WidthChoice width, Colours colours,
                           std::unique_ptr<sound::SoundOutput> sound)
    : input_(input),
      output_(output),
      widthChoice_(width),
      colours_(colours),
      sound_(std::move(sound)),
      mode_(input) {}

TerminalHost::~TerminalHost() { finish(); }

bool TerminalHost::start(std::string& error) {
  if (!mode_.save()) {
    error = "cannot read the terminal's settings";
    return false;
  }
  writer_.open(output_);
  // Handlers first: a SIGTERM that comes just after raw mode is entered still restores it.
  signals_ = std::make_unique<SignalPipe>();
  if (!signals_->installed()) {
    error = "cannot set up signal handling";
    return false;
  }
  if (!mode_.enterRaw()) {
    error = "cannot put the terminal into raw mode";
    return false;
  }
  lastResort::arm(input_, *mode_.saved(), writer_.fd(), writer_.sharedFd(), writer_.sharedFlags());
  started_ = true;
  // Narrow until measured: a signal during the measurement may already need a renderer.
  useWidth(widthChoice_ == WidthChoice::wide ? display::AmbiguousWidth::wide : display::AmbiguousWidth::narrow);
  if (widthChoice_ == WidthChoice::automatic) useWidth(measureAmbiguousWidth());
  askToGrow();
  checkSize(false);
  return true;
}

void TerminalHost::useWidth(display::AmbiguousWidth width) {
  width_ = width;
  renderer_ = std::make_unique<FrameRenderer>(width_, colours_);
}

void TerminalHost::finish() {
  if (!started_) return;
  started_ = false;
  out_.clear();
  if (outputGivenUp_) out_ += vt::cancel;  // ends a sequence the frame given up left half sent
  if (lastFrame_ || !largeEnough_) {
    renderer_->appendRelease(largeEnough_ ? lastFrame_->cursor : belowNotice_, out_);
  } else {
    out_ += vt::resetColours;
    out_ += vt::showCursor;
  }
  if (!outputBroken_ && !writeAll(out_, monotonicNow() + releaseGrace)) outputGivenUp_ = true;
  mode_.restore(true, !outputGivenUp_);
  lastResort::disarm();
  writer_.close();
  if (signals_ && !endingSignal_) {
    // The terminal is as found: from here a signal has its own effect, so one that comes
    // while the sound finishes (a stuck device takes a while to give up) ends the program.
    // Put back before the pipe is read, so none caught in between is left unread. Ending
    // by a signal already, the handlers stay: a second one must not end it in its place.
    signals_->uninstall();
    // A SIGTERM, SIGHUP or SIGQUIT that came while the program was ending still decides how it ends.
    for (int signal : signals_->take()) {
      if ((signal == SIGTERM || signal == SIGHUP || signal == SIGQUIT) && !endingSignal_) endingSignal_ = signal;
    }
  }
  soundNote_ = sound_->close();
}

// ---- The loop ----

void TerminalHost::waitOnce(std::optional<Nanos> deadline) {
  if (!deferredSignals_.empty()) {
    // Caught while a write waited for the terminal: acted on now, before waiting again.
    std::vector<int> signals;
    signals.swap(deferredSignals_);
    actOnSignals(signals);
    return;
  }
  const unsigned stopsBefore = stops_;
  const Nanos now = monotonicNow();
  decoder_.expectAnswer(probing_ || (widthAnswerAwaited_ && now < probeSentAt_ + answerHold));
  const auto wakeAt = earliest(deadline, earliest(decoder_.deadline(), sound_->nextDue()));
  pollfd fds[2] = {{signals_->fd(), POLLIN, 0}, {inputEnded_ ? -1 : input_, POLLIN, 0}};
  const int ready = sys::calls.poll(fds, 2, wakeAt ? millisecondsUntil(*wakeAt, now) : -1);
  if (ready > 0) {
    if (fds[0].revents & POLLIN) actOnSignals(signals_->take());
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) readInput();
    if (fds[1].revents & POLLNVAL) inputEnded_ = true;
  }
  decoder_.expire(monotonicNow(), events_);
  handleEvents(stopsBefore);
  sendDueBells();
}

void TerminalHost::handleEvents(unsigned stopsBefore) {
  // Taken out first: handling a Ctrl+Z stops the process and may come back here.
  std::vector<InputEvent> events;
  events.swap(events_);
  for (const InputEvent& event : events) {
    // Ctrl+Z typed more than once before the stop, as one read or beside a SIGTSTP: one stop.
    if (event.kind == InputEvent::Kind::suspend && stops_ != stopsBefore) continue;
    handle(event);
  }
}

// What is in the input before the probe was sent before the terminal saw it: its keys
// are kept in order, and a report among them (xterm's Alt+F3) is no answer, as handle()
// takes none while neither probing nor awaiting one.
void TerminalHost::takeInputTypedAhead() {
  const unsigned stopsBefore = stops_;
  // Bounded: a descriptor that stays ready but yields nothing must not hold the start.
  for (int reads = 0; reads < 16 && !inputEnded_; ++reads) {
    pollfd fd{input_, POLLIN, 0};
    if (sys::calls.poll(&fd, 1, 0) <= 0) break;
    if (fd.revents & POLLNVAL) {
      inputEnded_ = true;
    } else if (fd.revents & (POLLIN | POLLHUP | POLLERR)) {
      readInput();
    } else {
      break;
    }
  }
  handleEvents(stopsBefore);
}

void TerminalHost::readInput() {
  char buffer[4096];
  const auto n = sys::calls.read(input_, buffer, sizeof buffer);
  if (n > 0) {
    decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), monotonicNow(), events_);
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    inputEnded_ = true;  // the terminal hung up (EOF, or EIO on Linux)
  }
}

void TerminalHost::handle(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::key:
      keys_.push_back(event.key);
      break;
    case InputEvent::Kind::ctrlBreak:
      breakFlag_ = true;
      break;
    case InputEvent::Kind::suspend:
      suspend();
      break;
    case InputEvent::Kind::cursorReport:
      // Only the answer to our own question, the one we ever ask.
      if (probing_) {
        if (!probeAnswer_) probeAnswer_ = std::pair{event.row, event.column};
      } else if (std::exchange(widthAnswerAwaited_, false) && monotonicNow() < probeSentAt_ + answerHold) {
        // It came after the start gave up waiting (a slow link): the game is shown in
        // the measured form from now on. Later, it is a key that reads as a report
        // (xterm's Alt+F3, CSI 1;3R).
        if (const auto width = widthFromColumn(event.column); width != width_) {
          useWidth(width);
          checkSize(true);
        }
      }
      break;
  }
}

void TerminalHost::actOnSignals(const std::vector<int>& signals, bool continued) {
  const unsigned stopsBefore = stops_;
  const auto heededFrom = std::find(signals.rbegin(), signals.rend(), SIGCONT).base();  // after the last SIGCONT
  for (auto it = signals.begin(); it != signals.end(); ++it) {
    if (*it == SIGTSTP && (it < heededFrom || stops_ != stopsBefore)) continue;
    if (*it == SIGCONT && continued) continue;
    handleSignal(*it);
  }
}

void TerminalHost::handleSignal(int signal) {
  switch (signal) {
    case SIGINT:
      breakFlag_ = true;
      break;
    case SIGTERM:
    case SIGHUP:
    case SIGQUIT:  // its default would dump core and leave the terminal raw
      breakFlag_ = true;
      if (!endingSignal_) endingSignal_ = signal;
      break;
    case SIGWINCH:
      if (!askingToGrow_) checkSize(false);
      break;
    case SIGTSTP:
      suspend();
      break;
    case SIGCONT:
      resume();  // continued after a stop from outside (SIGSTOP)
      break;
  }
}

// ---- Screen ----

display::AmbiguousWidth TerminalHost::measureAmbiguousWidth() {
  // One ambiguous character at the top left, then the cursor position: column 3 means
  // the terminal drew it two columns wide.
  takeInputTypedAhead();
  send(std::string(vt::home) + "\u2500" + std::string(vt::askCursorPosition));
  probing_ = true;
  probeSentAt_ = monotonicNow();
  const Nanos giveUpAt = probeSentAt_ + probeWait;
  while (!probeAnswer_ && !breakFlag_ && !inputEnded_ && monotonicNow() < giveUpAt) waitOnce(giveUpAt);
  probing_ = false;
  send(std::string(vt::home) + "  " + std::string(vt::home));
  widthAnswerAwaited_ = !probeAnswer_;  // narrow until it comes
  return probeAnswer_ ? widthFromColumn(probeAnswer_->second) : display::AmbiguousWidth::narrow;
}

std::optional<TerminalSize> TerminalHost::readSize() const {
  winsize ws{};
  if (sys::calls.ioctl(output_, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return std::nullopt;
  return TerminalSize{ws.ws_row, ws.ws_col};
}

// Most terminals open at 80 x 24, a row short. Many grow when asked (xterm's window
// operations, VTE); asked once, at start, never to shrink in either direction.
void TerminalHost::askToGrow() {
  const auto size = readSize();
  if (!size || largeEnough(*size)) return;
  send(vt::resizeWindow(std::max(size->rows, needed.rows), std::max(size->columns, needed.columns)));
  askingToGrow_ = true;
  const Nanos giveUpAt = monotonicNow() + growWait;
  for (auto now = readSize(); !(now && largeEnough(*now)) && !breakFlag_ && !inputEnded_ && monotonicNow() < giveUpAt;
       now = readSize()) {
    waitOnce(giveUpAt);
  }
  askingToGrow_ = false;
}

void TerminalHost::checkSize(bool redrawAnyway) {
  const bool wasLargeEnough = largeEnough_;
  const std::optional<TerminalSize> size = readSize();
  // A terminal that does not tell its size is taken to be large enough.
  largeEnough_ = !size || largeEnough(*size);
  const bool changed = size != size_;
  size_ = size;
  if (!largeEnough_) {
    if (changed || wasLargeEnough || redrawAnyway) showSizeNotice();
    return;
  }
  // Any change of size can move or reflow what the terminal shows: draw it all again.
  if (!wasLargeEnough || changed || redrawAnyway) {
    renderer_->forget();
    draw();
  }
}

void TerminalHost::showSizeNotice() {
  const std::vector<std::string> lines = sizeNotice(needed, *size_);
  renderer_->forget();
  out_.clear();
  out_ += renderer_->colourSetting();
  out_ += vt::hideCursor;
  out_ += vt::clearWholeTerminal;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    appendCursorMove(out_, std::nullopt, Position{static_cast<int>(i) + 1, 1});
    out_ += lines[i];
  }
  send(out_);
  belowNotice_ = Position{std::min(static_cast<int>(lines.size()) + 1, size_->rows), 1};
}

void TerminalHost::present(const console::Screen& screen, bool cursorVisible) {
  lastFrame_ = Frame::of(screen, cursorVisible);
  draw();
}

void TerminalHost::draw() {
  if (!largeEnough_ || !lastFrame_) {
    sendDueBells();  // the frame waits for the terminal to grow
    return;
  }
  out_.clear();
  renderer_->render(*lastFrame_, out_);
  sound_->appendDue(monotonicNow(), out_);  // a tone starting now rings in the same write
  send(out_);
  prepareSound();
}

void TerminalHost::prepareSound() {
  // Only once the first frame is out: opening a device loads and probes sound libraries,
  // which must not stand between the start and the first screen.
  if (!std::exchange(soundPrepared_, true)) sound_->prepare();
}

// ---- Keys and waits ----

std::optional<console::Key> TerminalHost::waitKey() {
  for (;;) {
    if (breakFlag_) return std::nullopt;
    if (inputEnded_) {
      breakFlag_ = true;  // the terminal hung up: end like Ctrl+Break
      return std::nullopt;
    }
    if (largeEnough_ && !keys_.empty()) {
      const console::Key key = keys_.front();
      keys_.pop_front();
      widthAnswerAwaited_ = false;  // the game has acted on a key: its form stays
      return key;
    }
    waitOnce(std::nullopt);
  }
}

void TerminalHost::sleepUntil(Nanos deadline) {
  while (monotonicNow() < deadline) waitOnce(deadline);
}

Nanos TerminalHost::monotonicNow() {
  timespec t{};
  sys::calls.clock_gettime(CLOCK_MONOTONIC, &t);
  return clocks::nanosOf(t);
}

console::TimeOfDay TerminalHost::timeOfDay() {
  const Nanos now = clocks::readClock(CLOCK_REALTIME);
  const time_t seconds = static_cast<time_t>(now / 1'000'000'000);
  tm local{};
  localtime_r(&seconds, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now % 1'000'000'000 / 10'000'000)};
}

void TerminalHost::startTone(const console::ToneEntry& tone, Nanos startsAt) { sound_->schedule(tone, startsAt); }

bool TerminalHost::takeBreak() {
  const bool set = breakFlag_;
  breakFlag_ = false;
  return set;
}

// ---- Suspend and resume ----

void TerminalHost::suspend() {
  out_.clear();
  renderer_->appendRelease(largeEnough_ && lastFrame_ ? lastFrame_->cursor : belowNotice_, out_);
  send(out_);
  // The last resort stays armed: putting the settings found at start back is as right
  // while stopped as while playing.
  mode_.restore(false, !outputGivenUp_);
  writer_.lend();
  signals_->stopJob();
  ++stops_;
  // Running again, or never stopped (no job control). Resuming here, before any key
  // typed ahead is taken, means the next present finds the terminal as it must be.
  resume();
  // The SIGCONT that woke us is on the pipe by now: it asks for nothing more, and with
  // it go the stop requests that came before it.
  actOnSignals(signals_->take(), true);
}

void TerminalHost::resume() {
  if (!started_) return;
  writer_.takeBack();
  mode_.enterRaw();
  checkSize(true);
}

// ---- Output ----

void TerminalHost::sendDueBells() {
  out_.clear();
  sound_->appendDue(monotonicNow(), out_);
  send(out_);
}

void TerminalHost::send(const std::string& bytes) {
  if (outputBroken_ || outputGivenUp_) return;
  if (!writeAll(bytes, std::nullopt)) outputGivenUp_ = true;
}

bool TerminalHost::writeAll(const std::string& bytes, std::optional<Nanos> giveUpAt) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const auto n = sys::calls.write(writer_.fd(), bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      if (!waitForRoom(giveUpAt)) return false;
    } else {
      outputBroken_ = true;  // the terminal is gone: end like Ctrl+Break
      breakFlag_ = true;
      return true;
    }
  }
  return true;
}

bool TerminalHost::waitForRoom(std::optional<Nanos> giveUpAt) {
  for (;;) {
    pollfd fds[2] = {{writer_.fd(), POLLOUT, 0}, {signals_ ? signals_->fd() : -1, POLLIN, 0}};
    const int ready = sys::calls.poll(fds, 2, giveUpAt ? millisecondsUntil(*giveUpAt, monotonicNow()) : -1);
    if (ready == 0) return false;
    if (ready < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (fds[1].revents & POLLIN) {
      // A signal that ends the program gives the pending bytes up: a terminal that has
      // stopped reading must not keep the program from leaving. Any other waits its turn.
      bool ending = false;
      for (int signal : signals_->take()) {
        if (endsTheProgram(signal)) {
          handleSignal(signal);
          ending = true;
        } else {
          deferredSignals_.push_back(signal);
        }
      }
      if (ending) return false;
    }
    if (fds[0].revents & (POLLOUT | POLLERR | POLLHUP | POLLNVAL)) return true;  // the write says which
  }
}

}  // namespace polity::terminal
