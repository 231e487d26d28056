// SPDX-License-Identifier: MIT
// How the page reaches a player, in headless Chromium: polity.html from disk with no
// network; the served folder when its WebAssembly cannot be had; its first paint on a
// phone; offline after a first visit; and a new build replacing the old one whole.
// Usage: node delivery_test.mjs [--site DIR] [--compiled DIR] [--icons DIR] [--golden FILE]
// (defaults: the folders `make web` builds, the mixed-keys game's golden file)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { appendFileSync, cpSync, existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, extname, join, resolve } from 'node:path';
import { after, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { COMPRESSIBLE, serve } from './serve.mjs';
import { parseGolden } from './test/golden.mjs';
import { assertNoErrors, assertScreen, consoleErrors, replayGolden, waitForEnd, waitForRead } from './test/play.mjs';
import { snapshot } from './test/snapshot.mjs';
import { DEFAULTS, browserSuite } from './test/suite.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const suite = browserSuite('delivery test',
  { compiled: DEFAULTS.compiled, icons: DEFAULTS.icons, golden: join(DEFAULTS.golden, 'hong_kong_1989_mixed.txt') });
const { opts } = suite;

const golden = parseGolden(readFileSync(opts.golden, 'utf8'));
const firstScreen = golden[0].rows;
const scratch = mkdtempSync(join(tmpdir(), 'polity-delivery-'));
after(() => rmSync(scratch, { recursive: true, force: true }));

// The one-file edition, opened from disk in a context with no network at all.
async function oneFile() {
  const context = await suite.browser.newContext({ offline: true });
  const page = await context.newPage();
  const errors = consoleErrors(page);
  page.on('request', (r) => { if (!/^(file|data):/.test(r.url())) errors.push(`fetched ${r.url()}`); });
  await page.goto(pathToFileURL(resolve(opts.site, 'polity.html')).href);
  await replayGolden(page, golden, { where: 'polity.html' });
  assertNoErrors(errors, 'polity.html');
  console.log(`# polity.html from file://: played, ${readFileSync(join(opts.site, 'polity.html')).length} bytes`);
  await context.close();
}

// The served page when its WebAssembly (or its script) cannot be had: one sentence in
// Chinese and English saying what to do, and nothing of the engine's own messages.
const wasmBytes = readFileSync(join(opts.site, 'polity.wasm'));
const failureCases = [
  { name: 'polity.wasm missing', file: 'polity.wasm', route: (r) => r.fulfill({ status: 404, body: 'not found' }),
    says: ['polity.wasm 不見了', 'polity.wasm is missing'] },
  { name: 'polity.js missing', file: 'polity.js', route: (r) => r.fulfill({ status: 404, body: 'not found' }),
    says: ['polity.js 不見了', 'polity.js is missing'] },
  { name: 'download cut off', file: 'polity.wasm', route: (r) => r.abort('connectionreset'),
    says: ['未能下載', 'could not be downloaded'] },
  // The browser reports itself offline while the page's own file came from its cache.
  { name: 'offline', file: 'polity.wasm', route: (r) => r.abort('internetdisconnected'), offline: true,
    says: ['沒有網絡連線', 'no network connection'] },
  { name: 'an HTML page instead of the WebAssembly', file: 'polity.wasm',
    route: (r) => r.fulfill({ status: 200, contentType: 'text/html', body: '<!DOCTYPE html><p>Welcome</p>' }),
    says: ['不是遊戲程式', 'something other than the game'] },
  // A valid module that is not this build's: no imports, no exports.
  { name: 'a polity.wasm of another build', file: 'polity.wasm',
    route: (r) => r.fulfill({ status: 200, contentType: 'application/wasm', body: Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]) }),
    says: ['兩個不同版本', 'two different builds'] },
  { name: 'the WebAssembly as text/plain', file: 'polity.wasm',
    route: (r) => r.fulfill({ status: 200, contentType: 'text/plain', body: wasmBytes }), plays: true },
];
const ENGINE_WORDS = /Error|Abort|wasm streaming|undefined|\[object|failed to/;

async function loadFailure(c) {
  const context = await suite.browser.newContext({ serviceWorkers: 'block' });
  await context.route(`**/${c.file}`, c.route);
  if (c.offline) await context.addInitScript(() => Object.defineProperty(Navigator.prototype, 'onLine', { get: () => false }));
  const page = await context.newPage();
  await page.goto(suite.url);
  if (c.plays) {
    await waitForRead(page, 0);
    const shot = await snapshot(page);
    assert.ok(shot.rows.join('\n') === firstScreen.join('\n'), `${c.name}: the first screen is not shown`);
  } else {
    await waitForEnd(page);
    const note = await page.locator('#end-note').textContent();
    for (const phrase of c.says) assert.ok(note.includes(phrase), `${c.name}: the page says "${note}", not "${phrase}"`);
    assert.ok(!ENGINE_WORDS.test(note), `${c.name}: an engine message reaches the page: "${note}"`);
  }
  await context.close();
}

// A WebAssembly download that never answers: a moment after the start a quiet sign says
// the game is loading, beside the grid and moving nothing; after a while with no progress
// the page says the game could not be loaded and how to retry, and the retry plays.
async function stalledLoad() {
  const where = 'a stalled download';
  const context = await suite.browser.newContext({ serviceWorkers: 'block' });
  let stall = true;
  await context.route('**/polity.wasm', (route) => (stall ? undefined : route.continue()));
  const page = await context.newPage();
  await page.goto(suite.url);
  // The grid as painted: the page fits it in its first frame, which may follow the load event.
  await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0);
  const box = (selector) => page.evaluate((s) => {
    const r = document.querySelector(s).getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
  }, selector);
  const gridBefore = await box('#screen');
  assert.ok(!await page.locator('#not-ready').isVisible(), `${where}: the sign shows at once`);
  await page.locator('#not-ready').waitFor({ state: 'visible', timeout: 5000 });
  const sign = await box('#not-ready');
  const grid = await box('#screen');
  assert.deepEqual(grid, gridBefore, `${where}: the grid moved when the sign came`);
  const overlaps = sign.left < grid.right && grid.left < sign.right && sign.top < grid.bottom && grid.top < sign.bottom;
  assert.ok(!overlaps, `${where}: the sign ${JSON.stringify(sign)} lies over the grid ${JSON.stringify(grid)}`);
  assert.ok((await page.locator('#not-ready').textContent()).includes('載入中'), `${where}: the sign does not say 載入中`);
  await page.waitForFunction(() => window.polityPage && !window.polityPage.running, null, { timeout: 40000 });
  const note = await page.locator('#end-note').textContent();
  assert.ok(note.includes('could not be loaded') && note.includes('Start again') && !ENGINE_WORDS.test(note),
    `${where}: the page says "${note}"`);
  assert.ok(await page.locator('#again').isVisible() && !await page.locator('#not-ready').isVisible(),
    `${where}: no way to retry, or the sign still shows`);
  stall = false;
  await page.waitForFunction(() => window.polityPage.againReady);
  await page.click('#again');
  await waitForRead(page, 0);
  assertScreen(`${where}, retried`, firstScreen, (await snapshot(page)).rows);
  await context.close();
}

