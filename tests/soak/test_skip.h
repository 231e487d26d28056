// SPDX-License-Identifier: MIT
#pragma once
// The exit status that ctest counts as a skipped test (SKIP_RETURN_CODE).

namespace polity::soak {
inline constexpr int skipStatus = 77;
}
