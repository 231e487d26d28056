// SPDX-License-Identifier: MIT
#pragma once

namespace polity::soak {
// The exit status that ctest counts as a skipped test (SKIP_RETURN_CODE).
inline constexpr int skipStatus = 77;
}