// The game's script never answered (the WebAssembly comes): the stall is said, and 再玩
// asks for the script by a request of its own, not the one that hung, and plays.
async function stalledScript() {
  const where = 'a stalled script';
  const context = await suite.browser.newContext({ serviceWorkers: 'block' });
  const asked = [];
  await context.route(/\/polity\.js(\?.*)?$/, (route) => {
    asked.push(new URL(route.request().url()).search);
    return asked.length === 1 ? undefined : route.continue();
  });
  const page = await context.newPage();
  await page.goto(suite.url, { waitUntil: 'commit' });
  await page.waitForFunction(() => window.polityPage && !window.polityPage.running, null, { timeout: 40000 });
  const note = await page.locator('#end-note').textContent();
  assert.ok(note.includes('could not be loaded'), `${where}: the page says "${note}"`);
  await page.waitForFunction(() => window.polityPage.againReady);
  await page.click('#again');
  await waitForRead(page, 0);
  assert.ok(asked.length === 2 && asked[1] !== asked[0], `${where}: the script asked for as ${JSON.stringify(asked)}`);
  assertScreen(`${where}, retried`, firstScreen, (await snapshot(page)).rows);
  await context.close();
}

// A download that is slow but keeps going (the script after 9 s, the WebAssembly after 18 s):
// each step restarts the stall clock, so the game is not given up at 15 s.
async function slowLoad() {
  const where = 'a slow download that keeps going';
  const context = await suite.browser.newContext({ serviceWorkers: 'block' });
  const after = (ms) => async (route) => { await new Promise((resolve) => setTimeout(resolve, ms)); await route.continue().catch(() => {}); };
  await context.route('**/polity.js', after(9000));
  await context.route('**/polity.wasm', after(18000));
  const page = await context.newPage();
  await page.goto(suite.url, { waitUntil: 'commit' });
  await page.waitForFunction(() => window.polityPage && (window.polityPage.waitingForKey || !window.polityPage.running),
    null, { timeout: 40000 });
  const note = await page.locator('#end-note').textContent();
  assert.ok(await page.evaluate(() => window.polityPage.running), `${where}: given up: "${note}"`);
  await context.close();
}

