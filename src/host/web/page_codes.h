// SPDX-License-Identifier: MIT
#pragma once
// What the browser host and the page's script agree on: the key codes the page hands the
// host, and how a row's unit words pack a glyph and its cells. The page's side is
// web/src/host_codes.js; web/test/shared_constants_test.mjs fails when the two differ.

#include <cstdint>

namespace polity::web {

// A key: a character 32-126 as itself, the editing keys as these, 0 for a wake-up
// without a key.
inline constexpr int pageBackspace = -1;
inline constexpr int pageLeft = -2;
inline constexpr int pageEscape = -3;
inline constexpr int pageEnter = -4;
inline constexpr int pageNoKey = 0;

// A unit word: glyph | cells << cellsShift.
inline constexpr std::uint32_t cellsShift = 21;

}  // namespace polity::web
