// SPDX-License-Identifier: MIT
// A screen's rows drawn at build time as the page's grid draws them (src/grid.js), from
// the row words the game's host gives it and the screen font's advances: the game's first
// screen in its pages, every study screen in the study view's.
import { rowUnits } from './src/row_units.js';

export const ROWS = 25;
export const COLUMNS = 80;

export const escapeText = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
export const escapeAttribute = (text) => escapeText(text).replace(/"/g, '&quot;');

// advances: code point in upper-case hex -> advance in ems. `what` names the screen in errors.
export function advanceLookup(advances, what) {
  return (glyph) => {
    const advance = advances[glyph.codePointAt(0).toString(16).toUpperCase()];
    if (advance === undefined) throw new Error(`make_site: no advance for ${what}'s ${glyph}`);
    return advance;
  };
}

// The rows (ROWS of row words) as the grid's row elements.
export function rowsMarkup(rows, advanceOf, what) {
  if (rows.length !== ROWS) throw new Error(`make_site: ${what} has ${rows.length} rows`);
  return rows.map((words) => {
    const { parts, fillers } = rowUnits(words, advanceOf, COLUMNS);
    const text = parts.map((part) => {
      if (typeof part === 'string') return escapeText(part);
      // The page squeezes such a glyph by an inline style, which the page's policy refuses in markup.
      if (part.scale !== null) throw new Error(`make_site: ${what}'s ${part.glyph} is wider than its cells`);
      return `<span class="c${part.cells}">${escapeText(part.glyph)}</span>`;
    }).join('');
    return `<div class="row"${fillers ? ` data-fillers="${escapeAttribute(fillers)}"` : ''}>${text}</div>`;
  }).join('');
}