// A font download that never answers: the game, once loaded, goes on in the local fonts
// (no load failure, whatever the stall clock); started again, it asks for the font afresh
// and draws in it.
async function hungFont() {
  const where = 'a font that never comes';
  const context = await suite.browser.newContext({ serviceWorkers: 'block' });
  let answer = false;
  let asked = 0;
  await context.route(`**/${REST_FONT}`, (route) => {
    asked++;
    return answer ? route.continue() : undefined;
  });
  const page = await context.newPage();
  const errors = consoleErrors(page);
  await page.goto(suite.url, { waitUntil: 'commit' });
  await page.waitForFunction(() => window.polityPage?.waitingForKey || window.polityPage?.running === false, null, { timeout: 20000 });
  assert.equal(await page.locator('#end-note').textContent(), '', `${where}: the game ended`);
  assertScreen(`${where}, in the local fonts`, firstScreen, (await snapshot(page)).rows);
  // Past the stall clock's 15 s from the start, the game still runs.
  await page.waitForTimeout(Math.max(0, 16000 - await page.evaluate(() => performance.now())));
  assert.ok(await page.evaluate(() => window.polityPage.running), `${where}: given up: "${await page.locator('#end-note').textContent()}"`);
  const askedBefore = asked;
  assert.equal(askedBefore, 1, `${where}: the font asked for ${askedBefore} times before the game ran`);
  answer = true;
  await page.keyboard.press('Control+c');
  await waitForEnd(page);
  await page.waitForFunction(() => window.polityPage.againReady);
  await page.click('#again');
  await waitForRead(page, 0);
  assert.ok(asked > askedBefore, `${where}: the font was not asked for again`);
  assert.ok(await page.evaluate(() => [...document.fonts].some((f) => f.family.includes('Polity Screen') &&
    f.status === 'loaded' && f.unicodeRange === 'U+0-10FFFF')), `${where}: the font asked for again is not in use`);
  assert.ok(await page.evaluate(rowsInFace), `${where}: the first screen is not drawn in the whole font`);
  assertNoErrors(errors.filter((e) => !e.includes(REST_FONT)), where);
  await context.close();
}

// Started again after a load failure, where nothing was drawn into the page: keys typed
// while the game loads are not taken before it draws its first screen.
async function restartAfterFailure() {
  const where = 'a restart after a load failure';
  const context = await suite.browser.newContext({ serviceWorkers: 'block' });
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  let requests = 0;
  await context.route('**/polity.wasm', async (route) => {
    if (++requests === 1) return route.fulfill({ status: 404, body: 'not found' });
    await held;
    return route.continue();
  });
  const page = await context.newPage();
  await page.goto(suite.url);
  await waitForEnd(page);
  await page.waitForFunction(() => window.polityPage.againReady);
  await page.click('#again');
  await page.waitForFunction(() => window.polityPage.running);
  for (const key of ['Enter', '0', 'Enter']) await page.keyboard.press(key);
  release();
  await waitForRead(page, 0);
  assertScreen(`${where}: the first screen`, firstScreen, (await snapshot(page)).rows);
  assert.ok(!await page.locator('#loading').isVisible(), `${where}: the loading sign still lies over the grid`);
  await context.close();
}

// polity.html put on a web site beside the folder: its own policy, not the folder's, applies.
async function oneFileServed() {
  const context = await suite.browser.newContext({ serviceWorkers: 'block' });
  const page = await context.newPage();
  const errors = consoleErrors(page);
  await page.goto(`${suite.url}polity.html`);
  await waitForRead(page, 0);
  const shot = await snapshot(page);
  assert.ok(shot.rows.join('\n') === firstScreen.join('\n'), 'polity.html served: the first screen is not shown');
  assertNoErrors(errors, 'polity.html served');
  console.log('# polity.html served over HTTP: plays');
  await context.close();
}

// The served page on a phone: its first paint is the fitted page, with the keypad (nothing
// moves after it, up to the game's first screen), and waits for no file but the page; the
// game's script, WebAssembly and font are fetched after it.
// The first paint on a phone, with the game's files and the rest of the font held back:
// it waits for none of them, shows the game's first screen in the screen font, and has
// asked for all of them already. With the game come but not the rest of the font, the
// program waits for it, keeping a key typed meanwhile; once it comes the game goes on to
// its second screen, drawn in the whole font, and nothing has moved.
const GAME_FILES = ['polity.js', 'polity.wasm'];
const REST_FONT = 'screen-font-rest.woff2';
// Whether every glyph of the rows is drawn in a loaded face of the screen font: for a
// character, the browser tries first the face defined last whose range holds it.
function rowsInFace() {
  const inRange = (range, c) => range.split(',').some((part) => {
    const [a, b = a] = part.trim().slice(2).split('-').map((h) => parseInt(h, 16));
    return c >= a && c <= b;
  });
  const faces = [...document.fonts].filter((f) => f.family.includes('Polity Screen')).reverse();
  const text = [...document.querySelectorAll('#screen > .row')].map((r) => r.textContent).join('');
  return [...new Set(text.replace(/\s/g, ''))].every((ch) =>
    faces.find((f) => inRange(f.unicodeRange, ch.codePointAt(0)))?.status === 'loaded');
}
const rowBoxes = () => [...document.querySelectorAll('#screen > .row')]
  .map((r) => { const b = r.getBoundingClientRect(); return [b.left, b.top, b.width, b.height]; });
