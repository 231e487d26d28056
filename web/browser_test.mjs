// SPDX-License-Identifier: MIT
// The browser edition played in headless Chromium against the golden screens of the
// whole-game tests: every screen row by row, the cursor mark, the layout of every row,
// the beep's two tones, Ctrl+Break and the Stop button, ignored keys, and starting again.
// Usage: node browser_test.mjs --site DIR --golden DIR --out DIR [--font-chars FILE]
import { mkdirSync, readFileSync, readdirSync } from 'node:fs';
import { basename, join } from 'node:path';

import { keyPresses, parseGolden } from './test/golden.mjs';
import { browserRun } from './test/golden_run.mjs';
import { checker, compareRows as compareShown, consoleErrors, inBrowser, waitForEnd, waitForRead } from './test/play.mjs';
import { snapshot } from './test/snapshot.mjs';
import { beep, recordTones } from './test/tones.mjs';

const VIEWPORT = { width: 1280, height: 800 };

const { opts, chromiumPath } = browserRun('browser test',
  { golden: { type: 'string' }, out: { type: 'string' }, 'font-chars': { type: 'string' } });

const { failures, check } = checker();
const fontChars = opts['font-chars']
  ? new Set(readFileSync(opts['font-chars'], 'utf8').split('\n').filter(Boolean).map((h) => parseInt(h, 16)))
  : null;
let chartSaved = false;
const gaps = [];

async function openPage(browser, url) {
  const context = await browser.newContext({ viewport: VIEWPORT });
  await context.addInitScript(recordTones);
  const page = await context.newPage();
  const errors = consoleErrors(page);
  // Everything the page uses comes from its own folder.
  page.on('request', (r) => { if (!r.url().startsWith(url) && !r.url().startsWith('data:')) errors.push(`fetched ${r.url()}`); });
  await page.goto(url);
  return { context, page, errors };
}

const compareRows = (where, expected, shown, elapsedSeconds) => compareShown(check, where, expected, shown, elapsedSeconds);

function checkLayout(where, shot) {
  for (const p of shot.problems.slice(0, 5)) failures.push(`${where}: ${p}`);
  if (fontChars) {
    const missing = shot.glyphs.filter((c) => c !== 0x20 && !fontChars.has(c));
    check(missing.length === 0, `${where}: glyphs not in the screen font: ${missing.map((c) => String.fromCodePoint(c)).join(' ')}`);
  }
}

// The level score at the start of row 2, when the screen shows one.
const scoreOf = (rows) => { const m = /^ *(-?\d+) /.exec(rows[1]); return m ? +m[1] : null; };

// What an answer may have sounded, from the screens before and after it: an answer out
// of range is asked again at the same place, silently; a right one raises the score,
// silently; a wrong one beeps twice and shows 錯 on row 3 (unless the next prompt is
// written over it). Returns whether two tones came.
function checkTones(where, tones, before, after) {
  const moved = after.kind === 'end' || after.row !== before.row || after.column !== before.column;
  const scoreRose = scoreOf(before.rows) !== null && scoreOf(after.rows) > scoreOf(before.rows);
  const expected = moved && after.rows[2].startsWith('錯') ? [2] : !moved || scoreRose ? [0] : [0, 2];
  if (!check(expected.includes(tones.length), `${where}: ${tones.length} tones, expected ${expected.join(' or ')}`)) {
    return false;
  }
  if (tones.length === 0) return false;
  for (const t of tones) {
    check(t.type === 'square' && Math.abs(t.frequency - beep.frequency) < 0.01,
      `${where}: tone ${t.type} ${t.frequency} Hz, expected square ${beep.frequency} Hz`);
    check(t.stop !== null && Math.abs(t.stop - t.when - beep.seconds) < 0.0005,
      `${where}: tone lasts ${(t.stop - t.when) * 1000} ms, expected ${beep.seconds * 1000} ms`);
    check(t.state === 'running', `${where}: audio context ${t.state} when the tone started`);
  }
  const gap = (tones[1].when - tones[0].when) * 1000;
  check(gap >= beep.minGapMs && gap <= beep.maxGapMs,
    `${where}: tones start ${gap.toFixed(1)} ms apart, expected ${beep.minGapMs}-${beep.maxGapMs}`);
  gaps.push(gap);
  return true;
}

