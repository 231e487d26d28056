// SPDX-License-Identifier: MIT
// The player on ALSA's library, loaded at the first open. The device is opened early so
// the first tone is not held up by it, but its stream runs only while tones are due: the
// player's thread sleeps until a tone is handed over, then prepares the stream, writes the
// tones and a short hold of silence, and stops the stream again. No tone, no wake-up.
// A device may stop taking samples with the thread inside its write for good (a plug-in
// writing into a pipe nobody reads): the close then gives the thread a short grace and
// leaves it behind, and the thread owns the player's state so nothing it uses goes away.
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "console/tone_queue.h"
#include "host/clocks/clocks.h"
#include "host/terminal/sound/alsa_library.h"
#include "host/terminal/sound/alsa_tone_player.h"
#include "host/terminal/sound/scheduled_tone.h"
#include "host/terminal/sound/stderr_capture.h"
#include "host/terminal/sound/tone_player.h"
#include "host/terminal/sound/tone_scheduler.h"

namespace polity::sound {
namespace {

using console::Nanos;
using clocks::monotonicNanos;

constexpr Nanos nanosPerSecond = 1'000'000'000;
constexpr unsigned int sampleRate = 48000;
// What the device is asked to buffer: the lead every tone has over the speaker.
constexpr unsigned int bufferMicros = 40'000;
// Silence kept running after the last tone is heard, so tones a moment apart share one
// run of the stream; when it stops, what it drops from the buffer is this silence.
constexpr Nanos holdNanos = 250'000'000;
// A running stream takes samples every few milliseconds; this long without taking any
// means the device has gone (unplugged, or its server died) even if the library has not said so.
constexpr Nanos stallLimit = nanosPerSecond;
constexpr int waitMillis = 100;
// How long the close waits for the thread to leave the device: a running stream looks at
// the close at least every `waitMillis`. A thread that has not left by then is stuck.
constexpr auto closeGrace = std::chrono::milliseconds(500);
constexpr Nanos drainPoll = 2'000'000;
constexpr std::size_t mostWaiting = 64;

void sleepFor(Nanos ns) {
  if (ns <= 0) return;
  const timespec ts{static_cast<time_t>(ns / nanosPerSecond), static_cast<long>(ns % nanosPerSecond)};
  nanosleep(&ts, nullptr);
}

std::int16_t sample16(float x) { return static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767)); }

std::string lastLine(const std::string& text) {
  std::size_t end = text.find_last_not_of("\r\n");
  if (end == std::string::npos) return {};
  const std::size_t start = text.find_last_of('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1,
                     end - (start == std::string::npos ? 0 : start + 1) + 1);
}

// Shared by the game's side and the player's thread, which holds it until it returns.
class AlsaTonePlayer final : public std::enable_shared_from_this<AlsaTonePlayer> {
 public:
  bool play(const console::ToneEntry& tone, console::Nanos startsAt);
  void drain();

  // Opens the device and starts the player's thread; false, with the reason, when it cannot.
  // Throws what `startThread` throws (std::system_error), the device closed again by then.
  bool start(const AlsaLibrary& library, const ThreadStarter& startThread, std::string& whyNot);
  std::string shutdown();
  bool abandoned() const { return abandoned_; }

 private:
  enum class Failure { none, finished, stalled, overrun };

  void fail(Failure why) {
    Failure none = Failure::none;
    failure.compare_exchange_strong(none, why);
  }
  bool failed() const { return failure.load() != Failure::none; }
  // No samples taken for longer than the stall limit and a buffer.
  bool stalledAt(Nanos now) const {
    return now - lastProgress.load(std::memory_order_relaxed) > stallLimit + latency;
  }

  void run();
  void playOut();
  bool takeHanded(Nanos bufferAt);
  bool writePeriod();
  Nanos queuedNanos();

  // First member, so fd 2 is away before any library call and back after the last.
  StderrCapture quiet;
  const AlsaLibrary* alsa = nullptr;
  snd_pcm_t* pcm = nullptr;
  snd_pcm_uframes_t periodFrames = 0;
  Nanos latency = 0;  // the device's buffer

  // The thread's alone.
  std::optional<ToneScheduler> scheduler;
  std::vector<float> rendered;
  std::vector<std::int16_t> samples;

  std::mutex mutex;
  std::condition_variable wake;
  std::vector<ScheduledTone> handed;  // guarded by `mutex`
  bool closing = false;               // guarded by `mutex`
  bool threadDone = false;            // guarded by `mutex`
  std::condition_variable threadEnded;
  std::thread thread;

