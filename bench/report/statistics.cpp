// SPDX-License-Identifier: MIT
#include "statistics.h"

#include <algorithm>

namespace polity::bench {

double median(std::vector<double> values) {
  // With n = 0, the even branch's n / 2 - 1 would wrap and index out of bounds.
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  // An even count averages the middle pair: 9, 1, 4, 2 sorts to 1, 2, 4, 9 and gives 3.
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace polity::bench
