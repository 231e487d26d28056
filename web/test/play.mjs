// SPDX-License-Identifier: MIT
// What the browser tests share: waiting for the game's reads and end, the page's console
// errors, comparing a shown screen with a golden one, and replaying a golden game.
import assert from 'node:assert/strict';

import { keyPresses, timeUsed } from './golden.mjs';
import { snapshot } from './snapshot.mjs';

export const WAIT = { polling: 10, timeout: 20000 };

// Each resolves with the page's own clock (performance.now()) when the condition was seen
// to hold: a time between two of them is the page's, without the round trips to the
// browser, which a loaded machine holds up for a second or more.
const seenAt = async (handle) => (await handle).jsonValue();
// The game waits for a key with none typed ahead, having taken `keysTaken` keys, and takes
// a key pressed now (a game started by 再玩 takes none in a moment after its start).
export const waitForRead = (page, keysTaken) => seenAt(page.waitForFunction(
  (n) => window.polityPage?.waitingForKey && window.polityPage.keysTaken === n && window.polityPage.keysReady &&
    performance.now(), keysTaken, WAIT));
export const waitForEnd = (page) => seenAt(page.waitForFunction(
  () => window.polityPage && !window.polityPage.running && performance.now(), null, WAIT));
// A press is deliberate only a moment after the one before: 再玩 a second after the end,
// Stop's second press a little after its first.
export const waitForAgainReady = (page) => seenAt(page.waitForFunction(
  () => window.polityPage?.againReady && performance.now(), null, WAIT));
export const waitForStopConfirms = (page) => seenAt(page.waitForFunction(
  () => window.polityPage?.stopConfirms && performance.now(), null, WAIT));

// What an open page reports going wrong from here on: its console errors and warnings,
// and errors it does not catch.
export function consoleErrors(page) {
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warning') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(e.message));
  return errors;
}
export const assertNoErrors = (errors, where) => assert.deepEqual(errors, [], `${where}: console errors`);

// How the rows shown differ from the expected ones. The one row showing the real clock
// must show the time the game took (`elapsedSeconds`, measured by the caller) within a
// second, in the row's own form.
export function screenDifferences(where, expected, shown, elapsedSeconds) {
  const differences = [];
  for (let r = 0; r < expected.length; r++) {
    const time = timeUsed(expected[r]);
    if (!time) {
      if (shown[r] !== expected[r]) differences.push(`${where} row ${r + 1}:\n  expected |${expected[r]}|\n  shown    |${shown[r]}|`);
      continue;
    }
    const got = timeUsed(shown[r]);
    if (!got || got.indent !== time.indent || [...shown[r]].length !== [...expected[r]].length) {
      differences.push(`${where} row ${r + 1}: expected a time-used row like\n  ${expected[r]}\ngot\n  ${shown[r]}`);
    } else if (got.seconds < Math.floor(elapsedSeconds) - 1 || got.seconds > Math.ceil(elapsedSeconds) + 1) {
      differences.push(`${where} row ${r + 1}: time used ${got.seconds} s, measured ${elapsedSeconds.toFixed(2)} s`);
    }
  }
  return differences;
}
export function assertScreen(where, expected, shown, elapsedSeconds = 0) {
  const differences = screenDifferences(where, expected, shown, elapsedSeconds);
  assert.ok(differences.length === 0, differences.join('\n'));
}

// A key as the keyboard types it.
export const typeKey = (page, key) => (key.length === 1 ? page.keyboard.type(key) : page.keyboard.press(key));

// Plays golden blocks (parseGolden) on an open page. At every read: the rows (the clock's
// row against the time measured from the game's first screen), the cursor mark and the
// layout of every row, then the recorded keys typed; at the end no cursor mark and the
// recorded exit status. A golden game that runs out of keys ends as Ctrl+Break ends it.
// Stops at the first screen that differs, with all its differences.
// Hooks: press(key) sends one key (default: typeKey); atScreen({ block, index, shot,
// where }) checks more once a screen matches; typeAhead(index) true sends the next
// read's keys with this one's, while the game is still busy (that read is not checked).
// startedAt: when the caller saw the first block's read (what waitForRead gave), if it did
// more at that screen before the replay. Returns the number of keys the game took.
export async function replayGolden(page, blocks, { where: name = 'golden', press = (key) => typeKey(page, key),
  atScreen = async () => {}, typeAhead = () => false, keysTaken = 0, startedAt = null } = {}) {
  let gameStart = 0;
  for (let i = 0; i < blocks.length; i++) {
    const block = blocks[i];
    const where = `${name} ${block.kind === 'read' ? `read ${block.n}` : 'end'} (line ${block.line})`;
    const now = await (block.kind === 'read' ? waitForRead(page, keysTaken) : waitForEnd(page));
    // A game's time runs from its first screen: the page's first, or the one after "Y".
    if (i === 0) gameStart = startedAt ?? now;
    if (i > 0 && block.kind === 'read' && blocks[i - 1].rows.some((r) => r.includes('TRY AGAIN?'))) gameStart = now;
    const shot = await snapshot(page);
    const differences = screenDifferences(where, block.rows, shot.rows, (now - gameStart) / 1000);
    differences.push(...shot.problems.slice(0, 5).map((p) => `${where}: ${p}`));
    const cursor = block.kind === 'read' ? { row: block.row, column: block.column } : null;
    if (JSON.stringify(shot.cursor) !== JSON.stringify(cursor)) {
      differences.push(`${where}: cursor mark at ${JSON.stringify(shot.cursor)}, expected ${JSON.stringify(cursor)}`);
    }
    assert.ok(differences.length === 0, differences.join('\n'));
    await atScreen({ block, index: i, shot, where });
    if (block.kind === 'end') {
      const status = await page.evaluate(() => window.polityPage.lastStatus);
      assert.equal(status, block.status, `${where}: exit status`);
      return keysTaken;
    }
    let keys = keyPresses(block.keys);
    if (keys.length === 0 && blocks[i + 1].kind === 'end') await page.keyboard.press('Control+Pause');
    if (typeAhead(i) && blocks[i + 1]?.kind === 'read') keys = keys.concat(keyPresses(blocks[++i].keys));
    for (const key of keys) {
      await press(key);
      keysTaken++;
    }
  }
  throw new Error(`${name}: the golden game has no end`);
}