  std::atomic<std::uint64_t> given{0};
  std::atomic<std::uint64_t> ended{0};
  std::atomic<bool> running{false};
  std::atomic<Nanos> lastProgress{0};
  std::atomic<Nanos> quietAt{0};  // when the tail of the last rendered tone sounds
  std::atomic<Failure> failure{Failure::none};
  Nanos expectedQuiet = 0;  // game side: when all given tones should be over
  bool closed = false;
  bool abandoned_ = false;
};

// What the game holds: closing it leaves the state to the thread if the thread is stuck.
class AlsaPlayerHandle final : public TonePlayer {
 public:
  explicit AlsaPlayerHandle(std::shared_ptr<AlsaTonePlayer> player) : player_(std::move(player)) {}
  ~AlsaPlayerHandle() override { player_->shutdown(); }
  bool play(const console::ToneEntry& tone, console::Nanos startsAt) override { return player_->play(tone, startsAt); }
  void drain() override { player_->drain(); }
  std::string close() override { return player_->shutdown(); }
  bool abandoned() const override { return player_->abandoned(); }

 private:
  std::shared_ptr<AlsaTonePlayer> player_;
};

bool AlsaTonePlayer::start(const AlsaLibrary& library, const ThreadStarter& startThread, std::string& whyNot) {
  alsa = &library;
  // Non-blocking, so the thread waits on the device with a limit and never for good.
  int error = alsa->open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  if (error < 0) {
    pcm = nullptr;
    whyNot = std::string("the sound device did not open: ") + alsa->errorText(error);
    return false;
  }
  error = alsa->setParams(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, sampleRate, 1, bufferMicros);
  snd_pcm_uframes_t bufferFrames = 0;
  if (error >= 0) error = alsa->getParams(pcm, &bufferFrames, &periodFrames);
  if (error < 0 || periodFrames == 0) {
    whyNot = std::string("the sound device plays no usable format: ") + alsa->errorText(error);
    return false;
  }
  latency = static_cast<Nanos>(bufferFrames) * nanosPerSecond / sampleRate;
  scheduler.emplace(static_cast<int>(sampleRate));
  rendered.resize(periodFrames);
  samples.resize(periodFrames);
  thread = startThread([self = shared_from_this()] {
    self->run();
    std::lock_guard lock(self->mutex);
    self->threadDone = true;
    self->threadEnded.notify_all();
  });
  return true;
}

void AlsaTonePlayer::run() {
  std::unique_lock lock(mutex);
  for (;;) {
    wake.wait(lock, [&] { return closing || !handed.empty(); });
    if (closing) return;
    lock.unlock();
    playOut();
    lock.lock();
    if (failed()) return;  // the game rings the bell from now on
  }
}

// One run of the stream: from the first tone handed over to the hold after the last.
void AlsaTonePlayer::playOut() {
  lastProgress.store(monotonicNanos());
  running.store(true);
  int error = alsa->prepare(pcm);
  if (error < 0) error = alsa->recover(pcm, error, 1);
  if (error < 0) {
    fail(Failure::finished);
  } else {
    // Counted in samples written, which run a buffer ahead of those heard.
    const std::int64_t hold = samplesOfNanos(holdNanos + latency, scheduler->sampleRate());
    for (;;) {
      const Nanos bufferAt = monotonicNanos() + queuedNanos();
      if (!takeHanded(bufferAt)) break;
      ToneScheduler& s = *scheduler;
      const std::int64_t left = s.quietFrom() - s.position();
      if (left > 0) quietAt.store(bufferAt + left * nanosPerSecond / s.sampleRate(), std::memory_order_relaxed);
      if (s.position() >= s.quietFrom() + hold) break;
      if (!writePeriod()) break;
    }
  }
  // What is still buffered is the hold's silence, or the game is ending.
  alsa->drop(pcm);
  running.store(false);
}

// False when the player is closing or the tones overran the scheduler.
bool AlsaTonePlayer::takeHanded(Nanos bufferAt) {
  std::vector<ScheduledTone> tones;
  {
    std::lock_guard lock(mutex);
    if (closing) return false;
    tones.swap(handed);
  }
  for (const ScheduledTone& tone : tones) {
    // Every tone sounds one buffer after its time, the lead a running stream needs: so a
    // tone that starts the stream and one handed to a full buffer keep their spacing.
    if (!scheduler->place({tone.entry, tone.startsAt + latency}, bufferAt)) {
      fail(Failure::overrun);
      return false;
    }
  }
  return true;
}

Nanos AlsaTonePlayer::queuedNanos() {
  snd_pcm_sframes_t frames = 0;
  if (alsa->delay(pcm, &frames) < 0 || frames <= 0) return 0;
  return static_cast<Nanos>(frames) * nanosPerSecond / scheduler->sampleRate();
}