async function firstPaint() {
  const context = await suite.browser.newContext({ viewport: { width: 412, height: 823 }, deviceScaleFactor: 1.75,
    isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const errors = consoleErrors(page);
  const hold = () => { let release; const held = new Promise((resolve) => { release = resolve; }); return { held, release }; };
  const game = hold(), font = hold();
  for (const name of GAME_FILES) await page.route(`**/${name}`, async (route) => { await game.held; await route.continue(); });
  await page.route(`**/${REST_FONT}`, async (route) => { await font.held; await route.continue(); });
  await page.addInitScript(() => {
    window.__shifts = [];
    new PerformanceObserver((list) => window.__shifts.push(...list.getEntries())).observe({ type: 'layout-shift', buffered: true });
  });
  // Not waiting for the load event, which waits for the held files.
  await page.goto(suite.url, { waitUntil: 'commit' });
  await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0, null, { timeout: 10000 });
  assert.ok(await page.evaluate(rowsInFace), 'first paint: the first screen is not in the screen font');
  assert.ok(await page.evaluate(() => [...document.querySelectorAll('#screen > .row')].every((row) => row.checkVisibility())),
    'first paint: the rows are there but not drawn');
  assertScreen('first paint', firstScreen, (await snapshot(page)).rows);
  assert.ok(!(await page.locator('#loading').isVisible()), 'first paint: a loading sign over the first screen');
  const boxes = await page.evaluate(rowBoxes);

  game.release();
  await page.waitForTimeout(500);
  // What moves after a key is the game's answer to it, not a shift of the page.
  const keyAt = await page.evaluate(() => performance.now());
  await page.keyboard.press('Enter');
  const waiting = await page.evaluate(() => ({ taken: window.polityPage.keysTaken, waiting: window.polityPage.waitingForKey }));
  assert.deepEqual(waiting, { taken: 0, waiting: false }, 'first paint: the program started before the rest of the font');
  font.release();
  await waitForRead(page, 1);
  await page.waitForTimeout(200);
  const late = await page.evaluate(({ names, keyAt }) => {
    const paint = performance.getEntriesByName('first-contentful-paint')[0].startTime;
    const shifts = window.__shifts.filter((e) => e.startTime < keyAt && !e.hadRecentInput);
    return {
      shift: shifts.reduce((sum, e) => sum + e.value, 0),
      moved: [...new Set(shifts.flatMap((e) => e.sources.map((s) => s.node?.id || s.node?.nodeName)))],
      started: performance.getEntriesByType('resource').filter((r) => r.startTime < paint)
        .map((r) => new URL(r.name).pathname.slice(1)).filter((name) => names.includes(name)),
    };
  }, { names: [...GAME_FILES, REST_FONT], keyAt });
  assert.ok(late.shift === 0, `first paint: the page moves after it (layout shift ${late.shift.toFixed(3)}: ${late.moved.join(', ')})`);
  assert.deepEqual(await page.evaluate(rowBoxes), boxes, 'first paint: the rows have moved');
  assert.deepEqual(late.started.sort(), [...GAME_FILES, REST_FONT].sort(), 'first paint: not all the game\'s files asked for before it');
  assertScreen('the second screen', golden[1].rows, (await snapshot(page)).rows);
  assert.ok(await page.evaluate(rowsInFace), 'the second screen is not in the screen font');
  assertNoErrors(errors, 'first paint');
  console.log(`# first paint: the first screen, in its face, waiting for no file; asked for before it: ${late.started.join(', ')}`);
  await context.close();
}

// The first paint waits for the page's first layout alone, so on a slow connection the
// first screen is up while the page's own script still downloads: that layout is the
// page's (the keypad, the English as kept, the grid fitted), and nothing moves when the
// page's modules come. Keys typed meanwhile, before the modules are there to take them,
// reach the game in order once it starts.
async function keysBeforeModules(english, width) {
  const where = `before the page's modules${english ? ', the English shown' : ''}, ${width} px wide`;
  const context = await suite.browser.newContext({ viewport: { width, height: 823 }, deviceScaleFactor: 1.75,
    isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const errors = consoleErrors(page);
  await page.addInitScript((shown) => {
    if (shown) localStorage.setItem('polity.english', 'shown');
    window.__typed = [];
    window.addEventListener('keydown', (event) => {
      if (event.isTrusted) window.__typed.push({ key: event.key, modulesUp: window.polityPage !== undefined });
    }, true);
    window.__shifts = [];
    new PerformanceObserver((list) => window.__shifts.push(...list.getEntries())).observe({ type: 'layout-shift', buffered: true });
  }, english);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: 40e3 / 8, uploadThroughput: 40e3 / 8 });
  await page.goto(suite.url, { waitUntil: 'commit' });
  await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0, null, { timeout: 60000, polling: 10 });
  const painted = await page.evaluate((f) => ({ boxes: eval(f)(), keypad: !document.getElementById('keypad').hidden,
    parts: [...document.documentElement.children].map((e) => e.localName),
    copies: document.querySelectorAll('#font-warm, #header, #keypad, #controls').length,
    english: !document.getElementById('companion').hidden, focused: document.activeElement?.id,
    dx: document.documentElement.style.getPropertyValue('--dx') }), `(${rowBoxes})`);
  // Ctrl+B is the browser's, not the game's: typed early, it is still not the game's b.
  for (const key of ['a', 'b', 'Control+b', 'c', 'Enter']) await page.keyboard.press(key);
  const typed = await page.evaluate(() => window.__typed);
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  assert.ok(typed.filter((t) => t.key !== 'Control').length === 5 && typed.every((t) => !t.modulesUp), `${where}: typed ${JSON.stringify(typed)}`);
  assert.deepEqual({ keypad: painted.keypad, english: painted.english, focused: painted.focused, parts: painted.parts, copies: painted.copies },
    { keypad: true, english, focused: 'screen', parts: ['head', 'body'], copies: 3 }, `${where}: at the first paint`);
  await waitForRead(page, 4);
  assertScreen(`keys typed ${where}`, golden[1].rows, (await snapshot(page)).rows);
  assert.deepEqual(await page.evaluate(rowBoxes), painted.boxes, `${where}: the rows have moved since the first paint`);
  const shift = await page.evaluate(() => window.__shifts.filter((e) => !e.hadRecentInput).reduce((sum, e) => sum + e.value, 0));
  assert.ok(shift === 0, `${where}: the page moves after its first paint (layout shift ${shift.toFixed(3)})`);
  // The page's fit goes on from the first layout's: wider and back, the grid is where it was.
  await page.setViewportSize({ width: width + 7, height: 823 });
  await page.waitForFunction((left) => document.querySelector('#screen > .row').getBoundingClientRect().left !== left, painted.boxes[0][0]);
  await page.setViewportSize({ width, height: 823 });
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  // Within layout's rounding (a device pixel here is 0.57 px).
  const back = await page.evaluate(rowBoxes);
  assert.ok(back.every((box, r) => box.every((v, i) => Math.abs(v - painted.boxes[r][i]) < 1e-3)),
    `${where}: the rows, wider and back, are not where they were: ${JSON.stringify(back[0])}, at first ${JSON.stringify(painted.boxes[0])}`);
  assertNoErrors(errors, where);
  console.log(`# ${where}: the first paint laid out as the page (corner shifted ${painted.dx}), keys typed then taken in order`);
  await context.close();
}

