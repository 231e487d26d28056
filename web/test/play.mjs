// Plays a golden file of the whole-game tests on an open page: at every read the screen
// and the cursor mark are compared with the expected ones, then the recorded keys are
// typed; at the end the exit status. Returns the list of differences.
import { readFileSync } from 'node:fs';

import { keyPresses, parseGolden, timeUsed } from './golden.mjs';
import { snapshot } from './snapshot.mjs';

const WAIT = { polling: 10, timeout: 20000 };

export const waitForRead = (page, keysTaken) =>
  page.waitForFunction((n) => window.polityPage?.waitingForKey && window.polityPage.keysTaken === n, keysTaken, WAIT);
export const waitForEnd = (page) => page.waitForFunction(() => window.polityPage && !window.polityPage.running, null, WAIT);

export async function playGoldenFile(page, file, where) {
  const problems = [];
  const blocks = parseGolden(readFileSync(file, 'utf8'));
  let keysTaken = 0;
  for (const [i, block] of blocks.entries()) {
    const at = `${where} ${block.kind === 'read' ? `read ${block.n}` : 'end'} (line ${block.line})`;
    await (block.kind === 'read' ? waitForRead(page, keysTaken) : waitForEnd(page));
    const shot = await snapshot(page);
    block.rows.forEach((expected, r) => {
      // The row of the real clock only keeps its form.
      const same = timeUsed(expected) ? timeUsed(shot.rows[r])?.indent === timeUsed(expected).indent : shot.rows[r] === expected;
      if (!same) problems.push(`${at} row ${r + 1}:\n  expected |${expected}|\n  shown    |${shot.rows[r]}|`);
    });
    if (block.kind === 'end') {
      const status = await page.evaluate(() => window.polityPage.lastStatus);
      if (status !== block.status) problems.push(`${at}: exit status ${status}, expected ${block.status}`);
      break;
    }
    if (!shot.cursor || shot.cursor.row !== block.row || shot.cursor.column !== block.column) {
      problems.push(`${at}: cursor mark at ${JSON.stringify(shot.cursor)}, expected ${block.row},${block.column}`);
    }
    if (problems.length > 0) break;  // the rest would differ too
    if (block.keys === '' && blocks[i + 1].kind === 'end') await page.keyboard.press('Control+Pause');
    for (const key of keyPresses(block.keys)) {
      await (key.length === 1 ? page.keyboard.type(key) : page.keyboard.press(key));
      keysTaken++;
    }
  }
  return problems;
}
