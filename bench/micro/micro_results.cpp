// SPDX-License-Identifier: MIT
#include "micro_results.h"

#include <benchmark/benchmark.h>

namespace polity::bench {

namespace {

// Runs the registered Google Benchmark cases in-process and gathers their results instead of
// printing them. runMicroBenchmarks passes a Collector as the reporter, and the library hands it
// finished runs through ReportRuns, which appends to the caller's vector by reference. That vector
// must therefore outlive the Collector.
class Collector final : public benchmark::BenchmarkReporter {
 public:
  explicit Collector(std::vector<MicroResult>& results) : results_(results) {}
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      // The adjusted time is per iteration in the run's own unit, so it is scaled to nanoseconds:
      // 2.5 in microseconds becomes 2500.
      MicroResult result{run.benchmark_name(), run.GetAdjustedCPUTime() * multiplier(run.time_unit), {}};
      for (const auto& [name, counter] : run.counters) result.counters[name] = counter.value;
      results_.push_back(std::move(result));
    }
  }

 private:
  static double multiplier(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond: return 1;
      case benchmark::kMicrosecond: return 1e3;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kSecond: return 1e9;
    }
    return 1;
  }
  std::vector<MicroResult>& results_;
};

}  // namespace

std::vector<MicroResult> runMicroBenchmarks(bool quick) {
  std::string minTime = std::string("--benchmark_min_time=") + (quick ? "0.005" : "0.2");
  // A writable array, because Initialize takes char** and may rearrange argv as it removes the
  // flags it knows.
  char program[] = "polity_bench";
  char* argv[] = {program, minTime.data(), nullptr};
  int argc = 2;
  benchmark::Initialize(&argc, argv);
  std::vector<MicroResult> results;
  Collector collector(results);
  benchmark::RunSpecifiedBenchmarks(&collector);
  return results;
}

}  // namespace polity::bench
