// SPDX-License-Identifier: MIT
// Read aloud: at each wait, the polite live region gets the text written since the last
// one, in words, without the chart's drawing.
import { ROWS, cursorRowNow, shownCells } from './grid.js';
import { takeSpeech } from './companion.js';
import { session } from './keys.js';
import { changedText } from './spoken_words.js';

const spoken = document.getElementById('spoken');
// The cells as last announced, where the cursor stood then and how many keys had been taken.
let spokenCells = null;
let spokenCursorRow = 0;
let spokenKeysTaken = 0;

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

// At the end: what was written since the last wait (the answer that ended the game, which
// the screen reader spoke as it was typed) is taken as said, not read back; the end note
// and the focus on 再玩 say the end.
export function passOverEnd() {
  spokenCells = shownCells.map((cells) => cells.slice());
  spokenCursorRow = cursorRowNow();
  spokenKeysTaken = session.keysTaken;
  takeSpeech();
}
