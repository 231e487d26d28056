// SPDX-License-Identifier: MIT
#pragma once
// Medians of repeated measurements.

#include <vector>

namespace polity::bench {

double median(std::vector<double> values);  // 0 for no values

}  // namespace polity::bench
