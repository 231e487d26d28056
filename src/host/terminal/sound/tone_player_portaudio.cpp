// The player on PortAudio, loaded at the first open: one mono stream runs from open to
// close, its callback mixing the tones the game hands over through a lock-free ring.
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>

#include "console/tone_queue.h"
#include "host/terminal/sound/portaudio_library.h"
#include "host/terminal/sound/scheduled_tone.h"
#include "host/terminal/sound/spsc_ring.h"
#include "host/terminal/sound/stderr_capture.h"
#include "host/terminal/sound/tone_player.h"
#include "host/terminal/sound/tone_scheduler.h"

namespace polity::sound {
namespace {

using console::Nanos;

constexpr Nanos nanosPerSecond = 1'000'000'000;
// A running stream calls back every few milliseconds; this long without a call means
// the device has gone (unplugged, or its server died) even if the library has not said so.
constexpr Nanos stallLimit = nanosPerSecond;
constexpr Nanos drainPoll = 2'000'000;

Nanos monotonicNow() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<Nanos>(ts.tv_sec) * nanosPerSecond + ts.tv_nsec;
}

void sleepFor(Nanos ns) {
  if (ns <= 0) return;
  const timespec ts{static_cast<time_t>(ns / nanosPerSecond), static_cast<long>(ns % nanosPerSecond)};
  nanosleep(&ts, nullptr);
}

Nanos nanosOfSeconds(double seconds) { return std::llround(seconds * nanosPerSecond); }

// Trailing line breaks are skipped first, so "a\nb\n" gives "b"; text of nothing but line breaks
// gives "".
std::string lastLine(const std::string& text) {
  std::size_t end = text.find_last_not_of("\r\n");
  if (end == std::string::npos) return {};
  const std::size_t start = text.find_last_of('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1,
                     end - (start == std::string::npos ? 0 : start + 1) + 1);
}

}  // namespace

// Shared by the game's thread and the library's callback, which gets this object's address as
// `self`: it must stay at one address until the stream is closed.
struct TonePlayer::Impl {
  enum class Failure { none, finished, stalled, overrun };

  // First member, so fd 2 is away before any library call and back after the last.
  StderrCapture quiet;
  const PortAudioLibrary* pa = nullptr;
  bool initialized = false;
  PaStream* stream = nullptr;
  Nanos latency = 0;

  SpscRing<ScheduledTone, 64> ring;
  std::optional<ToneScheduler> scheduler;  // the callback's alone once the stream starts

  // Tones accepted by play() and tones the mixer has finished; drain() waits for the second to
  // reach the first.
  std::atomic<std::uint64_t> given{0};
  std::atomic<std::uint64_t> ended{0};
  std::atomic<Nanos> lastCallback{0};
  std::atomic<Nanos> quietAt{0};  // when the tail of the last rendered tone sounds
  std::atomic<Failure> failure{Failure::none};
  std::atomic<bool> closing{false};
  // Not atomic because only play() and drain() touch it, both on the game's side.
  Nanos expectedQuiet = 0;  // game side: when all given tones should be over
  bool closed = false;

  bool start(std::string& whyNot);
  std::string shutdown();
  void fail(Failure why) {
    Failure none = Failure::none;
    // Succeeds only while no failure is recorded, so the first reason is the one reported.
    failure.compare_exchange_strong(none, why);
  }

  static int callback(const void*, void* output, unsigned long frames,
                      const PaStreamCallbackTimeInfo* time, PaStreamCallbackFlags, void* self);
  static void streamFinished(void* self);
};

int TonePlayer::Impl::callback(const void*, void* output, unsigned long frames,
                               const PaStreamCallbackTimeInfo* time, PaStreamCallbackFlags,
                               void* self) {
  Impl& p = *static_cast<Impl*>(self);
  const Nanos now = monotonicNow();
  p.lastCallback.store(now, std::memory_order_relaxed);
  // The library's own clock is not CLOCK_MONOTONIC; only its lead time is used.
  const double ahead = time ? time->outputBufferDacTime - time->currentTime : 0;
  // A lead time outside 0 to 1 s is not believed and the stream's reported latency stands in: a
  // lead of 0.010 puts the buffer 10 ms from now.
  const Nanos bufferAt = now + (ahead > 0 && ahead < 1 ? nanosOfSeconds(ahead) : p.latency);

  ToneScheduler& s = *p.scheduler;
  ScheduledTone tone;
  // Emptied before rendering, so a tone that has just arrived can still start in this buffer.
  while (p.ring.pop(tone)) {
    if (!s.place(tone, bufferAt)) p.fail(Failure::overrun);
  }
  // Must come before render(), which moves position() past this buffer while bufferAt is the time
  // of its first sample: 480 samples left at 48,000 Hz means quiet 10 ms after bufferAt.
  const std::int64_t left = s.quietFrom() - s.position();
  if (left > 0) p.quietAt.store(bufferAt + left * nanosPerSecond / s.sampleRate(),
                                std::memory_order_relaxed);
  const int n = s.render(std::span(static_cast<float*>(output), frames));
  // The release pairs with drain()'s acquire: once drain() sees the last tone counted, it also
  // sees the quietAt stored above.
  if (n > 0) p.ended.fetch_add(static_cast<std::uint64_t>(n), std::memory_order_release);
  return paContinue;
}

void TonePlayer::Impl::streamFinished(void* self) {
  Impl& p = *static_cast<Impl*>(self);
  // A stop that shutdown() asked for also ends up here and is no failure.
  if (!p.closing.load()) p.fail(Failure::finished);
}

