// SPDX-License-Identifier: MIT
// The ALSA player over a stand-in device with a clock of its own: it takes samples as a
// sound card would (a buffer drained in real time) and keeps them with the time each is
// heard. Shows where the tones land and how loud, that drain waits for them to be heard,
// that the stream stops after its hold, that nothing calls the device while no tone is
// due, and that a device stuck inside a write, or a thread that cannot start, holds
// nothing up.
#include "host/terminal/sound/alsa_tone_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "console/tone_queue.h"
#include "sound/fd2_probe.h"
#include "support/process.h"
#include "sound/tone_measure.h"
#include "sound/tone_render.h"

namespace polity::sound {
namespace {

using namespace std::chrono_literals;
using console::Nanos;
using testing::Burst;

constexpr unsigned rate = 48000;
constexpr snd_pcm_uframes_t bufferFrames = 9600;  // 200 ms: roomy, for a loaded machine
constexpr snd_pcm_uframes_t periodFrames = 480;
constexpr Nanos lead = static_cast<Nanos>(bufferFrames) * 1'000'000'000 / rate;
constexpr Nanos holdNanos = 250'000'000;  // silence the stream keeps after the last tone is heard

Nanos now() { return polity::testing::monotonicNanos(); }  // the clock the player stamps by

double millis(Nanos ns) { return static_cast<double>(ns) / 1e6; }

// One run of the stream, from prepare to drop: when its first sample was heard, and all of them.
struct StreamRun {
  Nanos startedAt = 0;
  std::vector<float> samples;
};

// A call of snd_pcm_delay: when it began, what it said was queued, and when the call to
// the device before it had ended (the player read its clock between the two).
struct DelayCall {
  Nanos at = 0;
  snd_pcm_sframes_t frames = 0;
  Nanos previousEnded = 0;
};

// The device's state; the functions below are the library's, over it.
struct Device {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<StreamRun> runs;
  std::vector<DelayCall> delays;
  Nanos lastCallEnded = 0;
  bool prepared = false;
  int calls = 0;
  int drops = 0;
  int closes = 0;
  int strangeHandles = 0;  // calls on anything but the handle the open gave
  bool holdPrepare = false;  // prepare waits until this is cleared
  std::chrono::milliseconds prepareTakes{0};
  bool stickWrites = false;  // a write blocks until this is cleared, as into a pipe nobody reads
  bool refuseSamples = false;  // writes take nothing and waits time out, as a server gone away
  bool insideStuckWrite = false;
  unsigned askedMicros = 0;  // the buffer the player asked for
  int askedResampling = -1;
  snd_pcm_access_t askedAccess{};

