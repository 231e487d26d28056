// SPDX-License-Identifier: MIT
// The ALSA player over a stand-in device with a clock of its own: it takes samples as a
// sound card would (a buffer drained in real time) and keeps them with the time each is
// heard. Shows where the tones land, that the stream stops after them, and that nothing
// calls the device while no tone is due.
#include "host/terminal/sound/alsa_tone_player.h"

#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "console/tone_queue.h"
#include "sound/tone_measure.h"

namespace polity::sound {
namespace {

using console::Nanos;
using testing::Burst;

constexpr unsigned rate = 48000;
constexpr snd_pcm_uframes_t bufferFrames = 9600;  // 200 ms: roomy, for a loaded machine
constexpr snd_pcm_uframes_t periodFrames = 480;

Nanos now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<Nanos>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// One run of the stream, from prepare to drop: when its first sample was heard, and all of them.
struct StreamRun {
  Nanos startedAt = 0;
  std::vector<float> samples;
};

// The device's state; the functions below are the library's, over it.
struct Device {
  std::mutex mutex;
  std::vector<StreamRun> runs;
  bool prepared = false;
  int calls = 0;
  int drops = 0;

  // Frames heard so far in the current run (0 before its first write).
  snd_pcm_sframes_t heard(Nanos t) const {
    const StreamRun& run = runs.back();
    if (run.startedAt == 0) return 0;
    const auto played = static_cast<snd_pcm_sframes_t>((t - run.startedAt) * rate / 1'000'000'000);
    return std::min<snd_pcm_sframes_t>(played, static_cast<snd_pcm_sframes_t>(run.samples.size()));
  }
  snd_pcm_sframes_t queued(Nanos t) const {
    return static_cast<snd_pcm_sframes_t>(runs.back().samples.size()) - heard(t);
  }
};

Device device;
char handle;

snd_pcm_t* pcmHandle() { return reinterpret_cast<snd_pcm_t*>(&handle); }

int fakeOpen(snd_pcm_t** pcm, const char*, snd_pcm_stream_t, int) {
  *pcm = pcmHandle();
  return 0;
}
int fakeSetParams(snd_pcm_t*, snd_pcm_format_t format, snd_pcm_access_t, unsigned channels, unsigned r, int,
                  unsigned) {
  return format == SND_PCM_FORMAT_S16 && channels == 1 && r == rate ? 0 : -EINVAL;
}
int fakeGetParams(snd_pcm_t*, snd_pcm_uframes_t* buffer, snd_pcm_uframes_t* period) {
  *buffer = bufferFrames;
  *period = periodFrames;
  return 0;
}
int fakePrepare(snd_pcm_t*) {
  std::lock_guard lock(device.mutex);
  ++device.calls;
  device.runs.emplace_back();
  device.prepared = true;
  return 0;
}
snd_pcm_sframes_t fakeWritei(snd_pcm_t*, const void* buffer, snd_pcm_uframes_t size) {
  std::lock_guard lock(device.mutex);
  ++device.calls;
  if (!device.prepared) return -EBADFD;
  const Nanos t = now();
  StreamRun& run = device.runs.back();
  if (run.startedAt == 0) run.startedAt = t;  // starts at once: sample k is heard at startedAt + k / rate
  const auto room = static_cast<snd_pcm_sframes_t>(bufferFrames) - device.queued(t);
  if (room <= 0) return -EAGAIN;
  const auto n = std::min<snd_pcm_sframes_t>(room, static_cast<snd_pcm_sframes_t>(size));
  const auto* in = static_cast<const std::int16_t*>(buffer);
  for (snd_pcm_sframes_t i = 0; i < n; ++i) run.samples.push_back(static_cast<float>(in[i]) / 32767);
  return n;
}
int fakeWait(snd_pcm_t*, int timeout) {
  Nanos left = 0;
  {
    std::lock_guard lock(device.mutex);
    ++device.calls;
    const auto over = device.queued(now()) - static_cast<snd_pcm_sframes_t>(bufferFrames - periodFrames);
    left = over > 0 ? over * 1'000'000'000 / rate : 0;
  }
  std::this_thread::sleep_for(std::chrono::nanoseconds(std::min<Nanos>(left, timeout * 1'000'000LL)));
  return 1;
}
int fakeDelay(snd_pcm_t*, snd_pcm_sframes_t* frames) {
  std::lock_guard lock(device.mutex);
  ++device.calls;
  *frames = device.queued(now());
  return 0;
}
int fakeRecover(snd_pcm_t*, int error, int) { return error; }
int fakeDrop(snd_pcm_t*) {
  std::lock_guard lock(device.mutex);
  ++device.calls;
  ++device.drops;
  device.prepared = false;
  return 0;
}
int fakeClose(snd_pcm_t*) { return 0; }
const char* fakeErrorText(int) { return "stand-in error"; }

constexpr AlsaLibrary standIn{fakeOpen,  fakeSetParams, fakeGetParams, fakePrepare, fakeWritei, fakeWait,
                               fakeDelay, fakeRecover,   fakeDrop,      fakeClose,   fakeErrorText};

double millis(Nanos ns) { return static_cast<double>(ns) / 1e6; }

TEST(AlsaTonePlayer, TonesKeepTheirSpacingAndTheStreamStopsAfterThem) {
  std::string whyNot;
  std::unique_ptr<TonePlayer> player = openAlsaTonePlayer(standIn, whyNot);
  ASSERT_NE(player, nullptr) << whyNot;
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  {
    std::lock_guard lock(device.mutex);
    EXPECT_EQ(device.calls, 0);  // open, but no stream until a tone is due
  }

  // The second tone is handed over while the first and its hold still run the stream,
  // into a full buffer: it must still sound 420 ms after the first, not a buffer later.
  const Nanos first = now();
  ASSERT_TRUE(player->play(console::beepTone, first));
  const Nanos second = first + 420'000'000;
  std::this_thread::sleep_for(std::chrono::nanoseconds(second - now()));
  ASSERT_TRUE(player->play(console::beepTone, second));
  player->drain();
  EXPECT_GE(now(), second + console::toneNanos(console::beepTone));  // drain waited for the tones to be heard

  // The hold runs out; then the stream is dropped and the device left alone.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  int calls = 0;
  {
    std::lock_guard lock(device.mutex);
    EXPECT_EQ(device.drops, 1);
    calls = device.calls;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::vector<StreamRun> runs;
  {
    std::lock_guard lock(device.mutex);
    EXPECT_EQ(device.calls, calls);  // no wake-up while no tone is due
    runs = device.runs;
  }
  EXPECT_EQ(player->close(), "");

  ASSERT_EQ(runs.size(), 1u);  // both tones in one run of the stream
  const StreamRun& run = runs[0];
  const std::vector<Burst> bursts = testing::findBursts(run.samples, rate);
  ASSERT_EQ(bursts.size(), 2u);
  auto heardAt = [&](std::int64_t sample) { return run.startedAt + sample * 1'000'000'000 / rate; };
  const Nanos lead = static_cast<Nanos>(bufferFrames) * 1'000'000'000 / rate;
  // Each tone is heard one buffer after its time (a few ms of the thread's own slack allowed).
  EXPECT_NEAR(millis(heardAt(bursts[0].start) - first), millis(lead), 5.0);
  EXPECT_NEAR(millis(heardAt(bursts[1].start) - second), millis(lead), 5.0);
  EXPECT_NEAR(millis(heardAt(bursts[1].start) - heardAt(bursts[0].start)), 420.0, 2.0);
  for (const Burst& b : bursts) {
    EXPECT_NEAR(millis(heardAt(b.end) - heardAt(b.start)), millis(console::toneNanos(console::beepTone)), 1.0);
  }
  // The run ended with the hold: at least 200 ms of silence after the last tone.
  EXPECT_GE(static_cast<std::int64_t>(run.samples.size()) - bursts[1].end, rate / 5);
}

}  // namespace
}  // namespace polity::sound
