// SPDX-License-Identifier: MIT
#pragma once
// The micro-benchmarks run through Google Benchmark, their results kept for the table.

#include <map>
#include <string>
#include <vector>

namespace polity::bench {

struct MicroResult {
  std::string name;
  double cpuNanos = 0;  // CPU time per iteration
  std::map<std::string, double> counters;
};

// `quick`: each benchmark runs for a few milliseconds only.
std::vector<MicroResult> runMicroBenchmarks(bool quick);

}  // namespace polity::bench