// The served page's first paint waits for nothing after the grid but its own parts and
// its first layout: the one script after the grid before the mark the paint waits for is
// that small layout, and before the grid only the head's few characters that send a
// chart's link to the study view or mark a practice start (one script), the copy of the
// text around the grid laid out ahead, and those that ask for the first screen's face;
// the page's modules come after the mark.
test('the served page\'s first paint waits for its first layout alone', () => {
  const html = readFileSync(join(opts.site, 'index.html'), 'utf8');
  const target = /<link rel="expect" href="#([\w-]+)" blocking="render">/.exec(html)?.[1];
  const gridEnd = html.indexOf('</main>');
  const targetAt = html.indexOf(`id="${target}"`);
  const scripts = [...html.matchAll(/<script( type="module")?>([^]*?)<\/script>/g)]
    .map((m) => ({ at: m.index, module: m[1] !== undefined, length: m[2].length, toCharts: m[2].includes('charts.html'),
      marksPractice: m[2].includes('practice-start'), warming: m[2].includes("'font-warm'") }));
  const head = html.indexOf('</head>');
  const inHead = scripts.filter((s) => s.at < head);
  const before = scripts.filter((s) => s.at > head && s.at < targetAt);
  const modules = scripts.filter((s) => s.module);
  // Beside those, the unseen copy of the text around the grid laid out ahead: that text
  // and no more, far short of the page's modules.
  const warming = inHead.filter((s) => s.warming);
  // It runs while the faces' inline glyphs arrive: after the page's rules, before the faces.
  const styles = [...html.matchAll(/<style>([^]*?)<\/style>/g)].map((m) => ({ at: m.index, faces: m[1].includes('@font-face') }));
  assert.ok(styles.length === 2 && !styles[0].faces && styles[1].faces && warming[0]?.at > styles[0].at &&
    warming[0]?.at < styles[1].at, `index.html: the styles ${JSON.stringify(styles)}, the copy laid out ahead at ${warming[0]?.at}`);
  assert.ok(warming.length === 1 && warming[0].length * 4 < modules[0].length && inHead.length === 3 &&
    inHead[0].toCharts && inHead[0].marksPractice && inHead.every((s) => s.warming || s.length < 200) &&
    !scripts.some((s) => s.at > head && s.at < gridEnd),
    `index.html: scripts before the grid ${JSON.stringify(scripts.filter((s) => s.at < gridEnd))}, the head ends at ${head}`);
  assert.ok(target && targetAt > gridEnd && gridEnd > 0 && !html.slice(targetAt).startsWith(`id="${target}" `),
    `index.html: the paint waits for #${target} at ${targetAt}, the grid ends at ${gridEnd}`);
  assert.ok(modules.length === 1 && modules[0].at > targetAt, `index.html: the page's modules ${JSON.stringify(modules)}, the mark at ${targetAt}`);
  assert.ok(before.length === 1 && !before[0].module && before[0].at > gridEnd && before[0].length * 4 < modules[0].length,
    `index.html: scripts before the mark ${JSON.stringify(before)}, the modules ${modules[0].length} characters`);
  assert.ok(!/<link rel="stylesheet"|blocking=/.test(html.slice(gridEnd, targetAt)), 'index.html: something else holds the first paint after the grid');
});

