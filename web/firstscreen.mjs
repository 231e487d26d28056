// SPDX-License-Identifier: MIT
// When the game's first screen is on the screen, against a floor page: a static page of
// the same 80 x 25 first screen in a <pre>, in the same first-screen face the game's page
// carries inline, and nothing else. Three profiles, the browser's own throttling, the game
// and the floor loaded in turn in one run; medians of the runs, when the game is ready for
// a key, and the first key's latency (Event Timing's first input) on the game; beside them
// the first contentful paint of both, which counts the first frame's own work too.
// Usage: node firstscreen.mjs SITE_DIR [RUNS]
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';

import { findChromium, launch } from './test/browser.mjs';
import { PROFILES, firstContentfulPaint, median, openThrottled, serveFolder, writeFloorPage } from './throttled.mjs';

const [site = '../build/web', runsText = '5'] = process.argv.slice(2);
const runs = Number(runsText);
if (!(runs >= 1)) throw new Error(`firstscreen: RUNS must be a positive number, not ${runsText}`);


// In the page before anything of its own: the time of the first frame that shows `expected`
// (the grid's rows, or the floor's <pre>) in the screen font, of the first frame with the
// game waiting for a key, and every key's Event Timing entry.
function watch({ expected, floor }) {
  window.__firstScreen = null;
  window.__ready = null;
  window.__keys = [];
  const shown = () => {
    if (floor) return document.querySelector('pre')?.textContent === expected;
    const rows = document.querySelectorAll('#screen > .row');
    return rows.length > 0 && [...rows].map((r) => r.textContent).join('\n') === expected;
  };
  // Every glyph in the screen font: for each character, the face the browser tries first
  // (the last defined whose range holds it) has loaded.
  const inRange = (range, c) => range.split(',').some((part) => {
    const [a, b = a] = part.trim().slice(2).split('-').map((h) => parseInt(h, 16));
    return c >= a && c <= b;
  });
  const inFace = () => {
    const faces = [...document.fonts].filter((f) => f.family.replace(/["']/g, '') === 'Polity Screen').reverse();
    return [...new Set(expected.replace(/\s/g, ''))].every((ch) => {
      const face = faces.find((f) => inRange(f.unicodeRange, ch.codePointAt(0)));
      return face !== undefined && face.status === 'loaded';
    });
  };
  const frame = (time) => {
    if (shown() && inFace()) {
      window.__firstScreen = time;
      return;
    }
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  const ready = (time) => {
    if (window.polityPage?.waitingForKey) window.__ready = time; else requestAnimationFrame(ready);
  };
  if (!floor) requestAnimationFrame(ready);
  // The first input's entry comes whatever its duration (other events only from 16 ms).
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) {
      if (e.name === 'keydown') window.__keys.push({ duration: e.duration, processing: e.processingEnd - e.processingStart });
    }
  }).observe({ type: 'first-input', buffered: true });
  // Frames over 50 ms (long animation frames), for the draw that answers the key.
  window.__frames = [];
  if (PerformanceObserver.supportedEntryTypes.includes('long-animation-frame')) {
    new PerformanceObserver((list) => window.__frames.push(...list.getEntries().map((e) => ({ start: e.startTime, duration: e.duration }))))
      .observe({ type: 'long-animation-frame', buffered: true });
  }
}

async function load(browser, url, profile, expected, { floor = false, key = false } = {}) {
  const { context, page, errors } = await openThrottled(browser, url, profile, watch, { expected, floor });
  try {
    await page.waitForFunction(() => window.__firstScreen !== null, null, { timeout: 120000, polling: 50 });
    // And the first contentful paint, its time as presented: the first screen's frame
    // with its own style, layout and paint, which the frame's start leaves out.
    const result = { screen: await page.evaluate(() => window.__firstScreen), paint: await firstContentfulPaint(page) };
    if (key) {
      // The player's first key, once the game waits for it: Enter, which the preface asks for.
      await page.waitForFunction(() => window.__ready !== null, null, { timeout: 120000, polling: 50 });
      result.ready = await page.evaluate(() => window.__ready);
      const keyAt = await page.evaluate(() => performance.now());
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => window.__keys.length > 0 && window.polityPage.waitingForKey &&
        window.polityPage.keysTaken === 1, null, { timeout: 30000, polling: 50 });
      await page.waitForTimeout(300);
      Object.assign(result, await page.evaluate((from) => ({ ...window.__keys[0],
        longest: Math.max(0, ...window.__frames.filter((f) => f.start >= from).map((f) => f.duration)) }), keyAt));
    }
    if (errors.length) throw new Error(`firstscreen: ${url}: ${errors.join('; ')}`);
    return result;
  } finally {
    await context.close();
  }
}

