// SPDX-License-Identifier: MIT
// The page as phones, keyboards and screen readers meet it, in headless Chromium: the grid
// inside a phone's screen in both orientations, a whole level played by tapping the
// keypad against the golden screens, the keypad's presence by pointer and toggle, the
// keyboard paths (Tab, Stop, start again), the mute and full-screen toggles, keys typed
// while loading, the live region, and axe-core on four screens on a phone and a desktop.
// Usage: node page_test.mjs [--site DIR] [--golden FILE] [--out DIR] (defaults: the
// folders `make web` builds, the keypad game's golden file)
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { test } from 'node:test';

import { CELLS_SHIFT } from './src/host_codes.js';
import { axe } from './test/axe.mjs';
import { keyPresses, parseGolden } from './test/golden.mjs';
import { WAIT, assertNoErrors, assertScreen, consoleErrors, replayGolden, typeKey, waitForAgainReady, waitForEnd,
  waitForRead, waitForStopConfirms } from './test/play.mjs';
import { gridSize, snapshot } from './test/snapshot.mjs';
import { DEFAULTS, browserSuite } from './test/suite.mjs';
import { beep, recordTones } from './test/tones.mjs';

const PHONES = [
  { name: 'portrait', viewport: { width: 390, height: 844 } },
  { name: 'landscape', viewport: { width: 844, height: 390 } },
];
// The smallest phone the page is made for, only checked for fit.
const SMALL_PHONES = [
  { name: 'small portrait', viewport: { width: 320, height: 568 } },
  { name: 'small landscape', viewport: { width: 568, height: 320 } },
];
const PHONE = { isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
const DESKTOP = { viewport: { width: 1280, height: 800 } };
const KEYPAD_KEYS = new Set(['0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'Backspace', 'Escape', 'Enter', 'Y', 'N']);

const suite = browserSuite('page test', { golden: join(DEFAULTS.golden, 'hong_kong_1989_keypad.txt'), out: DEFAULTS.out });
const { opts } = suite;
const golden = parseGolden(readFileSync(opts.golden, 'utf8'));
const goldenName = basename(opts.golden);

async function open(options, { beforeLoad } = {}) {
  // bypassCSP: axe is injected into the page as a script of its own.
  const context = await suite.browser.newContext({ ...options, bypassCSP: true });
  const page = await context.newPage();
  const errors = consoleErrors(page);
  if (beforeLoad) await beforeLoad(page);
  await page.goto(suite.url);
  const done = async (where) => {
    assertNoErrors(errors, where);
    await context.close();
  };
  return { context, page, done };
}

const keysTaken = (page) => page.evaluate(() => window.polityPage.keysTaken);
const tapKey = (page, key) => page.locator(`#keypad [data-key="${key}"]`).tap();

// ---- Fits a phone --------------------------------------------------------------------

// The grid lies inside the viewport, 80 cells a row, and no keypad key or control lies
// over it; the keypad keys are at least 44 x 44 and inside the viewport too.
async function checkLayout(page, where, viewport) {
  const shot = await snapshot(page);
  assert.deepEqual(shot.problems.slice(0, 5), [], `${where}: layout`);
  const boxes = await page.evaluate(() => {
    const rect = (e) => { const r = e.getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height }; };
    const root = document.documentElement;
    return {
      overflow: root.scrollWidth > innerWidth || root.scrollHeight > innerHeight,
      textSizeAdjust: getComputedStyle(root).textSizeAdjust ?? getComputedStyle(root).webkitTextSizeAdjust,
      touchActions: [...new Set([...document.querySelectorAll('button')].map((b) => getComputedStyle(b).touchAction))],
      rows: [...document.querySelectorAll('#screen .row')].map(rect),
      screen: rect(document.getElementById('screen')),
      keys: [...document.querySelectorAll('#keypad button, #controls button')]
        .filter((b) => b.getClientRects().length > 0).map((b) => ({ key: b.dataset.key ?? b.id, ...rect(b) })),
    };
  });
  const inside = (b) => b.x >= 0 && b.y >= 0 && b.x + b.width <= viewport.width + 0.01 && b.y + b.height <= viewport.height + 0.01;
  const overlaps = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  assert.ok(!boxes.overflow, `${where}: the page is larger than the viewport`);
  // Chromium gives none as 100%; either keeps the glyphs the size of their cells.
  assert.ok(['none', '100%'].includes(boxes.textSizeAdjust), `${where}: text-size-adjust is ${boxes.textSizeAdjust}`);
  assert.ok(boxes.touchActions.join() === 'manipulation', `${where}: buttons' touch-action ${boxes.touchActions.join()}`);
  boxes.rows.forEach((row, r) => assert.ok(inside(row), `${where}: row ${r + 1} at ${JSON.stringify(row)} leaves the viewport`));
  assert.equal(boxes.rows.length, golden[0].rows.length, `${where}: rows of the grid, against the game's`);
  for (const key of boxes.keys) {
    assert.ok(inside(key), `${where}: ${key.key} at ${JSON.stringify(key)} leaves the viewport`);
    assert.ok(key.width >= 44 && key.height >= 44, `${where}: ${key.key} is ${key.width}x${key.height}, under 44x44`);
    assert.ok(!overlaps(key, boxes.screen), `${where}: ${key.key} lies over the grid`);
  }
  return { shot, boxes };
}

async function phoneLayout(phone) {
  const where = `phone ${phone.name}`;
  const { page, done } = await open({ viewport: phone.viewport, ...PHONE });
  await waitForRead(page, 0);
  assert.ok(await page.locator('#keypad').isVisible(), `${where}: no keypad on a touch screen`);
  const viewportMeta = await page.getAttribute('meta[name="viewport"]', 'content');
  assert.ok(!/user-scalable\s*=\s*(no|0)|maximum-scale/.test(viewportMeta), `${where}: pinch zoom not allowed: ${viewportMeta}`);
  await tapKey(page, 'Enter');
  await waitForRead(page, 1);
  const { boxes } = await checkLayout(page, `${where}, question chart`, phone.viewport);
  assert.ok(boxes.keys.filter((k) => k.key !== 'keypad-toggle' && k.key !== 'mute-toggle' && k.key !== 'english-toggle' && k.key !== 'fullscreen-toggle' && k.key !== 'charts').length === 16,
    `${where}: ${boxes.keys.length} keys and controls shown`);
  const file = join(opts.out, `question_chart_phone_${phone.name}.png`);
  await page.screenshot({ path: file });
  console.log(`# ${where}: grid ${boxes.screen.width}x${boxes.screen.height} at ${boxes.screen.x},${boxes.screen.y}; screenshot ${file}`);
  // Turned the other way mid-game: fits again, nothing lost, still plays.
  const other = PHONES.find((p) => p !== phone);
  await tapKey(page, '6');
  await waitForRead(page, 2);
  const before = await snapshot(page);
  await page.setViewportSize(other.viewport);
  await page.waitForTimeout(100);
  const turned = `${where} turned to ${other.name}`;
  const { shot } = await checkLayout(page, turned, other.viewport);
  assert.ok(shot.rows.join('\n') === before.rows.join('\n') && before.rows[2].includes('? 6'),
    `${turned}: the screen changed:\n${before.rows.join('\n')}\n---\n${shot.rows.join('\n')}`);
  await tapKey(page, 'Enter');
  await waitForRead(page, 3);
  await done(where);
}

async function smallPhoneLayout(phone) {
  const where = `phone ${phone.name}`;
  const { page, done } = await open({ viewport: phone.viewport, ...PHONE });
  await waitForRead(page, 0);
  await tapKey(page, 'Enter');
  await waitForRead(page, 1);
  const { boxes } = await checkLayout(page, `${where}, question chart`, phone.viewport);
  console.log(`# ${where}: grid ${boxes.screen.width}x${boxes.screen.height}`);
  await done(where);
}

// ---- A level by keypad only ----------------------------------------------------------

// Words of a grid's text as a screen reader gets them: drawing left out, Han characters
// joined into words.
const speakable = (text) => text.replace(/[\u2190-\u21FF\u2500-\u259F]/gu, ' ')
  .replace(/(\p{Script=Han}) (?=\p{Script=Han})/gu, '$1').split(/\s+/).filter(Boolean);

// The live region after a screen change: it holds the words of the rows that changed
// (those not there before), and none of the words only in rows that did not.
async function checkSpoken(page, where, before, after) {
  const text = await page.locator('#spoken').innerText();
  const said = new Set(speakable(text));
  const changed = after.map((row, r) => r).filter((r) => after[r] !== before[r]);
  const keptWords = new Set(after.filter((row, r) => row === before[r]).flatMap(speakable));
  const changedWords = new Set(changed.flatMap((r) => speakable(after[r])));
  const newWords = changed.flatMap((r) => {
    const old = new Set(speakable(before[r]));
    return speakable(after[r]).filter((w) => !old.has(w));
  });
  assert.ok(newWords.length > 0, `${where}: nothing changed to be said`);
  for (const word of newWords) assert.ok(said.has(word), `${where}: "${word}" changed on the grid, not said; said: ${text}`);
  for (const word of said) {
    assert.ok(changedWords.has(word) || !keptWords.has(word), `${where}: "${word}" said but not changed; said: ${text}`);
  }
  return text;
}

// Which screens axe looks at: the preface, the first chart, the review and the report.
function axeScreen(blocks, i) {
  if (i === 0) return 'preface';
  if (i === 1) return 'question chart';
  if (blocks[i].kind !== 'read') return null;
  if (blocks[i].rows.some((r) => r.includes('TRY AGAIN'))) return 'report';
  if (blocks[i].keys === '\r' && blocks[i - 1].keys !== '\r' && i > 1) return 'review';
  return null;
}

// Block i shows the result of a wrong answer: 錯 at the start of row 3 and the cursor moved on.
const afterWrong = (i) => i > 0 && golden[i].kind === 'read' && golden[i].rows[2].startsWith('錯') &&
  (golden[i].row !== golden[i - 1].row || golden[i].column !== golden[i - 1].column);

// Plays the golden game, every key by `press`, checking every screen; the live region
// after each wrong answer and at the report; axe at four screens. The keys of the read
// after the first wrong answer are sent with the wrong answer's, while the beep still
// holds the game: they are typed ahead.
async function playLevel(page, where, press) {
  const typedAhead = golden.findIndex((b, i) => afterWrong(i + 1));
  return replayGolden(page, golden, {
    where,
    press,
    typeAhead: (i) => i === typedAhead,
    async atScreen({ index: i, shot, where: at }) {
      const screen = axeScreen(golden, i);
      if (afterWrong(i) || screen === 'report') await checkSpoken(page, `${at}, live region`, golden[i - 1].rows, shot.rows);
      if (screen) await axe(page, `${where}, ${screen}`);
    },
  });
}

async function keypadGame() {
  const where = 'keypad';
  const { page, done } = await open({ viewport: PHONES[0].viewport, ...PHONE },
    { beforeLoad: (p) => p.addInitScript(recordTones) });
  for (const block of golden.filter((b) => b.kind === 'read')) {
    for (const key of keyPresses(block.keys)) if (!KEYPAD_KEYS.has(key)) throw new Error(`${goldenName}: ${key} is not on the keypad`);
  }
  let taken = await playLevel(page, where, (key) => tapKey(page, key));
  // A tap lets the page sound, as a key does: every wrong answer's two tones played.
  const tones = await page.evaluate(() => window.__tones.map((t) => t.state));
  const wrongAnswers = golden.filter((b, i) => afterWrong(i)).length;
  assert.ok(tones.length >= 2 * wrongAnswers && tones.every((state) => state === 'running'),
    `${where}: tones ${JSON.stringify(tones)}, expected ${2 * wrongAnswers} or more, all with the audio running`);
  await axe(page, `${where}, after the end`);
  // Start again from the keypad, then Stop from it: the screen stays as it was.
  await waitForAgainReady(page);
  await tapKey(page, 'stop');
  await waitForRead(page, taken);
  const again = await snapshot(page);
  assertScreen(`${where} started again`, golden[0].rows, again.rows);
  await tapKey(page, 'Enter');
  await waitForRead(page, ++taken);
  // Taps leave the focus on the grid (the keys take none) and the page where it was.
  const after = await page.evaluate(() => ({ focus: document.activeElement?.id || document.activeElement?.tagName, x: scrollX, y: scrollY }));
  assert.ok(after.focus === 'screen' && after.x === 0 && after.y === 0, `${where}: after the taps ${JSON.stringify(after)}`);
  const chart = await snapshot(page);
  // Stop asks once: the second tap stops.
  await tapKey(page, 'stop');
  await waitForStopConfirms(page);
  await tapKey(page, 'stop');
  await waitForEnd(page);
  const stopped = await snapshot(page);
  assert.ok(stopped.rows.join('\n') === chart.rows.join('\n'), `${where}: Stop changed the screen`);
  assert.ok(await page.evaluate(() => window.polityPage.lastStatus) === 0, `${where}: Stop did not end with status 0`);
  assert.ok(await page.evaluate(() => document.activeElement?.dataset.key === 'stop'),
    `${where}: after the end the focus is not on the start-again key`);
  console.log(`# ${where}: ${goldenName} played by tapping, ${taken} keys`);
  await done(where);
}

async function desktopGame() {
  const { page, done } = await open(DESKTOP);
  await playLevel(page, 'desktop', (key) => page.keyboard.press(key));
  await done('desktop');
}

// ---- Keypad by pointer and by toggle; full screen -------------------------------------------------

async function keypadToggle() {
  const where = 'desktop keypad';
  const { context, page, done } = await open(DESKTOP);
  await waitForRead(page, 0);
  assert.ok(!(await page.locator('#keypad').isVisible()), `${where}: shown with a fine pointer`);
  await page.click('#keypad-toggle');
  assert.ok(await page.locator('#keypad').isVisible(), `${where}: not shown after the toggle`);
  assert.ok(await page.evaluate(() => document.activeElement?.id === 'screen'), `${where}: the toggle kept the focus`);
  // A click on a key types it and leaves the focus on the grid; the physical keys still work.
  await page.click('#keypad [data-key="Enter"]');
  await waitForRead(page, 1);
  await page.keyboard.press('7');
  await page.click('#keypad [data-key="Backspace"]');
  await page.keyboard.press('6');
  await waitForRead(page, 4);
  assert.ok((await snapshot(page)).rows[2].includes('? 6'), `${where}: 7, Backspace, 6 does not show 6`);
  assert.ok(await page.evaluate(() => document.activeElement?.id === 'screen'), `${where}: a key took the focus`);
  // Full screen and back, the grid refitted each time.
  for (const on of [true, false]) {
    await page.click('#fullscreen-toggle');
    await page.waitForFunction((want) => (document.fullscreenElement !== null) === want, on, WAIT);
    await page.waitForTimeout(100);
    assert.ok(await page.getAttribute('#fullscreen-toggle', 'aria-pressed') === String(on), `${where}: full screen ${on} not shown on its toggle`);
    const fit = await page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return r.x >= 0 && r.y >= 0 && r.right <= innerWidth && r.bottom <= innerHeight && r.width > 0.5 * innerWidth;
    });
    assert.ok(fit, `${where}: the grid does not fit ${on ? 'in' : 'after'} full screen`);
  }
  // Remembered: a new page of the same site shows it, until toggled off.
  const second = await context.newPage();
  await second.goto(suite.url);
  await waitForRead(second, 0);
  assert.ok(await second.locator('#keypad').isVisible(), `${where}: not remembered`);
  await second.click('#keypad-toggle');
  assert.ok(!(await second.locator('#keypad').isVisible()), `${where}: not hidden by the toggle`);
  await second.close();
  await done(where);
}