// The first screen's face, inline in the page, is asked for from the head, before the grid
// has come (else only at the first style, once the page is in, and its decoding holds the
// paint); the rest of the font, whose face holds every character, is not asked for then.
async function faceFromHead() {
  const context = await suite.browser.newContext();
  const page = await context.newPage();
  const errors = consoleErrors(page);
  await page.addInitScript(() => {
    window.__faceLoads = [];
    const load = FontFace.prototype.load;
    FontFace.prototype.load = function loadSeen() {
      window.__faceLoads.push({ family: this.family, range: this.unicodeRange, gridIn: document.getElementById('screen') !== null });
      return load.call(this);
    };
  });
  await page.goto(suite.url);
  await waitForRead(page, 0);
  const loads = await page.evaluate(() => window.__faceLoads);
  const early = loads.filter((l) => !l.gridIn);
  assert.ok(early.length === 1 && early[0].family.includes('Polity Screen') && early[0].range !== 'U+0-10FFFF',
    `face from head: the faces asked for before the grid ${JSON.stringify(loads)}`);
  assert.ok(await page.evaluate(rowsInFace), 'face from head: the first screen is not in the screen font');
  assertNoErrors(errors, 'face from head');
  await context.close();
}

// The rows of the first screen that the build draws into both pages, as the files hold
// them (no script run), against the rows the game then draws: the same markup row by row,
// the cursor mark in the same cell.
async function firstScreenInPages() {
  const grid = () => {
    const cursor = document.getElementById('cursor');
    const style = cursor && getComputedStyle(cursor);
    return {
      rows: [...document.querySelectorAll('#screen > .row')].map((r) => r.outerHTML),
      cursor: cursor && { hidden: cursor.hidden, row: style.getPropertyValue('--row').trim(), column: style.getPropertyValue('--col').trim() },
    };
  };
  for (const [name, url] of [['index.html', suite.url], ['polity.html', pathToFileURL(resolve(opts.site, 'polity.html')).href]]) {
    const still = await suite.browser.newContext({ javaScriptEnabled: false });
    const stillPage = await still.newPage();
    await stillPage.goto(url);
    const drawn = await stillPage.evaluate(grid);
    await still.close();
    const context = await suite.browser.newContext();
    const page = await context.newPage();
    const errors = consoleErrors(page);
    await page.goto(url);
    await waitForRead(page, 0);
    const played = await page.evaluate(grid);
    assertNoErrors(errors, name);
    await context.close();
    assert.equal(drawn.rows.length, 25, `${name}: ${drawn.rows.length} rows drawn in`);
    drawn.rows.forEach((row, r) => assert.equal(row, played.rows[r], `${name}: row ${r + 1} drawn in differs from the game's`));
    assert.deepEqual(drawn.cursor, played.cursor, `${name}: the cursor mark drawn in differs from the game's`);
  }
  console.log('# first screen: drawn into index.html and polity.html exactly as the game draws it');
}

// The served folder opened from disk, where no browser fetches files: it points to polity.html.
async function folderFromDisk() {
  const context = await suite.browser.newContext();
  const page = await context.newPage();
  await page.goto(pathToFileURL(resolve(opts.site, 'index.html')).href);
  await waitForEnd(page);
  const note = await page.locator('#end-note').textContent();
  assert.ok(note.includes('polity.html') && !ENGINE_WORDS.test(note), `index.html from file://: the page says "${note}"`);
  console.log('# index.html from file://: points to polity.html');
  await context.close();
}

// A server of a copy of the folder that can be stopped, as a network can go away.
async function serveCopy(name) {
  const dir = join(scratch, name);
  cpSync(opts.site, dir, { recursive: true });
  const server = await serve(dir);
  const stop = () => new Promise((done) => { server.closeAllConnections(); server.close(done); });
  return { dir, url: `http://127.0.0.1:${server.address().port}/`, stop };
}

// The caches once the worker is active; none when it never becomes active (its install failed).
const workerReady = (page) => page.evaluate(async () => {
  const ready = await Promise.race([navigator.serviceWorker.ready, new Promise((r) => setTimeout(r, 20000))]);
  return ready ? (await caches.keys()).filter((k) => k.startsWith('polity-')) : [];
});
async function cacheIs(page, name) {
  let keys = [];
  for (let tries = 0; tries < 200; tries++) {
    keys = await page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('polity-')));
    if (keys.length === 1 && keys[0] === name) return true;
    await page.waitForTimeout(50);
  }
  assert.fail(`rebuild: caches ${keys}, expected ${name} alone`);
}

