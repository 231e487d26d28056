// SPDX-License-Identifier: MIT
// What of a changed row is read aloud: the changed stretch, widened to whole words, as
// speakable text. Rows are arrays of cells: a glyph in a unit's first cell, '' in a pair's
// second.

// Box strokes and arrows are the chart's drawing, not its text.
export const DRAWING = /[\u2190-\u21FF\u2500-\u259F]/u;
const HAN = /\p{Script=Han}/u;

// The glyphs either side of column c.
function glyphBefore(cells, c) {
  while (c > 0 && cells[--c] === '');
  return c >= 0 ? cells[c] : ' ';
}
function glyphAfter(cells, c) {
  while (c < cells.length - 1 && cells[++c] === '');
  return c < cells.length ? cells[c] : ' ';
}
// Words end at drawing and at blanks, except the one blank the screen sets between
// the characters of a Chinese word.
function endsWord(cells, c) {
  const glyph = cells[c];
  if (glyph === '') return false;
  if (DRAWING.test(glyph)) return true;
  if (glyph !== ' ') return false;
  return !(HAN.test(glyphBefore(cells, c)) && HAN.test(glyphAfter(cells, c)));
}

// The changed stretch of `now` against `before` (rows of equal length that differ).
export function changedText(now, before) {
  let first = 0;
  while (now[first] === before[first]) first++;
  let last = now.length - 1;
  while (now[last] === before[last]) last--;
  while (first > 0 && !endsWord(now, first - 1)) first--;
  while (last < now.length - 1 && !endsWord(now, last + 1)) last++;
  return now.slice(first, last + 1).join('')
    .replace(new RegExp(DRAWING.source, 'gu'), ' ')
    .replace(/(\p{Script=Han}) (?=\p{Script=Han})/gu, '$1')
    .replace(/\s+/g, ' ')
    .trim();
}
