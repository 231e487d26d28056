// SPDX-License-Identifier: MIT
#include "host/terminal/sound/tone_sound.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "host/terminal/sound/tone_player.h"

namespace polity::sound {

namespace {

// How long the end of the program waits for an open still under way. A device that has
// not opened by then is taken to be stuck (a plug-in waiting on a sound server's stale
// lock does so for good) and is left behind; waiting longer would only delay every way out.
constexpr auto openGrace = std::chrono::milliseconds(200);

// A device that opened after the program gave up on it is kept, never closed: closing it
// would race the process's exit. Held from a global, so leak checkers see it as kept.
void keepUnclosed(std::unique_ptr<sound::TonePlayer> device) {
  static std::mutex guard;
  static auto* kept = new std::vector<std::unique_ptr<sound::TonePlayer>>;
  std::lock_guard lock(guard);
  kept->push_back(std::move(device));
}

}  // namespace

struct ToneSound::Opening {
  std::mutex mutex;  // never held while the opener runs
  std::condition_variable finishedOrGivenUp;
  bool finished = false;
  bool givenUp = false;
  std::unique_ptr<sound::TonePlayer> device;
  std::string whyNot;
  bool startFailed = false;  // the opener threw
};

namespace {

std::string whyNoStart(const std::exception& e) {
  if (dynamic_cast<const std::system_error*>(&e)) {
    return std::string("no thread could be started for the sound (") + e.what() + ")";
  }
  return std::string("the sound could not be started (") + e.what() + ")";
}

}  // namespace

ToneSound::ToneSound(Fallback fallback) : ToneSound(fallback, sound::openTonePlayer) {}

ToneSound::ToneSound(Fallback fallback, Opener opener, Detacher detach)
    : opener_(std::move(opener)), detach_(std::move(detach)), explainFallback_(fallback == Fallback::explained) {}

void ToneSound::detachThread(std::function<void()> body) { std::thread(std::move(body)).detach(); }

ToneSound::~ToneSound() { close(); }

void ToneSound::prepare() {
  if (opening_ || device_ || failed_ || closed_) return;
  // Taken here, while fd 2 is surely the terminal's: the opener points it away from
  // inside its thread, and if that thread never comes back this copy is how it returns.
  std::fflush(stderr);
  savedStderr_ = fcntl(2, F_DUPFD_CLOEXEC, 3);
  opening_ = std::make_shared<Opening>();
  try {
    detach_([opening = opening_, opener = opener_] {
      {
        std::lock_guard lock(opening->mutex);
        if (opening->givenUp) return;
      }
      std::string whyNot;
      std::unique_ptr<sound::TonePlayer> device;
      bool startFailed = false;
      try {
        device = opener(whyNot);
      } catch (const std::exception& e) {
        whyNot = whyNoStart(e);
        startFailed = true;
      }
      std::lock_guard lock(opening->mutex);
      if (opening->givenUp) {
        if (device) keepUnclosed(std::move(device));
        return;
      }
      opening->device = std::move(device);
      opening->whyNot = std::move(whyNot);
      opening->startFailed = startFailed;
      opening->finished = true;
      opening->finishedOrGivenUp.notify_all();
    });
  } catch (const std::exception& e) {
    opening_.reset();
    if (savedStderr_ >= 0) ::close(savedStderr_);
    savedStderr_ = -1;
    cannotStart(whyNoStart(e));
  }
}

// From the game's thread: the asked-for tone cannot be had, which ends the program.
void ToneSound::cannotStart(std::string why) {
  failed_ = true;
  startFailed_ = true;
  whyNot_ = std::move(why);
  if (explainFallback_ && !closed_) {
    closed_ = true;  // said now, not again at the close
    throw SoundUnavailable("no tone: " + whyNot_);
  }
}

void ToneSound::takeDevice() {
  if (!opening_) return;
  {
    std::lock_guard lock(opening_->mutex);
    if (!opening_->finished) return;
    device_ = std::move(opening_->device);
    whyNot_ = std::move(opening_->whyNot);
    startFailed_ = opening_->startFailed;
  }
  opening_.reset();
  if (!device_) failed_ = true;
  // The opener is done with fd 2: a device that opened gives it back when it closes.
  if (savedStderr_ >= 0) ::close(savedStderr_);
  savedStderr_ = -1;
  if (startFailed_) cannotStart(whyNot_);
}

void ToneSound::schedule(const console::ToneEntry& tone, Nanos startsAt) {
  takeDevice();
  if (device_ && !failed_) {
    if (device_->play(tone, startsAt)) return;
    failed_ = true;
    whyNot_ = "the sound device failed";
  }
  // Also while the device is still opening: a tone is never held back waiting for it.
  bell_.schedule(tone, startsAt);
}

void ToneSound::abandonOpening() {
  {
    std::lock_guard lock(opening_->mutex);
    opening_->givenUp = true;
  }
  opening_.reset();
  abandoned_ = true;
  failed_ = true;
  whyNot_ = "the sound device did not answer";
  if (savedStderr_ >= 0) {
    std::fflush(stderr);
    dup2(savedStderr_, 2);
    ::close(savedStderr_);
    savedStderr_ = -1;
    std::clearerr(stderr);
  }
}

std::string ToneSound::close() {
  if (closed_) return {};
  closed_ = true;
  if (opening_) {
    bool finished = false;
    {
      std::unique_lock lock(opening_->mutex);
      finished = opening_->finishedOrGivenUp.wait_for(lock, openGrace, [&] { return opening_->finished; });
    }
    if (finished) {
      takeDevice();
    } else {
      abandonOpening();
    }
  }
  std::string note;
  if (device_) {
    device_->drain();
    note = device_->close();
    abandoned_ = abandoned_ || device_->abandoned();
    device_.reset();
  }
  if (startFailed_ && explainFallback_) {
    unavailable_ = true;
    return "no tone: " + whyNot_;
  }
  if (note.empty() && (explainFallback_ || startFailed_) && failed_ && !whyNot_.empty()) {
    note = "no tone: " + whyNot_ + "; the terminal bell was used";
  }
  return note;
}

}  // namespace polity::sound
