// SPDX-License-Identifier: MIT
// The terminal host's display and diff step: a whole chart onto a terminal that shows
// nothing known (clear and draw), a chart over the chart before it, and one echoed key.
// The frames come from the perfect game on the in-memory host.

#include <benchmark/benchmark.h>

#include "game/recorded_game.h"
#include "host/terminal/output/frame_renderer.h"

namespace polity::bench {
namespace {

using terminal::Frame;

const RecordedGame& perfect() {
  static const RecordedGame game = recordGame("perfect", perfectGameToTheEnd());
  return game;
}

// The frame at each key wait.
const Frame& shownAt(std::size_t screen) { return perfect().screens.at(screen).back(); }

// The key wait after the first `replies` replies of the perfect game.
std::size_t afterReplies(std::size_t replies) {
  const auto script = perfectGameToTheEnd();
  std::size_t keys = 0;
  for (std::size_t i = 0; i < replies; ++i) keys += script.at(i).size();  // one key a character here
  return keys;
}

// After the preface: the first question prompt; one key later its first digit; after
// eight answers and the review wait, the first answer chart.
std::size_t firstQuestion() { return afterReplies(1); }
std::size_t firstDigit() { return afterReplies(1) + 1; }
std::size_t firstAnswerChart() { return afterReplies(10); }

void renderWholeChart(benchmark::State& state) {
  terminal::FrameRenderer renderer(display::AmbiguousWidth::narrow, terminal::Colours::game);
  std::string out;
  for (auto _ : state) {
    renderer.forget();
    out.clear();
    renderer.render(shownAt(firstQuestion()), out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(renderWholeChart);

void renderChartOverChart(benchmark::State& state) {
  terminal::FrameRenderer renderer(display::AmbiguousWidth::narrow, terminal::Colours::game);
  std::string out;
  const Frame* frames[] = {&shownAt(firstAnswerChart() - 1), &shownAt(firstAnswerChart())};
  renderer.render(*frames[0], out);
  std::size_t next = 1, bytes = 0;
  for (auto _ : state) {
    out.clear();
    renderer.render(*frames[next], out);
    if (next == 1) bytes = out.size();  // question chart to answer chart
    next ^= 1;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(renderChartOverChart);

// A digit echoed, then taken back (as Backspace would), one render each.
void renderEchoedKey(benchmark::State& state) {
  terminal::FrameRenderer renderer(display::AmbiguousWidth::narrow, terminal::Colours::game);
  std::string out;
  const Frame* frames[] = {&shownAt(firstQuestion()), &shownAt(firstDigit())};
  renderer.render(*frames[0], out);
  std::size_t next = 1, bytes = 0;
  for (auto _ : state) {
    out.clear();
    renderer.render(*frames[next], out);
    if (next == 1) bytes = out.size();
    next ^= 1;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(renderEchoedKey);

}  // namespace
}  // namespace polity::bench
