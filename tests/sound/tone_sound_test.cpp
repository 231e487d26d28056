// SPDX-License-Identifier: MIT
// The tone output over stand-in devices that open at once, late, never, or not at all:
// no tone and no way out of the program waits on the device.
#include "host/terminal/sound/tone_sound.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <system_error>
#include <mutex>
#include <thread>

#include "console/tone_queue.h"
#include "host/terminal/sound/stderr_capture.h"
#include "sound/fd2_probe.h"
#include "support/process.h"

namespace polity::sound {
namespace {

using namespace std::chrono_literals;
using polity::testing::Deadline;
using polity::testing::monotonicNanos;
using polity::testing::since;
using sound::testing::Fd2Probe;

constexpr auto patience = 10s;  // for what must happen eventually, on a loaded machine

struct DeviceLog {
  std::mutex mutex;
  std::vector<Nanos> played;
  int drains = 0, closes = 0;
};

// Holds fd 2 away from the terminal from its open until its close, as the player does.
class FakePlayer final : public sound::TonePlayer {
 public:
  FakePlayer(std::shared_ptr<DeviceLog> log, std::unique_ptr<sound::StderrCapture> quiet, bool fails,
             bool stuck = false)
      : log_(std::move(log)), quiet_(std::move(quiet)), fails_(fails), stuck_(stuck) {}
  bool play(const console::ToneEntry&, Nanos startsAt) override {
    if (fails_) return false;
    std::lock_guard lock(log_->mutex);
    log_->played.push_back(startsAt);
    return true;
  }
  void drain() override {
    std::lock_guard lock(log_->mutex);
    ++log_->drains;
  }
  std::string close() override {
    quiet_->restore();
    std::lock_guard lock(log_->mutex);
    ++log_->closes;
    return stuck_ ? "stuck" : "";
  }
  // As a player that gave up on its device and left its thread inside it.
  bool abandoned() const override { return stuck_; }

 private:
  std::shared_ptr<DeviceLog> log_;
  std::unique_ptr<sound::StderrCapture> quiet_;
  bool fails_;
  bool stuck_;
};

// Where a gated opener waits until the test lets it on (never, for an open that hangs).
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  bool reached = false, open = false;

  void pass() {
    std::unique_lock lock(mutex);
    reached = true;
    changed.notify_all();
    changed.wait(lock, [&] { return open; });
  }
  bool waitReached() {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, patience, [&] { return reached; });
  }
  void release() {
    std::lock_guard lock(mutex);
    open = true;
    changed.notify_all();
  }
};

enum class Open { atOnce, fails, afterFirstTone, never, deviceFails, slowly, deviceStuck };

constexpr auto slowOpen = 50ms;  // a sound server that takes a moment to answer

struct Case {
  const char* name;
  Open open;
  bool prepared;
  bool explainFallback;
  std::vector<bool> throughDevice;  // per tone; the others ring the bell
  std::string note;
  bool abandoned = false;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

template <typename Duration>
long long millis(Duration d) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}

class ToneSoundOpening : public ::testing::TestWithParam<Case> {};