// Muted, a wrong answer sounds nothing and its waits stay: muted while the page already
// sounds (a key has started its audio), and muted from the start, the choice remembered.
async function muteToggle() {
  const where = 'mute';
  const { context, page, done } = await open(DESKTOP, { beforeLoad: (p) => p.context().addInitScript(recordTones) });
  // The first chart's wrong answer, typed from the game's first read of it.
  const wrong = golden.findIndex((b, i) => afterWrong(i + 1));
  async function answerWrongly(p, label) {
    await p.keyboard.press('Enter');
    await waitForRead(p, 1);
    if (label) await label();
    let taken = 1;
    for (const key of keyPresses(golden[wrong].keys)) {
      await p.keyboard.press(key);
      taken++;
    }
    const start = performance.now();
    await waitForRead(p, taken);
    const waited = performance.now() - start;
    assert.equal(await p.evaluate(() => window.__tones.length), 0, `${where}: tones sounded`);
    assert.ok(waited >= beep.minGapMs * 2, `${where}: the wrong answer's waits took ${waited.toFixed(0)} ms`);
    return waited;
  }
  await waitForRead(page, 0);
  await answerWrongly(page, async () => {
    await page.click('#mute-toggle');
    assert.equal(await page.getAttribute('#mute-toggle', 'aria-pressed'), 'true', `${where}: the toggle does not show it is on`);
  });
  const second = await context.newPage();
  await second.goto(suite.url);
  await waitForRead(second, 0);
  assert.equal(await second.getAttribute('#mute-toggle', 'aria-pressed'), 'true', `${where}: not remembered`);
  const waited = await answerWrongly(second);
  console.log(`# ${where}: remembered; a wrong answer silent, its waits ${waited.toFixed(0)} ms`);
  await second.close();
  await done(where);
}

