/*
 * Opens the device on another thread; the first schedule() or close() waits for it, and a failed
 * open or play means the bell from then on.
 */
#include "tone_sound.h"

namespace polity::terminal {

ToneSound::ToneSound(bool explainFallback) : explainFallback_(explainFallback) {
  opening_ = std::async(std::launch::async, [this] { return sound::TonePlayer::open(whyNot_); });
}

ToneSound::~ToneSound() { close(); }

void ToneSound::awaitDevice() {
  // get() empties the future, so only the first call waits.
  if (!opening_.valid()) return;
  player_ = opening_.get();
  if (!player_) usingBell_ = true;
}

void ToneSound::schedule(const console::ToneEntry& tone, Nanos startsAt) {
  awaitDevice();
  if (!usingBell_ && !player_->play(tone, startsAt)) {
    usingBell_ = true;
    whyNot_ = "the sound device failed; the terminal bell was used instead";
  }
  // Not an else: the tone whose play() just failed still goes to the bell.
  if (usingBell_) bell_.schedule(tone, startsAt);
}

std::string ToneSound::close() {
  awaitDevice();
  std::string note;
  if (player_) {
    player_->drain();
    note = player_->close();
    player_.reset();
  }
  if (note.empty() && explainFallback_ && usingBell_ && !whyNot_.empty()) {
    note = "no tone: " + whyNot_ + " (the terminal bell was used)";
  }
  // Cleared so that a repeated close() gives no second note.
  whyNot_.clear();
  return note;
}

}  // namespace polity::terminal