// First visit online; then, with the server gone and the context offline, a reload plays.
async function offline() {
  const site = await serveCopy('offline');
  const context = await suite.browser.newContext();
  // The WebAssembly is compiled as it downloads, not after.
  await context.addInitScript(() => {
    const compileStreaming = WebAssembly.compileStreaming;
    window.__streamed = 0;
    WebAssembly.compileStreaming = (...args) => { window.__streamed++; return compileStreaming(...args); };
  });
  const page = await context.newPage();
  const errors = consoleErrors(page);
  await page.goto(site.url);
  await waitForRead(page, 0);
  assert.ok(await page.evaluate(() => window.__streamed) === 1, 'offline: the WebAssembly was not compiled streaming');
  const caches = await workerReady(page);
  assert.ok(caches.length === 1, `offline: caches after the first visit: ${caches}`);
  // What Chromium requires before it offers to install the page as an application.
  const cdp = await context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  // A test browser's profile is always a private one; that says nothing of the page.
  const errorsOfPage = installabilityErrors.filter((e) => e.errorId !== 'in-incognito');
  assert.ok(errorsOfPage.length === 0, `offline: not installable: ${JSON.stringify(errorsOfPage)}`);
  const manifest = await cdp.send('Page.getAppManifest');
  assert.ok(manifest.errors.length === 0, `offline: manifest errors: ${JSON.stringify(manifest.errors)}`);
  await site.stop();
  await context.setOffline(true);
  await page.reload();
  await replayGolden(page, golden, { where: 'offline reload' });
  assert.ok(await page.evaluate(() => window.__streamed) === 1, 'offline: the cached WebAssembly was not compiled streaming');
  assertNoErrors(errors, 'offline');
  await context.close();
}

const MARK = 'polity-build-changed';
// What the open page is made of: whether its document and its style carry the new build's mark.
const pageBuild = (page) => page.evaluate((mark) => ({
  html: document.querySelector(`meta[name="${mark}"]`) !== null,
  css: [...document.styleSheets].some((s) => [...s.cssRules].some((r) => r.cssText.includes(mark))),
}), MARK);

// Builds the page again with two files changed (index.html and style.css carry MARK) into
// OUT; returns the name of the new build's cache.
function makeChangedBuild(out) {
  const compiled = join(scratch, 'compiled');
  rmSync(compiled, { recursive: true, force: true });
  cpSync(opts.compiled, compiled, { recursive: true });
  writeFileSync(join(compiled, 'index.html'),
    readFileSync(join(compiled, 'index.html'), 'utf8').replace('<title>', `<meta name="${MARK}" content="1">\n<title>`));
  appendFileSync(join(compiled, 'style.css'), `\n.${MARK} { color: red; }\n`);
  const made = execFileSync(process.execPath, [join(here, 'make_site.mjs'), '--from', compiled, '--icons', opts.icons,
    '--out', out], { encoding: 'utf8' });
  return `polity-${/build (\w+)/.exec(made)[1]}`;
}

// A host half updated: the new build's worker, the old build's files. The new worker
// finds files that are not its build's and never takes over; the page stays the old build.
async function halfUpdated() {
  const site = await serveCopy('half');
  const context = await suite.browser.newContext();
  const page = await context.newPage();
  await page.goto(site.url);
  await waitForRead(page, 0);
  const [oldCache] = await workerReady(page);
  const newBuild = join(scratch, 'half-new');
  makeChangedBuild(newBuild);
  cpSync(join(newBuild, 'sw.js'), join(site.dir, 'sw.js'));
  for (let i = 0; i < 2; i++) {
    await page.reload();
    await waitForRead(page, 0);
    // Until the new worker's install has ended, one way or the other.
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update().catch(() => {});
      const worker = registration.installing;
      if (worker) await new Promise((done) => worker.addEventListener('statechange', () => { if (worker.state !== 'installing') done(); }));
    });
  }
  const caches = await page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('polity-')));
  const build = await pageBuild(page);
  assert.ok(caches.length === 1 && caches[0] === oldCache && !build.html && !build.css,
    `half-updated host: caches ${caches} (expected ${oldCache}), page ${JSON.stringify(build)}`);
  console.log('# half-updated host: the old build stays, whole');
  await site.stop();
  await context.close();
}