// A false return leaves behind whatever was already set up; open() then calls shutdown(), which
// undoes just the steps that `initialized` and `stream` record.
bool TonePlayer::Impl::start(std::string& whyNot) {
  pa = portAudio(whyNot);
  if (!pa) return false;
  PaError error = pa->initialize();
  if (error != paNoError) {
    whyNot = std::string("the sound library did not start: ") + pa->errorText(error);
    return false;
  }
  initialized = true;
  const PaDeviceIndex device = pa->defaultOutputDevice();
  const PaDeviceInfo* info = device == paNoDevice ? nullptr : pa->deviceInfo(device);
  if (!info) {
    whyNot = "no sound output device";
    return false;
  }
  const PaStreamParameters output{device, 1, paFloat32, info->defaultLowOutputLatency, nullptr};
  double rate = 0;
  // The first rate the device accepts wins; its own default is the last resort.
  for (double candidate : {48000.0, 44100.0, info->defaultSampleRate}) {
    if (pa->isFormatSupported(nullptr, &output, candidate) == paFormatIsSupported) {
      rate = candidate;
      break;
    }
  }
  if (rate == 0) {
    whyNot = std::string("the sound device \"") + info->name + "\" plays no usable format";
    return false;
  }
  error = pa->openStream(&stream, nullptr, &output, rate, paFramesPerBufferUnspecified, paNoFlag,
                        &Impl::callback, this);
  if (error != paNoError) {
    // Keeps shutdown() from stopping and closing a stream that never opened.
    stream = nullptr;
    whyNot = std::string("the sound device did not open: ") + pa->errorText(error);
    return false;
  }
  const PaStreamInfo* streamInfo = pa->streamInfo(stream);
  if (streamInfo) {
    // The stream may run at a slightly different rate than asked for, and the scheduler must count
    // samples at the real one or pitches and start times drift.
    rate = streamInfo->sampleRate;
    latency = nanosOfSeconds(streamInfo->outputLatency);
  }
  // Has to exist before startStream(), as the callback uses it without checking.
  scheduler.emplace(static_cast<int>(std::lround(rate)));
  pa->setStreamFinishedCallback(stream, &Impl::streamFinished);
  // Counts as a first call; left at 0, a play() before the real first callback would report a
  // stall.
  lastCallback.store(monotonicNow());
  error = pa->startStream(stream);
  if (error != paNoError) {
    whyNot = std::string("the sound device did not start: ") + pa->errorText(error);
    return false;
  }
  return true;
}

std::string TonePlayer::Impl::shutdown() {
  if (closed) return {};
  closed = true;
  // Set before the stream is stopped, so that streamFinished() does not take this for a device
  // failure.
  closing.store(true);
  if (stream) {
    // Stopping plays out what is buffered; a failed device may never finish doing so.
    if (failure.load() == Failure::none) {
      pa->stopStream(stream);
    } else {
      pa->abortStream(stream);
    }
    pa->closeStream(stream);
    stream = nullptr;
  }
  if (initialized) pa->terminate();
  initialized = false;
  // Restored only after the last library call, so whatever closing prints is captured too. Without
  // a failure the text is dropped.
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

bool toneAvailable() { return true; }

std::unique_ptr<TonePlayer> TonePlayer::open(std::string& whyNot) {
  auto impl = std::make_unique<Impl>();
  if (!impl->start(whyNot)) {
    impl->shutdown();
    return nullptr;
  }
  return std::unique_ptr<TonePlayer>(new TonePlayer(std::move(impl)));
}

TonePlayer::TonePlayer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

TonePlayer::~TonePlayer() { impl_->shutdown(); }

std::string TonePlayer::close() { return impl_->shutdown(); }

bool TonePlayer::play(const console::ToneEntry& tone, console::Nanos startsAt) {
  Impl& p = *impl_;
  if (p.closed || p.failure.load() != Impl::Failure::none) return false;
  const Nanos now = monotonicNow();
  // With a latency of 50 ms the stall is declared after 1.05 s without a callback. The failure is
  // permanent: later calls return false at the check above.
  if (now - p.lastCallback.load(std::memory_order_relaxed) > stallLimit + p.latency) {
    p.fail(Impl::Failure::stalled);
    return false;
  }
  // Full means 64 tones the callback has not yet picked up.
  if (!p.ring.push({tone, startsAt})) {
    p.fail(Impl::Failure::overrun);
    return false;
  }
  p.given.fetch_add(1, std::memory_order_relaxed);
  const std::int64_t fastTicks =
      static_cast<std::int64_t>(tone.lengthFastTicks) + tone.silenceFastTicks;
  // Tones queue one after another: if the earlier ones end at 5.0 s, a tone of 0.3 s due at 4.8 s
  // moves the end to 5.3 s.
  p.expectedQuiet = std::max(p.expectedQuiet, std::max(startsAt, now)) +
                    console::timerClocksToNanos(fastTicks * console::fastTickDivisor);
  return true;
}

// Waits twice: until the callback has rendered the last tone, then until its buffered samples have
// sounded. The limit bounds both waits should callbacks cease.
void TonePlayer::drain() {
  Impl& p = *impl_;
  if (p.closed) return;
  const Nanos limit = std::max(p.expectedQuiet, monotonicNow()) + p.latency + stallLimit;
  const std::uint64_t given = p.given.load(std::memory_order_relaxed);
  while (p.failure.load() == Impl::Failure::none &&
         p.ended.load(std::memory_order_acquire) < given && monotonicNow() < limit) {
    sleepFor(drainPoll);
  }
  if (p.failure.load() != Impl::Failure::none || p.ended.load() < given) return;
  const Nanos now = monotonicNow();
  // A quietAt already past gives a negative time, and sleepFor() returns at once.
  sleepFor(std::min(p.quietAt.load(std::memory_order_relaxed), limit) - now);
}

}  // namespace polity::sound
