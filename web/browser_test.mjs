// SPDX-License-Identifier: MIT
// The browser edition played in headless Chromium against the golden screens of the
// whole-game tests: every screen row by row, the cursor mark, the layout of every row,
// the beep's two tones, Ctrl+Break and the Stop button, ignored keys, and starting again.
// Usage: node browser_test.mjs [--site DIR] [--golden DIR] [--out DIR] [--font-chars FILE]
// (defaults: the folders `make web` builds)
import assert from 'node:assert/strict';
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, test } from 'node:test';

import { parseGolden } from './test/golden.mjs';
import { assertNoErrors, assertScreen, consoleErrors, replayGolden, waitForAgainReady, waitForEnd, waitForRead,
  waitForStopConfirms } from './test/play.mjs';
import { gridSize, snapshot } from './test/snapshot.mjs';
import { DEFAULTS, browserSuite } from './test/suite.mjs';
import { beep, recordTones } from './test/tones.mjs';

const VIEWPORT = { width: 1280, height: 800 };

const suite = browserSuite('browser test',
  { golden: DEFAULTS.golden, out: DEFAULTS.out, 'font-chars': existsSync(DEFAULTS['font-chars']) ? DEFAULTS['font-chars'] : null });
const { opts } = suite;

const fontChars = opts['font-chars']
  ? new Set(readFileSync(opts['font-chars'], 'utf8').split('\n').filter(Boolean).map((h) => parseInt(h, 16)))
  : null;
let chartSaved = false;
const gaps = [];

async function openPage() {
  const { browser, url } = suite;
  const context = await browser.newContext({ viewport: VIEWPORT });
  await context.addInitScript(recordTones);
  const page = await context.newPage();
  const errors = consoleErrors(page);
  // Everything the page uses comes from its own folder.
  page.on('request', (r) => { if (!r.url().startsWith(url) && !r.url().startsWith('data:')) errors.push(`fetched ${r.url()}`); });
  await page.goto(url);
  return { context, page, errors };
}

function checkFont(where, shot) {
  if (!fontChars) return;
  const missing = shot.glyphs.filter((c) => c !== 0x20 && !fontChars.has(c));
  assert.deepEqual(missing.map((c) => String.fromCodePoint(c)), [], `${where}: glyphs not in the screen font`);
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
  assert.ok(expected.includes(tones.length), `${where}: ${tones.length} tones, expected ${expected.join(' or ')}`);
  if (tones.length === 0) return false;
  for (const t of tones) {
    assert.ok(t.type === 'square' && Math.abs(t.frequency - beep.frequency) < 0.01,
      `${where}: tone ${t.type} ${t.frequency} Hz, expected square ${beep.frequency} Hz`);
    assert.ok(t.stop !== null && Math.abs(t.stop - t.when - beep.seconds) < 0.0005,
      `${where}: tone lasts ${(t.stop - t.when) * 1000} ms, expected ${beep.seconds * 1000} ms`);
    assert.equal(t.state, 'running', `${where}: audio context state when the tone started`);
  }
  const gap = (tones[1].when - tones[0].when) * 1000;
  assert.ok(gap >= beep.minGapMs && gap <= beep.maxGapMs,
    `${where}: tones start ${gap.toFixed(1)} ms apart, expected ${beep.minGapMs}-${beep.maxGapMs}`);
  gaps.push(gap);
  return true;
}

// Every screen as recorded, with the font holding its glyphs and each answer's beep as
// the screens before and after it call for; at the end, the offer to start again, which
// shows the first screen once more.
async function playGolden(blocks) {
  const { context, page, errors } = await openPage();
  let tonesSeen = 0;
  let wrongAnswers = 0;
  const keysTaken = await replayGolden(page, blocks, {
    where: 'golden',
    async atScreen({ block, index, shot, where }) {
      checkFont(where, shot);
      const tones = await page.evaluate((from) => window.__tones.slice(from), tonesSeen);
      tonesSeen += tones.length;
      const previous = blocks[index - 1];
      if (previous && checkTones(`${where}, after ${JSON.stringify(previous.keys)}`, tones, previous, block)) wrongAnswers++;
      if (!chartSaved && block.kind === 'read' && block.rows.some((r) => r.includes('┌'))) {
        await page.locator('#screen').screenshot({ path: join(opts.out, 'question_chart.png') });
        chartSaved = true;
      }
      if (block.kind === 'end') assert.ok(await page.isVisible('#again'), `${where}: no offer to start again`);
    },
  });
  await waitForAgainReady(page);
  await page.click('#again');
  await waitForRead(page, keysTaken);
  assertScreen('started again', blocks[0].rows, (await snapshot(page)).rows);
  assertNoErrors(errors, 'golden');
  await context.close();
  return `${blocks.length} screens, ${wrongAnswers} wrong answers`;
}

