// SPDX-License-Identifier: MIT
// What the browser tests share: waiting for the game's reads and end, the page's console
// errors, and comparing a shown screen with a golden one.
import { readFileSync } from 'node:fs';

import { serve } from '../serve.mjs';
import { launch } from './browser.mjs';
import { keyPresses, parseGolden, timeUsed } from './golden.mjs';
import { snapshot } from './snapshot.mjs';

export const WAIT = { polling: 10, timeout: 20000 };

// The game waits for a key with none typed ahead, having taken `keysTaken` keys.
export const waitForRead = (page, keysTaken) =>
  page.waitForFunction((n) => window.polityPage?.waitingForKey && window.polityPage.keysTaken === n, keysTaken, WAIT);
export const waitForEnd = (page) => page.waitForFunction(() => window.polityPage && !window.polityPage.running, null, WAIT);

// What an open page reports going wrong from here on: its console errors and warnings,
// and errors it does not catch.
export function consoleErrors(page) {
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warning') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(e.message));
  return errors;
}

// Failures gathered, not thrown, so one run reports every difference it meets.
export function checker() {
  const failures = [];
  const check = (ok, message) => { if (!ok) failures.push(message); return ok; };
  return { failures, check };
}

// Rows compared one by one; the one row showing the real clock must show the time the
// game took (measured by the caller), within a second.
export function compareRows(check, where, expected, shown, elapsedSeconds) {
  for (let r = 0; r < expected.length; r++) {
    const time = timeUsed(expected[r]);
    if (time) {
      const got = timeUsed(shown[r]);
      if (check(got && got.indent === time.indent && [...shown[r]].length === 80,
        `${where} row ${r + 1}: expected a time-used row like\n  ${expected[r]}\ngot\n  ${shown[r]}`)) {
        check(got.seconds >= Math.floor(elapsedSeconds) - 1 && got.seconds <= Math.ceil(elapsedSeconds) + 1,
          `${where} row ${r + 1}: time used ${got.seconds} s, measured ${elapsedSeconds.toFixed(2)} s`);
      }
      continue;
    }
    check(shown[r] === expected[r], `${where} row ${r + 1}:\n  expected |${expected[r]}|\n  shown    |${shown[r]}|`);
  }
}

// Serves `site`, runs `body(browser, url)` in one browser, then ends the process with
// status 1 and the failures gathered, if any; an exception is one more failure.
export async function inBrowser(site, chromiumPath, failures, body) {
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch(chromiumPath);
  try {
    await body(browser, url);
  } catch (error) {
    failures.push(`${error.stack || error}`);
  } finally {
    await browser.close();
    server.close();
  }
  if (failures.length > 0) {
    console.log(`FAILED (${failures.length}):\n${failures.slice(0, 40).join('\n')}`);
    process.exit(1);
  }
}

// Plays a golden file of the whole-game tests on an open page: at every read the screen
// and the cursor mark are compared with the expected ones, then the recorded keys are
// typed; at the end the exit status. Returns the list of differences.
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