TEST_P(ToneSoundOpening, NeitherTonesNorTheEndWaitForTheDevice) {
  const Case& c = GetParam();
  Fd2Probe terminal;
  auto log = std::make_shared<DeviceLog>();
  auto gate = std::make_shared<Gate>();
  auto calls = std::make_shared<int>(0);  // also tells, by its count of owners, when the opener has let go
  ToneSound::Opener opener = [log, gate, calls, open = c.open](std::string& whyNot) -> std::unique_ptr<sound::TonePlayer> {
    ++*calls;
    auto quiet = std::make_unique<sound::StderrCapture>();
    if (open == Open::afterFirstTone || open == Open::never) gate->pass();
    if (open == Open::slowly) std::this_thread::sleep_for(slowOpen);
    if (open == Open::fails) {
      whyNot = "no device here";
      return nullptr;
    }
    return std::make_unique<FakePlayer>(log, std::move(quiet), open == Open::deviceFails, open == Open::deviceStuck);
  };
  ToneSound sound(c.explainFallback ? ToneSound::Fallback::explained : ToneSound::Fallback::unexplained,
                  std::move(opener));
  const long owners = calls.use_count();
  // The opening thread has returned and let go of its copy of the opener.
  auto waitOpened = [&] {
    const Deadline giveUp(patience);
    while (calls.use_count() != owners && !giveUp.passed()) std::this_thread::sleep_for(1ms);
    return calls.use_count() == owners;
  };
  if (c.prepared) {
    sound.prepare();
    if (c.open == Open::afterFirstTone || c.open == Open::never) {
      ASSERT_TRUE(gate->waitReached());
    } else if (c.open == Open::slowly) {
      // Closed while the open is under way: the end waits that long for it.
    } else {
      ASSERT_TRUE(waitOpened());
    }
  }

  std::vector<Nanos> expectedPlayed;
  int expectedBells = 0;
  for (std::size_t i = 0; i < c.throughDevice.size(); ++i) {
    if (i == 1 && c.open == Open::afterFirstTone) {
      gate->release();
      ASSERT_TRUE(waitOpened());
    }
    const Nanos startsAt = 1'000'000'000 * static_cast<Nanos>(i + 1);
    const Nanos before = monotonicNanos();
    sound.schedule(console::beepTone, startsAt);
    EXPECT_LT(millis(since(before)), 100) << "tone " << i;
    if (c.throughDevice[i]) {
      expectedPlayed.push_back(startsAt);
    } else {
      ++expectedBells;
    }
  }
  std::string bells;
  sound.appendDue(1'000'000'000'000, bells);
  EXPECT_EQ(bells, std::string(static_cast<std::size_t>(expectedBells), '\a'));

  const Nanos closing = monotonicNanos();
  EXPECT_EQ(sound.close(), c.note);
  EXPECT_LT(millis(since(closing)), 300);
  EXPECT_EQ(sound.abandoned(), c.abandoned);
  EXPECT_EQ(*calls, c.prepared ? 1 : 0);
  {
    std::lock_guard lock(log->mutex);
    EXPECT_EQ(log->played, expectedPlayed);
    const int opened = c.prepared && (c.open == Open::atOnce || c.open == Open::afterFirstTone ||
                                      c.open == Open::deviceFails || c.open == Open::slowly ||
                                      c.open == Open::deviceStuck);
    EXPECT_EQ(log->drains, opened);
    EXPECT_EQ(log->closes, opened);
  }
  EXPECT_EQ(terminal.take(), "");
  (void)!write(2, "after\n", 6);
  EXPECT_EQ(terminal.take(), "after\n");  // fd 2 is the terminal's again

  if (c.open == Open::never && c.prepared) {
    // The stuck open coming back after all leaves fd 2 and the ended output alone.
    gate->release();
    ASSERT_TRUE(waitOpened());
    (void)!write(2, "later\n", 6);
    EXPECT_EQ(terminal.take(), "later\n");
    EXPECT_EQ(sound.close(), "");
  }
}

constexpr const char* stuckNote = "no tone: the sound device did not answer; the terminal bell was used";