const goldenFiles = readdirSync(opts.golden).filter((f) => f.endsWith('.txt')).sort();
test('golden files found', () => assert.ok(goldenFiles.length > 0, `no golden files in ${opts.golden}`));
for (const name of goldenFiles) {
  test(`golden ${name}`, async (t) => t.diagnostic(await playGolden(parseGolden(readFileSync(join(opts.golden, name), 'utf8')))));
}
test('a question chart is seen and saved', () => assert.ok(chartSaved, 'no question chart seen'));

// Ways to end the program at its first read; the screen stays as it was.
const breakCases = [
  { name: 'Ctrl+Break', act: (page) => page.keyboard.press('Control+Pause') },
  // Stop asks once: the second press stops.
  { name: 'the Stop button pressed twice', act: async (page) => {
    await page.click('#stop');
    await waitForStopConfirms(page);
    await page.click('#stop');
  } },
];

async function endEarly({ name, act }) {
  const { context, page, errors } = await openPage();
  await waitForRead(page, 0);
  const before = await snapshot(page);
  // Keys the game does not know are ignored: none reaches it, nothing changes.
  for (const key of ['F1', 'ArrowRight', 'ArrowUp', 'Tab', 'Home', 'Delete', 'Control+a', 'Alt+x', 'Meta+v']) {
    await page.keyboard.press(key);
  }
  await page.waitForTimeout(100);
  assert.equal(await page.evaluate(() => window.polityPage.keysTaken), 0, `${name}: ignored keys reached the game`);
  await act(page);
  await waitForEnd(page);
  const after = await snapshot(page);
  assert.equal(await page.evaluate(() => window.polityPage.lastStatus), 0, `${name}: exit status`);
  assertScreen(`${name}: screen after the end`, before.rows, after.rows);
  assert.equal(after.cursor, null, `${name}: cursor mark still shown after the end`);
  assertNoErrors(errors, name);
  await context.close();
}
for (const c of breakCases) test(`${c.name} ends the program, screen kept`, () => endEarly(c));

// The screen fits the window and keeps its shape in cells (cells twice as high as wide).
const windows = [{ width: 1280, height: 800 }, { width: 800, height: 600 }, { width: 1920, height: 1080 },
  { width: 412, height: 915 }];

async function fitsWindow(viewport) {
  const context = await suite.browser.newContext({ viewport });
  const page = await context.newPage();
  await page.goto(suite.url);
  await waitForRead(page, 0);
  const box = await page.locator('#screen').boundingBox();
  const where = `window ${viewport.width}x${viewport.height}`;
  assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= viewport.width && box.y + box.height <= viewport.height,
    `${where}: screen at ${JSON.stringify(box)} does not fit`);
  const { columns, rows } = await gridSize(page);
  assert.ok(Math.abs(box.width / box.height - (columns / 2) / rows) < 1e-6,
    `${where}: screen ${box.width}x${box.height} is not ${columns} x ${rows} cells`);
  assert.ok(box.width >= 0.8 * Math.min(viewport.width, viewport.height * 1.6) - 80,
    `${where}: screen ${box.width} wide uses too little of the window`);
  const shot = await snapshot(page);
  assert.deepEqual(shot.problems.slice(0, 3), [], `${where}: layout`);
  await context.close();
}
for (const w of windows) test(`the screen fits a ${w.width}x${w.height} window`, () => fitsWindow(w));

after(() => {
  if (gaps.length > 0) {
    console.log(`# beep: ${gaps.length} wrong answers, tone starts ${Math.min(...gaps).toFixed(1)}-${Math.max(...gaps).toFixed(1)} ms apart`);
  }
});
