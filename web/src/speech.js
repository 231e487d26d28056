// SPDX-License-Identifier: MIT
// Read aloud: at each wait, the polite live region gets the text written since the last
// one, in words, without the chart's drawing.
import { COLUMNS, ROWS, cursorRowNow, shownCells } from './grid.js';
import { takeSpeech } from './companion.js';
import { session } from './keys.js';

const spoken = document.getElementById('spoken');
// The cells as last announced, where the cursor stood then and how many keys had been taken.
let spokenCells = null;
let spokenCursorRow = 0;
let spokenKeysTaken = 0;
// Box strokes and arrows are the chart's drawing, not its text.
const DRAWING = /[\u2190-\u21FF\u2500-\u259F]/u;
const HAN = /\p{Script=Han}/u;

// The glyphs either side of column c (a pair's second cell holds '').
function glyphBefore(cells, c) {
  while (c > 0 && cells[--c] === '');
  return c >= 0 ? cells[c] : ' ';
}
function glyphAfter(cells, c) {
  while (c < COLUMNS - 1 && cells[++c] === '');
  return c < COLUMNS ? cells[c] : ' ';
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

// The changed stretch of a row, widened to whole words, as speakable text.
function changedText(now, before) {
  let first = 0;
  while (now[first] === before[first]) first++;
  let last = COLUMNS - 1;
  while (now[last] === before[last]) last--;
  while (first > 0 && !endsWord(now, first - 1)) first--;
  while (last < COLUMNS - 1 && !endsWord(now, last + 1)) last++;
  return now.slice(first, last + 1).join('')
    .replace(new RegExp(DRAWING.source, 'gu'), ' ')
    .replace(/(\p{Script=Han}) (?=\p{Script=Han})/gu, '$1')
    .replace(/\s+/g, ' ')
    .trim();
}

// Called once the grid is set up: the blank grid is what was last announced.
export function setUpSpeech() {
  spokenCells = shownCells.map((cells) => cells.slice());
}

// At a wait: what was written since the last one, row by row. The player's own typing
// on the line being read is not repeated; the screen reader speaks typed keys itself.
export function announce() {
  const changed = [];
  for (let r = 0; r < ROWS; r++) {
    if (shownCells[r].every((cell, c) => cell === spokenCells[r][c])) continue;
    changed.push({ row: r + 1, text: changedText(shownCells[r], spokenCells[r]) });
    spokenCells[r] = shownCells[r].slice();
  }
  const cursorRow = cursorRowNow();
  const echo = session.keysTaken > spokenKeysTaken && cursorRow === spokenCursorRow &&
               changed.every((c) => c.row === cursorRow);
  spokenCursorRow = cursorRow;
  spokenKeysTaken = session.keysTaken;
  const lines = changed.map((c) => c.text).filter(Boolean);
  // With the English companion on, its English of the new content follows (companion.js).
  const english = takeSpeech();
  if (echo || (lines.length === 0 && !english)) return;
  spoken.replaceChildren(...lines.map((line) => {
    const p = document.createElement('p');
    p.textContent = line;
    return p;
  }), ...(english ? [Object.assign(document.createElement('p'), { textContent: english, lang: 'en' })] : []));
}