  void reset() {
    std::lock_guard lock(mutex);
    askedMicros = 0;
    askedResampling = -1;
    runs.clear();
    delays.clear();
    lastCallEnded = 0;
    prepared = false;
    calls = drops = closes = strangeHandles = 0;
    holdPrepare = stickWrites = insideStuckWrite = refuseSamples = false;
    prepareTakes = std::chrono::milliseconds(0);
  }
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

// Under the device's lock: counts a call on a handle the device never gave.
void check(snd_pcm_t* pcm) {
  if (pcm != pcmHandle()) ++device.strangeHandles;
}

int fakeOpen(snd_pcm_t** pcm, const char*, snd_pcm_stream_t, int) {
  *pcm = pcmHandle();
  return 0;
}
int fakeSetParams(snd_pcm_t*, snd_pcm_format_t format, snd_pcm_access_t access, unsigned channels, unsigned r,
                  int resampling, unsigned micros) {
  {
    std::lock_guard lock(device.mutex);
    device.askedAccess = access;
    device.askedResampling = resampling;
    device.askedMicros = micros;
  }
  return format == SND_PCM_FORMAT_S16 && channels == 1 && r == rate ? 0 : -EINVAL;
}
int fakeGetParams(snd_pcm_t*, snd_pcm_uframes_t* buffer, snd_pcm_uframes_t* period) {
  *buffer = bufferFrames;
  *period = periodFrames;
  return 0;
}
int fakePrepare(snd_pcm_t* pcm) {
  std::unique_lock lock(device.mutex);
  check(pcm);
  ++device.calls;
  device.changed.wait(lock, [] { return !device.holdPrepare; });
  if (device.prepareTakes.count() > 0) {
    lock.unlock();
    std::this_thread::sleep_for(device.prepareTakes);
    lock.lock();
  }
  device.runs.emplace_back();
  device.prepared = true;
  device.lastCallEnded = now();
  device.changed.notify_all();
  return 0;
}
snd_pcm_sframes_t fakeWritei(snd_pcm_t* pcm, const void* buffer, snd_pcm_uframes_t size) {
  std::unique_lock lock(device.mutex);
  check(pcm);
  ++device.calls;
  if (device.stickWrites) {
    device.insideStuckWrite = true;
    device.changed.notify_all();
    device.changed.wait(lock, [] { return !device.stickWrites; });
    device.insideStuckWrite = false;
  }
  if (device.refuseSamples) return -EAGAIN;
  if (!device.prepared) return -EBADFD;
  const Nanos t = now();
  StreamRun& run = device.runs.back();
  if (run.startedAt == 0) run.startedAt = t;  // starts at once: sample k is heard at startedAt + k / rate
  const auto room = static_cast<snd_pcm_sframes_t>(bufferFrames) - device.queued(t);
  if (room <= 0) return -EAGAIN;
  const auto n = std::min<snd_pcm_sframes_t>(room, static_cast<snd_pcm_sframes_t>(size));
  const auto* in = static_cast<const std::int16_t*>(buffer);
  for (snd_pcm_sframes_t i = 0; i < n; ++i) run.samples.push_back(static_cast<float>(in[i]) / 32767);
  device.lastCallEnded = now();
  return n;
}
int fakeWait(snd_pcm_t* pcm, int timeout) {
  Nanos left = 0;
  {
    std::lock_guard lock(device.mutex);
    check(pcm);
    ++device.calls;
    if (device.refuseSamples) {
      left = timeout * 1'000'000LL;
    } else {
      const auto over = device.queued(now()) - static_cast<snd_pcm_sframes_t>(bufferFrames - periodFrames);
      left = over > 0 ? over * 1'000'000'000 / rate : 0;
    }
  }
  std::this_thread::sleep_for(std::chrono::nanoseconds(std::min<Nanos>(left, timeout * 1'000'000LL)));
  std::lock_guard lock(device.mutex);
  device.lastCallEnded = now();
  return device.refuseSamples ? 0 : 1;  // 0: timed out
}
int fakeDelay(snd_pcm_t* pcm, snd_pcm_sframes_t* frames) {
  std::lock_guard lock(device.mutex);
  check(pcm);
  ++device.calls;
  const Nanos t = now();
  *frames = device.queued(t);
  device.delays.push_back({t, *frames, device.lastCallEnded});
  device.lastCallEnded = now();
  return 0;
}
int fakeRecover(snd_pcm_t*, int error, int) { return error; }
int fakeDrop(snd_pcm_t* pcm) {
  std::lock_guard lock(device.mutex);
  check(pcm);
  ++device.calls;
  ++device.drops;
  device.prepared = false;
  device.changed.notify_all();
  return 0;
}
int fakeClose(snd_pcm_t* pcm) {
  std::lock_guard lock(device.mutex);
  check(pcm);
  ++device.closes;
  return 0;
}
const char* fakeErrorText(int) { return "stand-in error"; }

constexpr AlsaLibrary standIn{fakeOpen,  fakeSetParams, fakeGetParams, fakePrepare, fakeWritei, fakeWait,
                               fakeDelay, fakeRecover,   fakeDrop,      fakeClose,   fakeErrorText};

class AlsaTonePlayer : public ::testing::Test {
 protected:
  void SetUp() override { device.reset(); }

  std::unique_ptr<TonePlayer> open() {
    std::string whyNot;
    std::unique_ptr<TonePlayer> player = openAlsaTonePlayer(standIn, whyNot);
    EXPECT_NE(player, nullptr) << whyNot;
    return player;
  }