INSTANTIATE_TEST_SUITE_P(
    Devices, ToneSoundOpening,
    ::testing::Values(Case{"OpensAtOnce", Open::atOnce, true, true, {true, true}, ""},
                      Case{"OpensAfterTheFirstTone", Open::afterFirstTone, true, true, {false, true}, ""},
                      Case{"NeverOpensAsked", Open::never, true, true, {false, false}, stuckNote, true},
                      Case{"NeverOpensAutomatic", Open::never, true, false, {false, false}, "", true},
                      Case{"FailsToOpen", Open::fails, true, true, {false, false},
                           "no tone: no device here; the terminal bell was used"},
                      Case{"FailsToOpenAutomatic", Open::fails, true, false, {false, false}, ""},
                      Case{"FailsWhilePlaying", Open::deviceFails, true, true, {false, false},
                           "no tone: the sound device failed; the terminal bell was used"},
                      Case{"StuckAtTheClose", Open::deviceStuck, true, false, {true, true}, "stuck", true},
                      Case{"OpensSlowlyWhileTheGameEnds", Open::slowly, true, true, {}, ""},
                      Case{"NotPrepared", Open::atOnce, false, true, {false, false}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// No thread could be started, for the opening or inside the opener (the player's own):
// left to us, the bell with a note; asked for, an error as soon as the game's side
// learns of it, at a tone or at the end.
enum class NoThread { forTheOpening, forThePlayer };
enum class Learned { atPrepare, atATone, atTheEnd };

struct NoThreadCase {
  const char* name;
  NoThread where;
  bool asked;  // --sound=tone
  Learned learned;
  std::string thrown;  // what SoundUnavailable says, when it is thrown
  std::string note;
  bool bell;  // the tone rang the bell
  bool unavailable = false;
};

void PrintTo(const NoThreadCase& c, std::ostream* os) { *os << c.name; }

class ToneSoundWithoutAThread : public ::testing::TestWithParam<NoThreadCase> {};

TEST_P(ToneSoundWithoutAThread, FallsBackToTheBellOrSaysWhy) {
  const NoThreadCase& c = GetParam();
  Fd2Probe terminal;
  const auto noThread = [] { return std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); };
  auto finished = std::make_shared<std::atomic<bool>>(false);  // the opening has handed its outcome over
  ToneSound::Opener opener = [&c, noThread](std::string&) -> std::unique_ptr<sound::TonePlayer> {
    sound::StderrCapture quiet;  // as the player has it: fd 2 away until the throw unwinds it
    if (c.where == NoThread::forThePlayer) throw noThread();
    return nullptr;
  };
  ToneSound::Detacher detach = [&c, noThread, finished](std::function<void()> body) {
    if (c.where == NoThread::forTheOpening) throw noThread();
    ToneSound::detachThread([body = std::move(body), finished] {
      body();
      finished->store(true);
    });
  };
  ToneSound sound(c.asked ? ToneSound::Fallback::explained : ToneSound::Fallback::unexplained, opener, detach);
  std::string thrown;
  auto attempt = [&](const std::function<void()>& step) {
    try {
      step();
    } catch (const SoundUnavailable& e) {
      thrown = e.what();
    }
  };
  attempt([&] { sound.prepare(); });
  if (c.where == NoThread::forThePlayer) {
    const Deadline giveUp(patience);
    while (!finished->load() && !giveUp.passed()) std::this_thread::sleep_for(1ms);
  }
  if (c.learned != Learned::atTheEnd) attempt([&] { sound.schedule(console::beepTone, 1'000'000'000); });
  EXPECT_EQ(thrown, c.thrown);
  std::string bells;
  sound.appendDue(1'000'000'000'000, bells);
  EXPECT_EQ(bells, c.bell ? "\a" : "");
  EXPECT_EQ(sound.close(), c.note);
  EXPECT_EQ(sound.unavailable(), c.unavailable);
  EXPECT_FALSE(sound.abandoned());
  EXPECT_EQ(terminal.take(), "");
  (void)!write(2, "after\n", 6);
  EXPECT_EQ(terminal.take(), "after\n");  // fd 2 is the terminal's again
}

constexpr const char* noThreadWhy = "no tone: no thread could be started for the sound (Resource temporarily unavailable)";
const std::string bellNote = std::string(noThreadWhy) + "; the terminal bell was used";

INSTANTIATE_TEST_SUITE_P(
    Starts, ToneSoundWithoutAThread,
    ::testing::Values(
        NoThreadCase{"OpeningAutomatic", NoThread::forTheOpening, false, Learned::atPrepare, "", bellNote, true},
        NoThreadCase{"OpeningAsked", NoThread::forTheOpening, true, Learned::atPrepare, noThreadWhy, "", true},
        NoThreadCase{"PlayerAutomatic", NoThread::forThePlayer, false, Learned::atATone, "", bellNote, true},
        NoThreadCase{"PlayerAskedAtATone", NoThread::forThePlayer, true, Learned::atATone, noThreadWhy, "", false},
        NoThreadCase{"PlayerAskedAtTheEnd", NoThread::forThePlayer, true, Learned::atTheEnd, "", noThreadWhy, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace polity::sound