// The controls grow with the grid: on a 4K screen as on a laptop, the Stop button's text
// keeps about the same size beside the grid's.
async function controlsScale() {
  for (const viewport of [{ width: 1280, height: 800 }, { width: 1920, height: 1080 }, { width: 3840, height: 2160 }]) {
    const where = `window ${viewport.width}x${viewport.height}`;
    const { page, done } = await open({ viewport });
    await waitForRead(page, 0);
    // The grid's text as drawn: it is laid out larger and drawn smaller.
    const sizes = await page.evaluate(() => {
      const screen = document.getElementById('screen');
      const drawn = screen.getBoundingClientRect().width / screen.offsetWidth;
      return { grid: parseFloat(getComputedStyle(screen).fontSize) * drawn,
        stop: parseFloat(getComputedStyle(document.getElementById('stop')).fontSize) };
    });
    const ratio = sizes.stop / sizes.grid;
    assert.ok(ratio >= 0.4 && ratio <= 1, `${where}: Stop's text ${sizes.stop} px beside the grid's ${sizes.grid} px`);
    console.log(`# ${where}: grid text ${sizes.grid} px, Stop's ${sizes.stop} px`);
    await done(where);
  }
}

// Glyphs whose advance in the font is not their cells get a unit of their own, sized to
// their cells: a single-cell box stroke the font draws full width (squeezed), a narrow
// glyph in two cells, and glyphs the font may lack. Drawn straight through the host's call.
async function oddGlyphs() {
  const where = 'odd glyphs';
  const { page, done } = await open(DESKTOP);
  await waitForRead(page, 0);
  const units = [['─', 1], ['a', 2], ['國', 2], ['┼', 1], ['x', 1], ['♪', 1], ['☺', 1], ['\u2160', 2]];
  const { columns, rows: last } = await gridSize(page);
  const drawn = await page.evaluate(({ list, shift, columns, last }) => {
    const words = [];
    let cells = 0;
    for (const [glyph, n] of list) {
      words.push(glyph.codePointAt(0) | n << shift, 0);
      cells += n;
    }
    for (; cells < columns; cells++) words.push(0x20 | 1 << shift, 0);
    window.polityPage.showRow(last, new Uint32Array(words));
    return document.querySelectorAll('#screen .row')[last - 1].querySelectorAll('span').length;
  }, { list: units, shift: CELLS_SHIFT, columns, last });
  const shot = await snapshot(page);
  const rowProblems = shot.problems.filter((p) => p.startsWith(`row ${last} `));
  assert.ok(rowProblems.length === 0, `${where}:\n  ${rowProblems.join('\n  ')}`);
  assert.ok(shot.rows[last - 1].startsWith(units.map(([g]) => g).join('')), `${where}: row ${last} reads |${shot.rows[last - 1]}|`);
  assert.ok(drawn >= 2, `${where}: ${drawn} units of their own, expected at least the stroke and the narrow pair`);
  console.log(`# ${where}: ${drawn} of ${units.length} glyphs in units of their own, all in their cells`);
  await done(where);
}

