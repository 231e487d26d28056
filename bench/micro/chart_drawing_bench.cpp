// SPDX-License-Identifier: MIT
// Drawing each level's charts on the screen model: the console's write rules over the
// chart's lines (Big5 conversions are cached after the first drawing).

#include <benchmark/benchmark.h>

#include "content/levels.h"
#include "game/screen_drawing.h"
#include "host/memory/memory_host.h"

namespace polity::bench {
namespace {

const content::LevelSpec& levelAt(const benchmark::State& state) {
  return content::LevelCatalogue[static_cast<std::size_t>(state.range(0) - 1)];
}

game::CandidateList candidatesOf(const content::LevelSpec& level) {
  game::CandidateList candidates{};
  for (const auto& label : level.candidateLabels) candidates[static_cast<std::size_t>(label.slot - 1)] = label.text;
  return candidates;
}

void drawQuestionChart(benchmark::State& state) {
  const auto& level = levelAt(state);
  const auto candidates = candidatesOf(level);
  memory::MemoryHost host;
  console::Console console(host);
  for (auto _ : state) {
    game::drawQuestionChart(console, level.questionChart, candidates);
    benchmark::DoNotOptimize(console.screen().cells().data());
  }
}
BENCHMARK(drawQuestionChart)->ArgName("level")->DenseRange(1, 8);

void drawAnswerChart(benchmark::State& state) {
  const auto& level = levelAt(state);
  memory::MemoryHost host;
  console::Console console(host);
  for (auto _ : state) {
    game::drawAnswerChart(console, level.answerChart);
    benchmark::DoNotOptimize(console.screen().cells().data());
  }
}
BENCHMARK(drawAnswerChart)->ArgName("level")->DenseRange(1, 8);

}  // namespace
}  // namespace polity::bench