async function playGolden(browser, url, file) {
  const name = basename(file);
  const blocks = parseGolden(readFileSync(file, 'utf8'));
  const { context, page, errors } = await openPage(browser, url);
  let keysTaken = 0;
  let tonesSeen = 0;
  let gameStart = 0;
  let previous = null;
  let wrongAnswers = 0;
  for (const [i, block] of blocks.entries()) {
    const where = `${name} ${block.kind === 'read' ? `read ${block.n}` : 'end'} (line ${block.line})`;
    await (block.kind === 'read' ? waitForRead(page, keysTaken) : waitForEnd(page));
    const now = performance.now();
    // A game's start time is taken just before its first screen: at the page's start or after "Y".
    if (i === 0 || (block.kind === 'read' && previous.rows.some((r) => r.includes('TRY AGAIN?')))) gameStart = now;
    const shot = await snapshot(page);
    compareRows(where, block.rows, shot.rows, (now - gameStart) / 1000);
    checkLayout(where, shot);
    if (block.kind === 'read') {
      check(shot.cursor && shot.cursor.row === block.row && shot.cursor.column === block.column,
        `${where}: cursor mark at ${JSON.stringify(shot.cursor)}, expected ${block.row},${block.column}`);
    } else {
      check(shot.cursor === null, `${where}: cursor mark still shown after the end`);
    }
    const tones = await page.evaluate((from) => window.__tones.slice(from), tonesSeen);
    tonesSeen += tones.length;
    if (previous && checkTones(`${where}, after ${JSON.stringify(previous.keys)}`, tones, previous, block)) {
      wrongAnswers++;
    }
    if (!chartSaved && block.kind === 'read' && block.rows.some((r) => r.includes('┌'))) {
      mkdirSync(opts.out, { recursive: true });
      await page.locator('#screen').screenshot({ path: join(opts.out, 'question_chart.png') });
      chartSaved = true;
    }
    if (block.kind === 'end') {
      const ended = await page.evaluate(() => ({
        status: window.polityPage.lastStatus, offered: !document.getElementById('again').hidden }));
      check(ended.status === block.status, `${where}: exit status ${ended.status}, expected ${block.status}`);
      check(ended.offered, `${where}: no offer to start again`);
      break;
    }
    // The whole-game tests end a run by running out of keys, which ends it as Ctrl+Break does.
    if (block.keys === '' && blocks[i + 1].kind === 'end') await page.keyboard.press('Control+Pause');
    for (const key of keyPresses(block.keys)) {
      await (key.length === 1 ? page.keyboard.type(key) : page.keyboard.press(key));
      keysTaken++;
    }
    previous = block;
  }
  // Starting again shows the first screen once more.
  await page.click('#again');
  await waitForRead(page, keysTaken);
  const again = await snapshot(page);
  compareRows(`${name} started again`, blocks[0].rows, again.rows, 0);
  check(errors.length === 0, `${name}: console errors:\n  ${errors.join('\n  ')}`);
  console.log(`${name}: ${blocks.length} screens, ${wrongAnswers} wrong answers`);
  await context.close();
}

// Ways to end the program at its first read; the screen stays as it was.
const breakCases = [
  { name: 'Ctrl+Break', act: (page) => page.keyboard.press('Control+Pause') },
  // Stop asks once: the second press stops.
  { name: 'the Stop button pressed twice', act: async (page) => { await page.click('#stop'); await page.click('#stop'); } },
];

async function endEarly(browser, url, { name, act }) {
  const { context, page, errors } = await openPage(browser, url);
  await waitForRead(page, 0);
  const before = await snapshot(page);
  // Keys the game does not know are ignored: none reaches it, nothing changes.
  for (const key of ['F1', 'ArrowRight', 'ArrowUp', 'Tab', 'Home', 'Delete', 'Control+a', 'Alt+x', 'Meta+v']) {
    await page.keyboard.press(key);
  }
  await page.waitForTimeout(100);
  const ignored = await page.evaluate(() => window.polityPage.keysTaken);
  check(ignored === 0, `${name}: ${ignored} ignored keys reached the game`);
  await act(page);
  await waitForEnd(page);
  const after = await snapshot(page);
  const status = await page.evaluate(() => window.polityPage.lastStatus);
  check(status === 0, `${name}: exit status ${status}, expected 0`);
  compareRows(`${name}: screen after the end`, before.rows, after.rows, 0);
  check(after.cursor === null, `${name}: cursor mark still shown after the end`);
  check(errors.length === 0, `${name}: console errors:\n  ${errors.join('\n  ')}`);
  console.log(`${name}: ends the program, screen kept`);
  await context.close();
}

// The screen fits the window and keeps its 80 x 25 shape (cells twice as high as wide).
const windows = [{ width: 1280, height: 800 }, { width: 800, height: 600 }, { width: 1920, height: 1080 },
  { width: 412, height: 915 }];

async function fitsWindow(browser, url, viewport) {
  const context = await browser.newContext({ viewport });
  const page = await context.newPage();
  await page.goto(url);
  await waitForRead(page, 0);
  const box = await page.locator('#screen').boundingBox();
  const where = `window ${viewport.width}x${viewport.height}`;
  check(box.x >= 0 && box.y >= 0 && box.x + box.width <= viewport.width && box.y + box.height <= viewport.height,
    `${where}: screen at ${JSON.stringify(box)} does not fit`);
  check(Math.abs(box.width / box.height - (80 / 2) / 25) < 1e-6, `${where}: screen ${box.width}x${box.height} is not 80 x 25 cells`);
  check(box.width >= 0.8 * Math.min(viewport.width, viewport.height * 1.6) - 80,
    `${where}: screen ${box.width} wide uses too little of the window`);
  const shot = await snapshot(page);
  for (const p of shot.problems.slice(0, 3)) failures.push(`${where}: ${p}`);
  await context.close();
}

await inBrowser(opts.site, chromiumPath, failures, async (browser, url) => {
  const files = readdirSync(opts.golden).filter((f) => f.endsWith('.txt')).sort();
  check(files.length > 0, `no golden files in ${opts.golden}`);
  for (const f of files) await playGolden(browser, url, join(opts.golden, f));
  for (const c of breakCases) await endEarly(browser, url, c);
  for (const w of windows) await fitsWindow(browser, url, w);
  check(chartSaved, 'no question chart seen');
});
console.log(`beep: ${gaps.length} wrong answers, tone starts ${Math.min(...gaps).toFixed(1)}-${Math.max(...gaps).toFixed(1)} ms apart`);
console.log('browser test passed');
