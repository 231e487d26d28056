// SPDX-License-Identifier: MIT
// Reads a golden file of the whole-game tests: blocks of a header and the 25 rows of the
// screen in the narrow form, as shown when a read began or when the program ended.

const READ = /^## read (\d+) at (\d+),(\d+) typed (".*")$/;
const END = /^## end status (\d+)$/;
export const ROWS = 25;

export function parseGolden(text) {
  const lines = text.split('\n');
  if (lines.at(-1) === '') lines.pop();
  const blocks = [];
  for (let i = 0; i < lines.length; i += ROWS + 1) {
    const header = lines[i];
    const rows = lines.slice(i + 1, i + 1 + ROWS);
    if (rows.length !== ROWS) throw new Error(`golden: block at line ${i + 1} has ${rows.length} rows`);
    let m;
    if ((m = READ.exec(header))) {
      blocks.push({ kind: 'read', n: +m[1], row: +m[2], column: +m[3], keys: JSON.parse(m[4]), rows, line: i + 1 });
    } else if ((m = END.exec(header))) {
      blocks.push({ kind: 'end', status: +m[1], rows, line: i + 1 });
    } else {
      throw new Error(`golden: line ${i + 1} is not a block header: ${header}`);
    }
  }
  if (blocks.length === 0 || blocks.at(-1).kind !== 'end') throw new Error('golden: no end block');
  return blocks;
}

// The keys of a typed text, as Playwright names them ("\u001b[D" is Left).
export function keyPresses(typed) {
  const keys = [];
  for (let i = 0; i < typed.length;) {
    if (typed.startsWith('\u001b[D', i)) { keys.push('ArrowLeft'); i += 3; continue; }
    const c = typed[i++];
    keys.push({ '\r': 'Enter', '\b': 'Backspace', '\u001b': 'Escape' }[c] ?? c);
  }
  return keys;
}

// The one row that shows the real clock: its numbers are compared with the time measured.
const TIME_USED = /^( *)TOTAL TIME USED +(-?\d+) +HOUR +(-?\d+) +MIN +(-?\d+) +SEC *$/;

export function timeUsed(row) {
  const m = TIME_USED.exec(row);
  return m ? { indent: m[1].length, seconds: +m[2] * 3600 + +m[3] * 60 + +m[4] } : null;
}