bool AlsaTonePlayer::writePeriod() {
  const int n = scheduler->render(rendered);
  std::transform(rendered.begin(), rendered.end(), samples.begin(), sample16);
  snd_pcm_uframes_t done = 0;
  while (done < periodFrames) {
    snd_pcm_sframes_t written = alsa->writei(pcm, samples.data() + done, periodFrames - done);
    if (written >= 0) {
      done += static_cast<snd_pcm_uframes_t>(written);
      lastProgress.store(monotonicNanos(), std::memory_order_relaxed);
      continue;
    }
    if (written == -EAGAIN) {
      const int ready = alsa->wait(pcm, waitMillis);
      if (ready >= 0) {
        {
          std::lock_guard lock(mutex);
          if (closing) return false;
        }
        if (stalledAt(monotonicNanos())) {
          fail(Failure::stalled);
          return false;
        }
        continue;
      }
      written = ready;
    }
    // An underrun (the thread was held up) or a suspend: start over where we are.
    if (alsa->recover(pcm, static_cast<int>(written), 1) < 0) {
      fail(Failure::finished);
      return false;
    }
  }
  if (n > 0) ended.fetch_add(static_cast<std::uint64_t>(n), std::memory_order_release);
  return true;
}

std::string AlsaTonePlayer::shutdown() {
  if (closed) return {};
  closed = true;
  if (thread.joinable()) {
    bool left = false;
    {
      std::unique_lock lock(mutex);
      closing = true;
      wake.notify_all();
      left = threadEnded.wait_for(lock, closeGrace, [&] { return threadDone; });
    }
    if (left) {
      thread.join();
    } else {
      // Still inside the library: the device stays open under it (the thread may yet come
      // back and use it), and the thread is left to end by itself.
      thread.detach();
      abandoned_ = true;
      fail(Failure::stalled);
    }
  }
  if (pcm && !abandoned_) {
    alsa->close(pcm);
    pcm = nullptr;
  }
  const std::string printed = quiet.restore();
  std::string note;
  switch (failure.load()) {
    case Failure::none:
      return {};
    case Failure::finished:
      note = "the sound device stopped";
      break;
    case Failure::stalled:
      note = "the sound device stopped responding";
      break;
    case Failure::overrun:
      note = "the sound device fell behind the tones";
      break;
  }
  const std::string said = lastLine(printed);
  if (!said.empty()) note.append(" (").append(said).append(")");
  return note;
}

bool AlsaTonePlayer::play(const console::ToneEntry& tone, console::Nanos startsAt) {
  if (closed || failed()) return false;
  const Nanos now = monotonicNanos();
  if (running.load() && stalledAt(now)) {
    fail(Failure::stalled);
    return false;
  }
  {
    std::lock_guard lock(mutex);
    if (handed.size() == mostWaiting) {
      fail(Failure::overrun);
      return false;
    }
    handed.push_back({tone, startsAt});
  }
  wake.notify_one();
  given.fetch_add(1, std::memory_order_relaxed);
  expectedQuiet = std::max(expectedQuiet, std::max(startsAt, now)) + console::entryNanos(tone);
  return true;
}

void AlsaTonePlayer::drain() {
  if (closed) return;
  const Nanos limit = std::max(expectedQuiet, monotonicNanos()) + latency + stallLimit;
  const std::uint64_t givenSoFar = given.load(std::memory_order_relaxed);
  while (!failed() && ended.load(std::memory_order_acquire) < givenSoFar && monotonicNanos() < limit) {
    if (running.load() && stalledAt(monotonicNanos())) {
      fail(Failure::stalled);
      return;
    }
    sleepFor(drainPoll);
  }
  if (failed() || ended.load() < givenSoFar) return;
  sleepFor(std::min(quietAt.load(std::memory_order_relaxed), limit) - monotonicNanos());
}

}  // namespace

bool toneAvailable() { return true; }

std::thread startStdThread(std::function<void()> body) { return std::thread(std::move(body)); }

std::unique_ptr<TonePlayer> openAlsaTonePlayer(const AlsaLibrary& library, std::string& whyNot,
                                               const ThreadStarter& startThread) {
  auto player = std::make_shared<AlsaTonePlayer>();
  bool started = false;
  try {
    started = player->start(library, startThread, whyNot);
  } catch (...) {
    player->shutdown();
    throw;
  }
  if (!started) {
    player->shutdown();
    return nullptr;
  }
  return std::make_unique<AlsaPlayerHandle>(std::move(player));
}

std::unique_ptr<TonePlayer> openTonePlayer(std::string& whyNot) {
  // fd 2 is pointed away before the library is loaded: loading it can already print.
  StderrCapture quiet;
  const AlsaLibrary* library = alsa(whyNot);
  quiet.restore();
  return library ? openAlsaTonePlayer(*library, whyNot) : nullptr;
}

}  // namespace polity::sound
