// SPDX-License-Identifier: MIT
// What the page and the browser host agree on (src/host/web/page_codes.h, tied to this
// file by test/shared_constants_test.mjs): the key codes the page hands the host, and
// how a row's unit words pack a glyph and its cells.

// A key: a character 32-126 as itself, the editing keys as these, 0 for a wake-up
// without a key.
export const BACKSPACE = -1;
export const LEFT = -2;
export const ESCAPE = -3;
export const ENTER = -4;
export const NO_KEY = 0;

// A unit word: glyph | cells << CELLS_SHIFT.
export const CELLS_SHIFT = 21;
export const GLYPH_MASK = (1 << CELLS_SHIFT) - 1;