// The page's script leaves one global, the host's side that tools and tests read; the
// game's own script (polity.js) adds its factory.
async function oneGlobal() {
  const { page, done } = await open(DESKTOP);
  await waitForRead(page, 0);
  const added = await page.evaluate(() => {
    const frame = document.body.appendChild(document.createElement('iframe'));
    const blank = new Set(Object.getOwnPropertyNames(frame.contentWindow));
    frame.remove();
    return Object.getOwnPropertyNames(window).filter((name) => !blank.has(name)).sort();
  });
  assert.deepEqual(added, ['createPolity', 'polityPage']);
  await done('one global');
}

// ---- Keyboard players ----------------------------------------------------------------

const focused = (page) => page.evaluate(() => document.activeElement?.id || document.activeElement?.tagName);

async function keyboardPaths() {
  const where = 'keyboard';
  const { page, done } = await open(DESKTOP);
  await waitForRead(page, 0);
  assert.ok(await focused(page) === 'screen', `${where}: the grid is not focused at load (${await focused(page)})`);
  await page.keyboard.press('Enter');
  await waitForRead(page, 1);
  // Tab, then digits: they reach the game.
  await page.keyboard.press('Tab');
  assert.ok(await focused(page) !== 'screen', `${where}: Tab did not move the focus`);
  await page.keyboard.press('9');
  await page.keyboard.press('Backspace');
  await page.keyboard.press('6');
  await waitForRead(page, 4);
  assert.ok((await snapshot(page)).rows[2].includes('? 6'), `${where}: digits typed after Tab did not reach the game`);
  // Tab on round to the grid, then Enter answers.
  const visited = [];
  for (let i = 0; i < 12 && (await focused(page)) !== 'screen'; i++) {
    visited.push(await focused(page));
    await page.keyboard.press('Tab');
  }
  assert.ok(await focused(page) === 'screen', `${where}: Tab never came back to the grid: ${visited.join(', ')}`);
  assert.ok(await page.evaluate(() => document.body.classList.contains('keyboard-focus') &&
    getComputedStyle(document.getElementById('screen')).outlineStyle !== 'none'), `${where}: no outline on the grid reached by Tab`);
  const before = await snapshot(page);
  await page.keyboard.press('Enter');
  await waitForRead(page, 5);
  assert.ok((await snapshot(page)).rows.join('\n') !== before.rows.join('\n'), `${where}: Enter on the grid did not answer`);
  console.log(`# ${where}: Tab went ${visited.join(' -> ')} -> screen`);

  // Stop from the Stop button reached by Tab (Enter, and Enter again as it asks), start
  // again with Enter.
  while ((await focused(page)) !== 'stop') await page.keyboard.press('Tab');
  await page.keyboard.press('Enter');
  await waitForStopConfirms(page);
  await page.keyboard.press('Enter');
  await waitForEnd(page);
  assert.ok(await focused(page) === 'again', `${where}: after Stop the focus is on ${await focused(page)}, not Start again`);
  await waitForAgainReady(page);
  await page.keyboard.press('Enter');
  await waitForRead(page, 5);
  assertScreen(`${where}: started again by Enter`, golden[0].rows, (await snapshot(page)).rows);
  assert.ok(await focused(page) === 'screen', `${where}: after starting again the focus is on ${await focused(page)}`);
  // Ctrl+C stops too (a laptop has no Break key), and Space on Start again starts again.
  const label = await page.locator('#stop').innerText();
  assert.ok(label.includes('Ctrl+C'), `${where}: the Stop button does not show its shortcut: ${label}`);
  await page.keyboard.press('Control+c');
  await waitForEnd(page);
  await waitForAgainReady(page);
  await page.keyboard.press(' ');
  await waitForRead(page, 5);
  assertScreen(`${where}: started again by Space after Ctrl+C`, golden[0].rows, (await snapshot(page)).rows);
  console.log(`# ${where}: Stop by Tab and Enter, by Ctrl+C; start again by Enter and by Space`);
  await done(where);
}