// A rebuild with two changed files: the page opened just after it is still wholly the old
// build; once the new worker has taken over, the next one is wholly the new build.
async function rebuild() {
  const site = await serveCopy('rebuild');
  const context = await suite.browser.newContext();
  const page = await context.newPage();
  const errors = consoleErrors(page);
  await page.goto(site.url);
  await waitForRead(page, 0);
  const [oldCache] = await workerReady(page);

  const newCache = makeChangedBuild(site.dir);
  assert.ok(newCache !== oldCache, `rebuild: the new build has the old cache's name ${oldCache}`);

  await page.reload();
  await waitForRead(page, 0);
  const during = await pageBuild(page);
  assert.ok(!during.html && !during.css, `rebuild: the page opened as the new worker arrived mixes builds: ${JSON.stringify(during)}`);
  await cacheIs(page, newCache);

  await page.reload();
  await waitForRead(page, 0);
  const after = await pageBuild(page);
  assert.ok(after.html && after.css, `rebuild: the next page is not wholly the new build: ${JSON.stringify(after)}`);
  // Every file the worker serves now is the new build's, byte for byte (the compressed
  // copies are the server's, not the page's).
  const names = readdirSync(site.dir).filter((n) => n !== 'sw.js' && !/\.(br|gz)$/.test(n));
  const served = await page.evaluate(async (list) => {
    const out = {};
    for (const n of list) {
      const body = await (await fetch(n)).arrayBuffer();
      out[n] = [...new Uint8Array(await crypto.subtle.digest('SHA-256', body))].map((b) => b.toString(16).padStart(2, '0')).join('');
    }
    return out;
  }, names);
  await site.stop();
  for (const n of names) {
    const onDisk = createHash('sha256').update(readFileSync(join(site.dir, n))).digest('hex');
    assert.ok(served[n] === onDisk, `rebuild: ${n} served from the cache is not the new build's`);
  }
  assertNoErrors(errors, 'rebuild');
  console.log(`# rebuild: old build whole until the new worker took over, then the new build whole (${names.length} files)`);
  await context.close();
}

// The served page's head and grid, everything its first screen needs, come before the
// game's script and the rest of the font are asked for, which would share the connection
// with them; only the WebAssembly, the longest on the way to the first key, is asked for sooner.
test('the served page asks for the game\'s script and font only after its first screen', () => {
  const html = readFileSync(join(opts.site, 'index.html'), 'utf8');
  const gridEnd = html.indexOf('</main>');
  const asked = [...html.matchAll(/<link rel="preload" href="([^"]+)"/g)];
  assert.ok(gridEnd > html.indexOf('<div id="screen"') && asked.some((m) => m[1] === 'polity.js'),
    `index.html: grid ends at ${gridEnd}, preloads ${asked.map((m) => m[1])}`);
  for (const m of asked) {
    if (m[1] !== 'polity.wasm') assert.ok(m.index > gridEnd, `index.html: ${m[1]} is asked for before the first screen has come`);
  }
});

// What the served folder publishes: the page (its script, style and first screen's glyphs
// inside), the game's script and WebAssembly, the rest of the font where the build has
// one, the application's files and the one-file edition, each compressible one with its
// Brotli and gzip copies; nothing the page already holds.
test('the served folder holds the page\'s files and no more', () => {
  // The whole font is the study view's; the game's page has it in two.
  const font = existsSync(join(opts.compiled, 'screen-font.woff2'))
    ? ['screen-font-OFL.txt', 'screen-font-rest.woff2', 'screen-font.woff2'] : [];
  const files = ['charts.html', 'icon-192.png', 'icon-512.png', 'icon.svg', 'index.html', 'manifest.webmanifest', 'polity.html',
    'polity.js', 'polity.wasm', ...font, 'sw.js'];
  const withCopies = files.flatMap((name) => (COMPRESSIBLE.has(extname(name)) ? [name, `${name}.br`, `${name}.gz`] : [name]));
  assert.deepEqual(readdirSync(opts.site).sort(), withCopies.sort());
});
test('polity.html from file://, with no network, plays', oneFile);
for (const c of failureCases) test(`served, ${c.name}: ${c.plays ? 'plays' : 'says so'}`, () => loadFailure(c));
test('the first paint is the game\'s first screen and waits for no file; nothing moves after it', firstPaint);
test('the first screen\'s face is asked for from the head, the rest of the font not', faceFromHead);
test('on a slow connection the first paint is the page\'s layout, and keys typed before its modules are taken in order', () => keysBeforeModules(false, 412));
// A width whose grid corner falls between device pixels, which the fit moves onto one.
test('the same with the English shown', () => keysBeforeModules(true, 415));
test('the first screen is drawn into both pages as the game draws it', firstScreenInPages);
test('polity.html served over HTTP plays', oneFileServed);
test('a stalled download is said, then retried', stalledLoad);
test('a stalled script is asked for afresh by 再玩', stalledScript);
test('a slow download that keeps going is not given up', slowLoad);
test('a font that never comes fails no game, and a new game asks for it afresh', hungFont);
test('keys typed while a restart loads wait for its first screen', restartAfterFailure);
test('index.html from file:// points to polity.html', folderFromDisk);
test('offline after a first visit: installable, plays', offline);
test('a rebuild replaces the old build whole', rebuild);
test('a half-updated host keeps the old build whole', halfUpdated);
