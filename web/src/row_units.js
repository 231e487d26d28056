// SPDX-License-Identifier: MIT
// A row's units as the grid shows them, without the page: runs of plain text where a
// glyph's advance is exactly its cells, a unit of its own where not (squeezed when wider),
// and the fillers kept for reading the row back. The page draws these (grid.js); the build
// draws the first screen into the pages from the same (make_site.mjs).

import { CELLS_SHIFT, GLYPH_MASK } from './host_codes.js';

// words: two per unit: glyph | cells << CELLS_SHIFT, then the narrow form's filler (0 for none).
// advanceOf(glyph): the glyph's advance in ems. Returns { parts, fillers, cells }: each part
// a string of plain text or { glyph, cells, scale } (scale null when it fits unsqueezed);
// cells holds each cell's glyph, '' in a pair's second.
export function rowUnits(words, advanceOf, columns) {
  const parts = [];
  const cells = new Array(columns).fill(' ');
  let run = '';
  let fillers = '';
  let column = 1;
  for (let i = 0; i < words.length; i += 2) {
    const word = words[i];
    const width = (word >>> CELLS_SHIFT) & 3;
    const glyph = String.fromCodePoint(word & GLYPH_MASK);
    const advance = advanceOf(glyph);
    if (Math.abs(advance - width / 2) < 1e-3) {
      run += glyph;
    } else {
      if (run) parts.push(run);
      run = '';
      parts.push({ glyph, cells: width, scale: advance > width / 2 ? width / 2 / advance : null });
    }
    if (words[i + 1] !== 0) fillers += `${column}${String.fromCodePoint(words[i + 1])}`;
    cells[column - 1] = glyph;
    if (width === 2) cells[column] = '';
    column += width;
  }
  if (run) parts.push(run);
  return { parts, fillers, cells };
}