// Keys typed and tapped while the WebAssembly still loads are not taken: the first screen
// is the preface, waiting, and the game's first key is the next one pressed.
// Keys typed while the first screen drawn into the page shows, on a slow connection and
// before the program has started (its WebAssembly held back), reach it in order when it
// starts, as keys typed ahead always do: the keyboard's Enter, then the keypad's 0 and Enter.
async function keysBeforeStart() {
  const where = 'before the program starts';
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  const { page, done } = await open({ viewport: PHONES[0].viewport, ...PHONE }, {
    beforeLoad: async (p) => {
      const cdp = await p.context().newCDPSession(p);
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 150,
        downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 });
      await p.route('**/polity.wasm', async (route) => { await held; await route.continue(); });
    },
  });
  await page.waitForSelector('#screen > .row');
  assertScreen(`${where}: first screen, from the page`, golden[0].rows, (await snapshot(page)).rows);
  await page.keyboard.press('Enter');
  await tapKey(page, '0');
  await tapKey(page, 'Enter');
  const early = await page.evaluate(() => ({ taken: window.polityPage.keysTaken, waiting: window.polityPage.waitingForKey }));
  assert.deepEqual(early, { taken: 0, waiting: false }, `${where}: the program ran before its WebAssembly came`);
  release();
  await waitForRead(page, 3);
  assertScreen(`${where}: after the three keys`, golden[2].rows, (await snapshot(page)).rows);
  console.log(`# ${where}: 3 keys typed on the first screen drawn into the page, taken in order once it started`);
  await done(where);
}
// While the game beeps at a wrong answer the cursor mark is hidden, and it shows again at
// the next read.
async function cursorHiddenWhileBeeping() {
  const where = 'the cursor mark while beeping';
  const { page, done } = await open(DESKTOP, { beforeLoad: (p) => p.addInitScript(() => {
    window.__cursorHidden = [];
    document.addEventListener('DOMContentLoaded', () => {
      const cursor = document.getElementById('cursor');
      new MutationObserver(() => window.__cursorHidden.push(cursor.hidden)).observe(cursor, { attributes: true, attributeFilter: ['hidden'] });
    });
  }) });
  await page.keyboard.press('Enter');
  await waitForRead(page, 1);
  const wrong = golden.findIndex((b, i) => afterWrong(i + 1));
  let taken = 1;
  await page.evaluate(() => { window.__cursorHidden.length = 0; });
  for (const key of keyPresses(golden[wrong].keys)) {
    await page.keyboard.press(key);
    taken++;
  }
  await waitForRead(page, taken);
  const seen = await page.evaluate(() => window.__cursorHidden);
  const shown = await page.evaluate(() => !document.getElementById('cursor').hidden);
  assert.ok(seen.includes(true) && shown, `${where}: hidden ${JSON.stringify(seen)}, shown at the read: ${shown}`);
  await done(where);
}