// The game's first screen as it draws it, unthrottled, one line per row.
async function gameFirstScreen(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  try {
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.polityPage?.waitingForKey, null, { timeout: 60000, polling: 20 });
    return await page.evaluate(() => [...document.querySelectorAll('#screen > .row')].map((r) => r.textContent));
  } finally {
    await context.close();
  }
}

// The floor: that screen as static text in the game page's own inline first-screen face,
// its style inline (named by hash in its own policy, so the server's policy does not
// refuse it): one request, the page itself.
const INLINE_FACE = /@font-face\{[^}]*url\(data:font\/woff2;base64,[^}]*\}/;
function writeFloor(dir, lines) {
  const face = INLINE_FACE.exec(readFileSync(join(site, 'index.html'), 'utf8'));
  if (!face) throw new Error('firstscreen: the game\'s page carries no inline first-screen face');
  writeFloorPage(dir, lines, { faceCss: face[0], fontSrc: 'data:' });
}

const { server: gameServer, url: gameRoot } = await serveFolder(site);
const floorDir = resolve(site, '..', 'firstscreen-floor');
const browser = await launch(findChromium());
let floorServer = null;
const table = PROFILES.map(() => ({ game: [], ready: [], key: [], processing: [], answer: [], floor: [], gamePaint: [], floorPaint: [] }));
try {
  const gameUrl = gameRoot;
  const lines = await gameFirstScreen(browser, gameUrl);
  const expected = lines.join('\n');
  writeFloor(floorDir, lines);
  const floorSite = await serveFolder(floorDir);
  floorServer = floorSite.server;
  const floorUrl = floorSite.url;
  for (let i = 0; i < runs; i++) {
    for (const [p, profile] of PROFILES.entries()) {
      // In turn, so that whatever else the machine does falls on both alike.
      const game = await load(browser, gameUrl, profile, expected, { key: true });
      const floor = await load(browser, floorUrl, profile, expected, { floor: true });
      table[p].game.push(game.screen);
      table[p].ready.push(game.ready);
      table[p].key.push(game.duration);
      table[p].processing.push(game.processing);
      table[p].answer.push(game.longest);
      table[p].floor.push(floor.screen);
      table[p].gamePaint.push(game.paint);
      table[p].floorPaint.push(floor.paint);
      process.stderr.write(`run ${i + 1}/${runs}, ${profile.name}: game ${game.screen.toFixed(0)} ms, ` +
        `ready ${game.ready.toFixed(0)} ms, key ${game.duration} ms, floor ${floor.screen.toFixed(0)} ms; ` +
        `first contentful paint: game ${game.paint.toFixed(0)} ms, floor ${floor.paint.toFixed(0)} ms\n`);
    }
  }
} finally {
  await browser.close();
  gameServer.close();
  floorServer?.close();
}

const ms = (v) => `${Math.round(v).toLocaleString('en')} ms`;
const spread = (values) => `${Math.round(Math.min(...values))}–${Math.round(Math.max(...values))}`;
console.log(`The game's first screen (drawn in the screen font) against the floor page, ${runs} loads each, median:`);
console.log('| profile | game\'s first screen (spread) | floor page (spread) | ratio | ready for a key | first key | its answer\'s longest frame |');
console.log('|---|---:|---:|---:|---:|---:|---:|');
for (const [p, profile] of PROFILES.entries()) {
  const t = table[p];
  const game = median(t.game), floor = median(t.floor);
  console.log(`| ${profile.name} | ${ms(game)} (${spread(t.game)}) | ${ms(floor)} (${spread(t.floor)}) | ` +
              `${(game / floor).toFixed(2)} | ${ms(median(t.ready))} | ${ms(median(t.key))} (handler ${ms(median(t.processing))}) | ` +
              `${ms(median(t.answer))} |`);
}
console.log('The first contentful paint (as presented, so with the frame\'s own work), median:');
console.log('| profile | game (spread) | floor page (spread) | ratio |');
console.log('|---|---:|---:|---:|');
for (const [p, profile] of PROFILES.entries()) {
  const t = table[p];
  const game = median(t.gamePaint), floor = median(t.floorPaint);
  console.log(`| ${profile.name} | ${ms(game)} (${spread(t.gamePaint)}) | ${ms(floor)} (${spread(t.floorPaint)}) | ${(game / floor).toFixed(2)} |`);
}
console.log('First key: the keydown\'s Event Timing duration (from the key to the next paint, in steps of 8 ms), ' +
            'and the part spent in its handlers. Its answer: the longest frame (long animation frames, over 50 ms; ' +
            '0 for none) from the key until the game waits again, which draws the first chart.');