  // A stream that takes longer to start than the device's buffer (a sound server waking up).
  void streamsStartLate() {
    std::lock_guard lock(device.mutex);
    device.prepareTakes = 300ms;
  }
};

// The latest time a tone handed over at `handedAt` (and taken at one of the delay calls
// from the last before `handedAt` to the first after `returnedAt`) may be heard: its own
// time and a buffer, unless the player's thread was itself late to take it. Between a
// delay call and the clock read before it the thread may have been held up too.
Nanos latestHearing(const std::vector<DelayCall>& delays, Nanos startsAt, Nanos handedAt, Nanos returnedAt,
                    Nanos edge) {
  Nanos latest = startsAt + lead;
  bool pastReturn = false;
  for (std::size_t i = 0; i < delays.size() && !pastReturn; ++i) {
    const DelayCall& d = delays[i];
    const bool lastBefore = d.at < handedAt && (i + 1 == delays.size() || delays[i + 1].at >= handedAt);
    if (d.at < handedAt && !lastBefore) continue;
    pastReturn = d.at > returnedAt;
    const Nanos heldUp = d.at - d.previousEnded;
    const Nanos bufferAt = d.at + static_cast<Nanos>(d.frames) * 1'000'000'000 / rate;
    latest = std::max({latest, startsAt + lead + heldUp, bufferAt + edge + heldUp});
  }
  return latest;
}

TEST_F(AlsaTonePlayer, TonesKeepTheirSpacingAndTheStreamStopsAfterThem) {
  std::unique_ptr<TonePlayer> player = open();
  ASSERT_NE(player, nullptr);
  std::this_thread::sleep_for(200ms);
  {
    std::lock_guard lock(device.mutex);
    EXPECT_EQ(device.calls, 0);  // open, but no stream until a tone is due
  }

  // The second tone is handed over while the first and its hold still run the stream,
  // into a full buffer: it must still sound 420 ms after the first, not a buffer later.
  const Nanos first = now();
  ASSERT_TRUE(player->play(console::beepTone, first));
  const Nanos firstReturned = now();
  const Nanos second = first + 420'000'000;
  std::this_thread::sleep_for(std::chrono::nanoseconds(second - now()));
  const Nanos secondHanded = now();
  ASSERT_TRUE(player->play(console::beepTone, second));
  const Nanos secondReturned = now();
  player->drain();
  const Nanos drained = now();

  // The hold runs out; then the stream is dropped and the device left alone.
  std::this_thread::sleep_for(600ms);
  int calls = 0;
  {
    std::lock_guard lock(device.mutex);
    EXPECT_EQ(device.drops, 1);
    calls = device.calls;
  }
  std::this_thread::sleep_for(500ms);
  std::vector<StreamRun> runs;
  std::vector<DelayCall> delays;
  {
    std::lock_guard lock(device.mutex);
    EXPECT_EQ(device.calls, calls);  // no wake-up while no tone is due
    runs = device.runs;
    delays = device.delays;
  }
  EXPECT_EQ(player->close(), "");

  ASSERT_EQ(runs.size(), 1u);  // both tones in one run of the stream
  const StreamRun& run = runs[0];
  const std::vector<Burst> bursts = testing::findBursts(run.samples, rate);
  ASSERT_EQ(bursts.size(), 2u);
  ASSERT_FALSE(delays.empty());
  auto heardAt = [&](std::int64_t sample) { return run.startedAt + sample * 1'000'000'000 / rate; };
  const Nanos tolerance = 1'500'000;  // sample rounding and where a burst's half level falls

  // The stream starts with the first tone, which is heard a buffer after its time: the
  // player counts from its own look at the clock before the first delay call, and the
  // device's clock starts at the first write after that.
  const DelayCall& start = delays.front();
  const Nanos firstHeard = heardAt(bursts[0].start);
  EXPECT_GE(firstHeard, first + lead + (run.startedAt - start.at) - tolerance);
  EXPECT_LE(firstHeard, first + lead + (run.startedAt - start.previousEnded) + tolerance);
  EXPECT_LT(start.at, firstReturned + 100'000'000);  // the thread woke up to it

  // The second goes into a running stream: a buffer after its own time, never earlier,
  // and later only as far as the player's thread was late to take it.
  const Nanos edge = 1'000'000;
  const Nanos secondHeard = heardAt(bursts[1].start);
  EXPECT_GE(secondHeard, second + lead - tolerance);
  EXPECT_LE(secondHeard, latestHearing(delays, second, secondHanded, secondReturned, edge) + tolerance)
      << "heard " << millis(secondHeard - second - lead) << " ms late";
  for (const Burst& b : bursts) {
    EXPECT_NEAR(millis(heardAt(b.end) - heardAt(b.start)), millis(console::toneNanos(console::beepTone)), 1.0);
  }

  // drain() returned once the second tone had been heard to its end, not once written
  // (a buffer earlier), and not long after.
  Nanos heldUp = 0;
  for (const DelayCall& d : delays) heldUp = std::max(heldUp, d.at - d.previousEnded);
  EXPECT_GE(drained, heardAt(bursts[1].end) - tolerance - heldUp)
      << millis(heardAt(bursts[1].end) - drained) << " ms before the tone was heard out";
  EXPECT_LT(drained, heardAt(bursts[1].end) + 100'000'000);

  // The run ended with the hold: the silence after the last tone is the hold, counted from
  // when the tone is heard, plus the buffer still queued when it was written (to a period).
  const double after = millis((static_cast<std::int64_t>(run.samples.size()) - bursts[1].end) * 1'000'000'000 / rate);
  EXPECT_GE(after, millis(holdNanos + lead) - 2.0);
  EXPECT_LE(after, millis(holdNanos + lead) + 1000.0 * periodFrames / rate + 2.0);

  // As loud as the tone is made: the samples reach the device at their level.
  const ScheduledTone alone{console::beepTone, 0};
  const std::vector<float> reference = testing::renderTones({&alone, 1}, rate, rate / 2);
  const float expected = testing::peakIn(reference, 0, static_cast<std::int64_t>(reference.size()));
  for (const Burst& b : bursts) {
    const float peak = testing::peakIn(run.samples, b.start, b.end);
    EXPECT_NEAR(20 * std::log10(peak / expected), 0.0, 0.1) << "peak " << peak << ", made at " << expected;
  }
}

// The console hands over up to a queue's worth of tones at once (a run of bells written
// in one go): every one is taken, even while the thread is still starting the stream.
TEST_F(AlsaTonePlayer, ManyTonesHandedOverAtOnceAllPlay) {
  std::unique_ptr<TonePlayer> player = open();
  ASSERT_NE(player, nullptr);
  {
    std::lock_guard lock(device.mutex);
    device.holdPrepare = true;
  }
  // Short tones with gaps, so the whole queue plays in half a second.
  constexpr console::ToneEntry shortTone{1492, 4, 4};
  constexpr std::size_t count = console::ToneQueue::capacity + 1;  // one sounding, the queue full behind it
  const Nanos first = now();
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_TRUE(player->play(shortTone, first + static_cast<Nanos>(i) * console::entryNanos(shortTone))) << i;
  }
  {
    std::lock_guard lock(device.mutex);
    device.holdPrepare = false;
    device.changed.notify_all();
  }
  player->drain();
  EXPECT_EQ(player->close(), "");
  std::lock_guard lock(device.mutex);
  ASSERT_EQ(device.runs.size(), 1u);
  EXPECT_EQ(testing::findBursts(device.runs[0].samples, rate).size(), count);
}

// A device that stops inside a write for good (ALSA's file plugin writing into a pipe
// nobody reads). The stall is noticed at a tone or in drain, whichever comes first, a
// stall limit (a second and a buffer) after the last samples taken; the close then gives
// up after its grace, the thread is left behind with the device unclosed, and the close
// says why.
enum class Noticed { atATone, inDrain };

void PrintTo(Noticed n, std::ostream* os) { *os << (n == Noticed::atATone ? "at a tone" : "in drain"); }

class AlsaTonePlayerStuck : public AlsaTonePlayer, public ::testing::WithParamInterface<Noticed> {};

TEST_P(AlsaTonePlayerStuck, ADeviceStuckInAWriteIsGivenUp) {
  std::unique_ptr<TonePlayer> player = open();
  ASSERT_NE(player, nullptr);
  {
    std::lock_guard lock(device.mutex);
    device.stickWrites = true;
  }
  // Ten seconds of tones: drain's own limit lies far beyond the stall limit.
  const Nanos first = now();
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(player->play(console::beepTone, first + i * console::entryNanos(console::beepTone)));
  }
  {
    std::unique_lock lock(device.mutex);
    ASSERT_TRUE(device.changed.wait_for(lock, 10s, [] { return device.insideStuckWrite; }));
  }
  const Nanos stuckAt = now();
  if (GetParam() == Noticed::atATone) {
    std::this_thread::sleep_for(1500ms);
    EXPECT_FALSE(player->play(console::beepTone, now()));  // from now on the game rings the bell
  }
  player->drain();
  EXPECT_LT(std::chrono::nanoseconds(now() - stuckAt), 3s);
  const Nanos closeFrom = now();
  EXPECT_EQ(player->close(), "the sound device stopped responding");
  EXPECT_LT(std::chrono::nanoseconds(now() - closeFrom), 2s);
  EXPECT_TRUE(player->abandoned());
  EXPECT_FALSE(player->play(console::beepTone, now()));
  player.reset();  // the thread still holds what it uses
  {
    std::unique_lock lock(device.mutex);
    EXPECT_EQ(device.closes, 0);  // never closed under a thread still inside it
    device.stickWrites = false;
    device.changed.notify_all();
    // Let go, the thread finishes the stream by itself, on the device as it was, and ends.
    EXPECT_TRUE(device.changed.wait_for(lock, 10s, [] { return device.drops == 1; }));
    EXPECT_EQ(device.strangeHandles, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Stalls, AlsaTonePlayerStuck, ::testing::Values(Noticed::atATone, Noticed::inDrain),
                         [](const auto& info) { return info.param == Noticed::atATone ? "AtATone" : "InDrain"; });

TEST_F(AlsaTonePlayer, ADeviceThatKeepsTakingSamplesIsClosedInFull) {
  std::unique_ptr<TonePlayer> player = open();
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(player->play(console::beepTone, now()));
  // Closed mid-tone, without a drain: the thread leaves the device and the device is closed.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(player->close(), "");
  EXPECT_FALSE(player->abandoned());
  std::lock_guard lock(device.mutex);
  EXPECT_EQ(device.drops, 1);
  EXPECT_EQ(device.closes, 1);
}

// A device that stops taking samples without blocking (writes say "again", waits time
// out), as a sound server that has gone away may: noticed after the stall limit, and the
// thread, never stuck inside a call, leaves the device at the close, which closes it.
TEST_F(AlsaTonePlayer, ADeviceThatStopsTakingSamplesIsNoticedAndClosed) {
  std::unique_ptr<TonePlayer> player = open();
  ASSERT_NE(player, nullptr);
  {
    std::lock_guard lock(device.mutex);
    device.refuseSamples = true;
  }
  ASSERT_TRUE(player->play(console::beepTone, now()));
  // The stall limit runs from the stream's start, which a loaded machine may hold up.
  {
    std::unique_lock lock(device.mutex);
    ASSERT_TRUE(device.changed.wait_for(lock, 10s, [] { return !device.runs.empty(); }));
  }
  // The stall limit (a second and a buffer), one wait on the device, and room for the
  // player's thread to be late from that wait.
  std::this_thread::sleep_for(1600ms);
  EXPECT_FALSE(player->play(console::beepTone, now()));
  const Nanos closeFrom = now();
  player->drain();
  EXPECT_EQ(player->close(), "the sound device stopped responding");
  EXPECT_LT(std::chrono::nanoseconds(now() - closeFrom), 300ms);
  EXPECT_FALSE(player->abandoned());
  std::lock_guard lock(device.mutex);
  EXPECT_EQ(device.drops, 1);
  EXPECT_EQ(device.closes, 1);
}

// A stream that takes longer to start than the device's buffer (a sound server waking
// up): the tone is heard late, and drain waits for it all the same.
TEST_F(AlsaTonePlayer, DrainWaitsForAToneAStreamStartedLate) {
  std::unique_ptr<TonePlayer> player = open();
  ASSERT_NE(player, nullptr);
  streamsStartLate();
  const Nanos first = now();
  ASSERT_TRUE(player->play(console::beepTone, first));
  player->drain();
  const Nanos drained = now();
  EXPECT_EQ(player->close(), "");
  std::lock_guard lock(device.mutex);
  ASSERT_EQ(device.runs.size(), 1u);
  const StreamRun& run = device.runs[0];
  const std::vector<Burst> bursts = testing::findBursts(run.samples, rate);
  ASSERT_EQ(bursts.size(), 1u);
  const Nanos heardOut = run.startedAt + bursts[0].end * 1'000'000'000 / rate;
  EXPECT_GT(heardOut, first + lead + console::toneNanos(console::beepTone) + 50'000'000);  // late indeed
  EXPECT_GE(drained, heardOut - 1'500'000) << millis(heardOut - drained) << " ms before the tone was heard out";
}

// The buffer asked for is the lead every tone has over the speaker: a larger one delays
// each beep after its 錯 by as much.
TEST_F(AlsaTonePlayer, AsksTheDeviceForAFortyMillisecondBuffer) {
  std::unique_ptr<TonePlayer> player = open();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->close(), "");
  std::lock_guard lock(device.mutex);
  EXPECT_EQ(device.askedMicros, 40'000u);
  EXPECT_EQ(device.askedAccess, SND_PCM_ACCESS_RW_INTERLEAVED);
  EXPECT_EQ(device.askedResampling, 1);  // a device that cannot take 48 kHz as such is resampled for it
}

// Tones handed over late (long after their time, as a loaded game may), behind a stream
// that took long to start: drain waits until the last has been heard out, counting each
// from when it can start, not from its time gone by.
TEST_F(AlsaTonePlayer, DrainWaitsForALastToneThatStartedLate) {
  std::unique_ptr<TonePlayer> player = open();
  ASSERT_NE(player, nullptr);
  streamsStartLate();
  const Nanos first = now();
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(player->play(console::beepTone, first - 2'000'000'000));
  player->drain();
  const Nanos drained = now();
  EXPECT_EQ(player->close(), "");
  std::lock_guard lock(device.mutex);
  ASSERT_EQ(device.runs.size(), 1u);
  const StreamRun& run = device.runs[0];
  const std::vector<Burst> bursts = testing::findBursts(run.samples, rate);
  ASSERT_FALSE(bursts.empty());
  const Nanos heardOut = run.startedAt + bursts.back().end * 1'000'000'000 / rate;
  EXPECT_GE(drained, heardOut - 1'500'000) << millis(heardOut - drained) << " ms before the last tone was heard out";
}

// No thread for the player (out of memory or processes): the open throws for the caller
// to decide, with the device closed again and fd 2 given back.
TEST_F(AlsaTonePlayer, AThreadThatCannotStartClosesTheDeviceAgain) {
  sound::testing::Fd2Probe terminal;
  std::string whyNot;
  const ThreadStarter failing = [](std::function<void()>) -> std::thread {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  };
  EXPECT_THROW(openAlsaTonePlayer(standIn, whyNot, failing), std::system_error);
  {
    std::lock_guard lock(device.mutex);
    EXPECT_EQ(device.closes, 1);
    EXPECT_EQ(device.calls, 0);
  }
  (void)!write(2, "after\n", 6);
  EXPECT_EQ(terminal.take(), "after\n");
}

}  // namespace
}  // namespace polity::sound