// A tone after the audio context was suspended a while (a hidden tab, a call) is placed
// on the audio clock as it runs now, not where the mapping made before would put it.
async function toneAfterSuspend() {
  const where = 'a tone after a suspended audio clock';
  const { page, done } = await open(DESKTOP, { beforeLoad: (p) => p.addInitScript(recordTones) });
  await page.keyboard.press('Enter');
  await waitForRead(page, 1);
  // The audio context is made a few frames after the first key.
  const ahead = await page.evaluate(async () => {
    const page = window.polityPage;
    for (let i = 0; i < 100 && window.__tones.length === 0; i++) {
      page.startTone(440, 0.02, performance.now());
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    const audio = window.__audio;
    if (!audio) return null;
    await audio.suspend();
    await new Promise((resolve) => setTimeout(resolve, 300));
    await audio.resume();
    page.startTone(440, 0.02, performance.now());
    const tone = window.__tones[window.__tones.length - 1];
    return tone.when - tone.audioNow;
  });
  assert.ok(ahead !== null, `${where}: the page made no audio context`);
  assert.ok(ahead < 0.15, `${where}: placed ${ahead.toFixed(3)} s ahead of the audio clock`);
  console.log(`# ${where}: placed ${ahead.toFixed(3)} s ahead of the audio clock`);
  await done(where);
}

// The game's waits (a beep's, at a wrong answer) leave the page idle: a wait sleeps on a
// timer and only its last moment is waited out in short tasks, not the whole of it; and
// none wakes before its deadline.
async function waitsSleep() {
  const where = 'a wait sleeps';
  const { page, done } = await open(DESKTOP);
  await page.keyboard.press('Enter');
  await waitForRead(page, 1);
  const wrong = golden.findIndex((b, i) => afterWrong(i + 1));
  await page.evaluate(() => {
    // Every wait's deadline against when it woke.
    window.__woke = [];
    const sleepUntil = window.polityPage.sleepUntil;
    window.polityPage.sleepUntil = async (deadline) => {
      await sleepUntil(deadline);
      window.__woke.push(performance.now() - deadline);
    };
    window.__idle = { calls: 0, on: true };
    const tick = () => { window.__idle.calls++; if (window.__idle.on) requestIdleCallback(tick); };
    requestIdleCallback(tick);
  });
  let taken = 1;
  const started = await page.evaluate(() => performance.now());
  for (const key of keyPresses(golden[wrong].keys)) {
    await page.keyboard.press(key);
    taken++;
  }
  const ended = await waitForRead(page, taken);
  const idle = await page.evaluate(() => { window.__idle.on = false; return window.__idle.calls; });
  const woke = await page.evaluate(() => window.__woke);
  assert.ok(woke.length > 0 && woke.every((late) => late >= 0), `${where}: waits woke before their deadlines by ${JSON.stringify(woke.filter((l) => l < 0))} ms`);
  const perSecond = idle / ((ended - started) / 1000);
  assert.ok(perSecond >= 5, `${where}: the page was idle ${idle} times in ${(ended - started).toFixed(0)} ms`);
  console.log(`# ${where}: idle ${idle} times in ${(ended - started).toFixed(0)} ms`);
  await done(where);
}

// Tones close together keep the game's spacing exactly, on one mapping to the audio clock:
// given at once, and one given a moment later for its own time.
async function toneSpacing() {
  const where = 'tones on one mapping';
  const { page, done } = await open(DESKTOP, { beforeLoad: (p) => p.addInitScript(recordTones) });
  await page.keyboard.press('Enter');
  await waitForRead(page, 1);
  const gaps = await page.evaluate(async () => {
    const page = window.polityPage;
    for (let i = 0; i < 100 && window.__tones.length === 0; i++) {
      page.startTone(440, 0.02, performance.now());
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    if (!window.__audio) return null;
    await new Promise((resolve) => setTimeout(resolve, 1200));  // past the last mapping
    const t0 = performance.now();
    page.startTone(440, 0.05, t0);
    page.startTone(440, 0.05, t0 + 400);
    await new Promise((resolve) => setTimeout(resolve, 100));
    page.startTone(440, 0.05, t0 + 800);
    const when = window.__tones.slice(-3).map((t) => t.when);
    return [when[1] - when[0], when[2] - when[0]];
  });
  assert.ok(gaps !== null, `${where}: the page made no audio context`);
  assert.ok(Math.abs(gaps[0] - 0.4) < 5e-4 && Math.abs(gaps[1] - 0.8) < 5e-4, `${where}: gaps ${JSON.stringify(gaps)} s, expected 0.4 and 0.8`);
  await done(where);
}

// The player's own typing on the line being read is not read back: the live region keeps
// what it said.
async function typingNotReadBack() {
  const where = 'typing not read back';
  const { page, done } = await open(DESKTOP);
  await page.keyboard.press('Enter');
  await waitForRead(page, 1);
  const said = () => page.evaluate(() => document.getElementById('spoken').textContent);
  const before = await said();
  await page.keyboard.press('5');
  await waitForRead(page, 2);
  await page.waitForTimeout(100);
  assert.equal(await said(), before, `${where}: the live region now says "${await said()}"`);
  await done(where);
}

// The answer that ends the game is not read back either: at the end the live region keeps
// what it said at the last question, and only the end note is new.
async function endingAnswerNotReadBack() {
  const where = 'the answer that ends the game';
  const { page, done } = await open(DESKTOP);
  await page.evaluate(() => document.getElementById('screen').focus());
  const last = golden.findIndex((block) => block.kind === 'read' && block.keys === 'N\r');
  assert.ok(last > 0, `${goldenName}: no last answer N`);
  let taken = 0;
  for (const block of golden.slice(0, last)) {
    if (block.kind !== 'read') continue;
    await waitForRead(page, taken);
    for (const key of keyPresses(block.keys)) { await typeKey(page, key); taken++; }
  }
  await waitForRead(page, taken);
  const said = () => page.evaluate(() => document.getElementById('spoken').textContent);
  const before = await said();
  assert.ok(before.includes('TRY AGAIN'), `${where}: the last question was read as "${before}"`);
  await page.keyboard.type('N');
  await page.keyboard.press('Enter');
  await waitForEnd(page);
  await page.waitForTimeout(100);
  assert.equal(await said(), before, `${where}: the live region now says "${await said()}"`);
  assert.ok((await page.locator('#end-note').textContent()).includes('The program has ended'), `${where}: no end note`);
  await done(where);
}

// The first key's own handling stays short: the audio context, which takes tens of ms to
// make on a phone, is made after it, outside any key's handler, and the game's answer is
// drawn after the key's frame; the page can still sound.
async function firstKeyShort() {
  const where = 'first key';
  const { page, done } = await open({ viewport: { width: 1280, height: 800 } }, {
    beforeLoad: (p) => p.addInitScript(() => {
      window.__audio = [];
      const Base = window.AudioContext;
      window.AudioContext = class extends Base {
        constructor(...args) {
          super(...args);
          window.__audio.push(window.event?.type ?? 'task');
        }
      };
      // Before the page's own listener (on the document) and after it (on the window, with
      // the microtasks its listener left run): the screen as the key found and left it.
      const row = () => document.querySelector('#screen > .row:nth-child(5)').textContent;
      document.addEventListener('keydown', () => { window.__rows = [row()]; });
      window.addEventListener('keydown', () => window.__rows.push(row()));
    }),
  });
  await waitForRead(page, 0);
  await page.keyboard.press('Enter');
  await waitForRead(page, 1);
  await page.waitForFunction(() => window.__audio.length > 0, null, WAIT);
  const seen = await page.evaluate(() => ({ audio: window.__audio, rows: window.__rows }));
  assert.equal(seen.rows[1], seen.rows[0], `${where}: the game's answer drawn inside the key's handler`);
  assert.deepEqual(seen.audio, ['task'], `${where}: the audio context made in ${seen.audio.join(', ')}`);
  await done(where);
}

for (const phone of PHONES) test(`phone ${phone.name}: the grid, keypad and controls fit, also turned mid-game`, () => phoneLayout(phone));
for (const phone of SMALL_PHONES) test(`phone ${phone.name}: the question chart fits`, () => smallPhoneLayout(phone));
test('a level played by tapping the keypad, then started again and stopped from it', keypadGame);
test('a level played on a desktop keyboard', desktopGame);
test('the keypad by toggle on a desktop; full screen', keypadToggle);
test('mute: remembered, a wrong answer silent', muteToggle);
test('the controls grow with the grid', controlsScale);
test('the page\'s script leaves one global', oneGlobal);
test('odd glyphs in units of their own, in their cells', oddGlyphs);
test('keyboard paths: Tab, Stop, start again', keyboardPaths);
test('keys typed before the program starts are taken in order', keysBeforeStart);
test('the cursor mark is hidden while the game beeps', cursorHiddenWhileBeeping);
test('a tone after the audio clock was suspended keeps its mark', toneAfterSuspend);
test('the game\'s waits leave the page idle', waitsSleep);
test('tones close together keep the game\'s spacing', toneSpacing);
test('typing on the answer line is not read back', typingNotReadBack);
test('the answer that ends the game is not read back', endingAnswerNotReadBack);
test('the first key\'s handling makes no audio context and draws nothing', firstKeyShort);
