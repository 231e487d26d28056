// SPDX-License-Identifier: MIT
// Number text (every score and number the game writes) and the number item (every
// typed answer), over values and lines of the kinds the game meets.

#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "console/line_items.h"
#include "console/number_text.h"

namespace polity::bench {
namespace {

void numberText(benchmark::State& state) {
  constexpr std::array values{0.0, 20.0, 660.0, -3.0, 0.5, 1.0 / 3, 1e20, 123456789.0};
  for (auto _ : state) {
    for (double v : values) benchmark::DoNotOptimize(console::numberText(v));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
  state.counters["values"] = static_cast<double>(values.size());
}
BENCHMARK(numberText);

void numberItem(benchmark::State& state) {
  constexpr std::array<std::string_view, 8> lines{"3", "12", " 7", "1E39", "x", "-0.5", "9999999", ""};
  for (auto _ : state) {
    for (auto line : lines) benchmark::DoNotOptimize(console::numberItem(line));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
  state.counters["values"] = static_cast<double>(lines.size());
}
BENCHMARK(numberItem);

}  // namespace
}  // namespace polity::bench
