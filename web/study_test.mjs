// SPDX-License-Identifier: MIT
// The study view as a teacher and a pupil meet it, in headless Chromium: every screen's
// link shows that screen at once, by the page's markup and style alone, equal to the
// golden perfect game's (a level's answer chart and its question chart, its key in the
// order of asking), in charts.html, polity.html from disk and through index.html; the
// keys between screens and the browser's back and forward; 圖表 Charts during a game;
// axe in every state; offline through the service worker.
// Usage: node study_test.mjs [--site DIR] [--golden FILE]
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { axe } from './test/axe.mjs';
import { ROWS, parseGolden } from './test/golden.mjs';
import { DESKTOP, PHONE, opener, toFirstChart } from './test/open.mjs';
import { WAIT, assertNoErrors, consoleErrors, waitForRead } from './test/play.mjs';
import { snapshot } from './test/snapshot.mjs';
import { DEFAULTS, browserSuite } from './test/suite.mjs';

const suite = browserSuite('study test', { golden: join(DEFAULTS.golden, 'perfect_game.txt') });
const { opts } = suite;
const open = opener(suite);
const reads = parseGolden(readFileSync(opts.golden, 'utf8')).filter((b) => b.kind === 'read');
const polityFile = () => pathToFileURL(resolve(opts.site, 'polity.html')).href;

// Columns of a golden row's text, as the narrow form counts them: CJK two, the rest one.
const WIDE = /[\u1100-\u115f\u2e80-\u303e\u3041-\u33ff\u3400-\u4dbf\u4e00-\u9fff\uf900-\ufaff\ufe30-\ufe4f\uff00-\uff60\uffe0-\uffe6]/u;
// A read's screen without the "? " its read writes just before the cursor, which no chart has.
function withoutPrompt(read) {
  return read.rows.map((text, r) => {
    if (r + 1 !== read.row) return text;
    let at = 0;
    let columns = 0;
    const chars = [...text];
    while (columns < read.column - 3 && at < chars.length) columns += WIDE.test(chars[at++]) ? 2 : 1;
    assert.equal(chars.slice(at, at + 2).join(''), '? ', `golden read ${read.n}: no prompt before ${read.row},${read.column}`);
    chars.splice(at, 2, ' ', ' ');
    return chars.join('');
  });
}

// What each screen looks like in the perfect game, walked as the game's stages take its
// reads: a narrative or the table one; a level one a box, one on its score and one on its
// answer chart. `screens` is the view's own list: [{ key, kind, boxes }].
function goldenScreens(screens) {
  let next = 0;
  const golden = new Map();
  for (const { key, kind, boxes } of screens) {
    if (kind !== 'level') {
      golden.set(key, { shown: withoutPrompt(reads[next++]) });
      continue;
    }
    const questions = withoutPrompt(reads[next]);
    const typed = reads.slice(next, next + boxes).map((r) => r.keys.replace(/\r$/, ''));
    next += boxes + 1;  // the boxes, then the score
    golden.set(key, { questions, typed, shown: withoutPrompt(reads[next++]) });
  }
  assert.equal(next + 1, reads.length, 'the final report\'s read is the only one left');
  return golden;
}

const sectionSelector = (key) => `[id="chart=${key}"]`;
const answersGrid = (key) => `${sectionSelector(key)} .study-answers .study-grid`;
const questionsGrid = (key) => `${sectionSelector(key)} .study-questions .study-grid`;
const screenGrid = (key) => `${sectionSelector(key)} .study-grid`;

// The sections of the view in its order, with what is visible now.
const viewState = (page) => page.evaluate(() => {
  const visible = (e) => e !== null && e.checkVisibility();
  const sections = [...document.querySelectorAll('#study .study-screen')];
  return {
    screens: sections.map((s) => ({ key: s.id.slice('chart='.length), kind: s.dataset.kind,
      boxes: s.querySelectorAll('.study-key tbody tr').length })),
    shown: sections.filter(visible).map((s) => s.id.slice('chart='.length)),
    index: visible(document.getElementById('index')),
    questions: sections.filter(visible).map((s) => visible(s.querySelector('.study-questions'))),
    answers: sections.filter(visible).map((s) => visible(s.querySelector('.study-answers'))),
    hash: location.hash,
    title: document.title,
    game: visible(document.getElementById('screen')),
  };
});

// The grid at `selector` read back, laid out cell by cell as the game's, equal to `expected`.
async function assertGrid(page, selector, expected, where) {
  const shown = await snapshot(page, selector);
  assert.deepEqual(shown.problems, [], `${where}: the grid's layout`);
  for (let r = 0; r < ROWS; r++) assert.equal(shown.rows[r], expected[r], `${where}: row ${r + 1}`);
}

const keyTable = (page, key) => page.evaluate((section) =>
  [...document.querySelectorAll(`${section} .study-key tbody tr`)].map((tr) => [...tr.cells].map((c) => c.textContent)),
sectionSelector(key));

const painted = (page) => page.evaluate(() => document.fonts.ready.then(() => new Promise((r) =>
  requestAnimationFrame(() => requestAnimationFrame(r)))));

let screens = null;
let golden = null;
async function catalogue() {
  if (screens) return;
  const { page, done } = await open(DESKTOP, { path: 'charts.html' });
  ({ screens } = await viewState(page));
  golden = goldenScreens(screens);
  await done('the index');
}

// Each link loaded afresh with scripts off: what shows at the first paint is the markup's
// and the style's alone.
test('every screen\'s link shows it by the markup alone, equal to the golden game, its key in the order of asking', async () => {
  await catalogue();
  assert.ok(screens.filter((s) => s.kind === 'level').length >= 8, `levels in the view: ${screens.map((s) => s.key)}`);
  const context = await suite.browser.newContext({ ...DESKTOP, javaScriptEnabled: false });
  const page = await context.newPage();
  for (const { key, kind } of screens) {
    await page.goto('about:blank');
    await page.goto(`${suite.url}charts.html#chart=${key}`);
    const state = await viewState(page);
    assert.deepEqual(state.shown, [key], `charts.html#chart=${key}: the sections shown`);
    assert.equal(state.index, false, `charts.html#chart=${key}: the index shows too`);
    const expected = golden.get(key);
    if (kind !== 'level') {
      await assertGrid(page, screenGrid(key), expected.shown, `charts.html#chart=${key}`);
      continue;
    }
    assert.deepEqual([state.answers, state.questions], [[true], [false]], `charts.html#chart=${key}: answers by default`);
    await assertGrid(page, answersGrid(key), expected.shown, `charts.html#chart=${key}`);
    assert.equal(await page.locator(`${sectionSelector(key)} .study-practise`).getAttribute('href'), `index.html#practice=${key}`);
    const rows = await keyTable(page, key);
    assert.deepEqual(rows.map((r) => r[0]), expected.typed, `${key}: the key's numbers, in the order the game asks`);
    assert.ok(rows.every((r) => r[1].trim() && r[2].trim()), `${key}: a key row without its Chinese or English`);
    await page.goto('about:blank');
    await page.goto(`${suite.url}charts.html#chart=${key}&questions`);
    const asked = await viewState(page);
    assert.deepEqual([asked.shown, asked.answers, asked.questions], [[key], [false], [true]], `#chart=${key}&questions`);
    assert.equal(await page.locator(`${sectionSelector(key)} .study-key`).isVisible(), false, `${key}: the key shows with the questions`);
    await assertGrid(page, questionsGrid(key), expected.questions, `charts.html#chart=${key}&questions`);
  }
  await page.goto('about:blank');
  await page.goto(`${suite.url}charts.html`);
  const index = await viewState(page);
  assert.deepEqual([index.shown, index.index], [[], true], 'charts.html: the index alone');
  await context.close();
});

test('polity.html from disk opens each level\'s link over the game, equal to the golden game', async () => {
  await catalogue();
  const context = await suite.browser.newContext(DESKTOP);
  const page = await context.newPage();
  for (const { key } of screens.filter((s) => s.kind === 'level')) {
    await page.goto('about:blank');
    await page.goto(`${polityFile()}#chart=${key}`);
    const state = await viewState(page);
    assert.deepEqual([state.shown, state.game], [[key], false], `polity.html#chart=${key}: shown, and the game hidden`);
    await assertGrid(page, answersGrid(key), golden.get(key).shown, `polity.html#chart=${key}`);
  }
  await page.goto('about:blank');
  await page.goto(`${polityFile()}#chart=united-kingdom&questions`);
  await assertGrid(page, questionsGrid('united-kingdom'), golden.get('united-kingdom').questions, 'polity.html questions');
  await context.close();
});

// What the first frame shows (its animation frame callbacks run once the paint is no
// longer held): the section named, and not the game.
function firstFrame() {
  requestAnimationFrame(() => {
    const visible = (e) => e !== null && e.checkVisibility();
    window.__firstFrame = { game: visible(document.getElementById('screen')), debug: [document.readyState, document.querySelector(':target')?.id],
      shown: [...document.querySelectorAll('.study-screen')].filter(visible).map((e) => e.id),
      questions: [...document.querySelectorAll('.study-questions')].filter(visible).map((e) => e.id) };
  });
}
// On a slow connection, so that the page comes in parts and could be painted before the
// browser sets its :target (once it is all parsed).
test('a link\'s first frame is its screen, in charts.html and in polity.html, not the game', async () => {
  const context = await suite.browser.newContext(DESKTOP);
  await context.addInitScript(firstFrame);
  const page = await context.newPage();
  const errors = consoleErrors(page);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  // Each load from the network: one from the cache would come whole.
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 20, downloadThroughput: 200e3, uploadThroughput: 200e3 });
  for (const [url, questions] of [[`${suite.url}charts.html#chart=china`, []], [`${suite.url}charts.html#chart=china&questions`, ['chart=china&questions']],
    [`${suite.url}polity.html#chart=china`, []], [`${suite.url}polity.html#chart=china&questions`, ['chart=china&questions']],
    [`${polityFile()}#chart=china`, []], [`${polityFile()}#chart=china&questions`, ['chart=china&questions']]]) {
    await page.goto(url);
    await page.waitForFunction(() => window.__firstFrame);
    const { debug, ...got } = await page.evaluate(() => window.__firstFrame);
    assert.deepEqual(got, { game: false, shown: ['chart=china'], questions },
      `${url}: at the first frame the page is ${debug[0]}, its target ${debug[1]}`);
    await page.goto('about:blank');
  }
  assertNoErrors(errors, 'first frames');
  await context.close();
});

test('index.html#chart=KEY lands on charts.html at that screen; an unknown name on the index, saying so', async () => {
  await catalogue();
  const { page, done } = await open(DESKTOP, { path: 'index.html#chart=china' });
  await page.waitForURL(/charts\.html#chart=china$/);
  assert.deepEqual((await viewState(page)).shown, ['china']);
  await assertGrid(page, answersGrid('china'), golden.get('china').shown, 'index.html#chart=china');
  await page.goto(`${suite.url}index.html#index`);
  await page.waitForURL(/charts\.html#index$/);
  await page.goto(`${suite.url}index.html#chart=atlantis`);
  await page.waitForURL(/charts\.html#index$/);
  const state = await viewState(page);
  assert.deepEqual([state.shown, state.index], [[], true], 'an unknown name: the index');
  assert.match(await page.locator('#study-unknown').textContent(), /atlantis/);
  await done('unknown chart');
});

test('keys and links walk the screens; the address follows, back and forward walk them again', async () => {
  await catalogue();
  const keys = screens.map((s) => s.key);
  const { page, done } = await open(DESKTOP, { path: `charts.html#chart=${keys[1]}` });
  // Once painted: the browser's own move to the address's target, at its first frames,
  // would take the focus back from the title a key moves it to.
  await painted(page);
  const shownNow = async () => (await viewState(page)).shown[0] ?? 'index';
  const expectShown = async (key, where) => {
    await page.waitForFunction((k) => (k === 'index' ? location.hash === '#index' : location.hash === `#chart=${k}`), key);
    assert.equal(await shownNow(), key, where);
  };
  await page.keyboard.press('ArrowRight');
  await expectShown(keys[2], '→');
  // The focus goes to the screen's title, which names it.
  await page.waitForFunction((id) => document.activeElement.closest('.study-screen')?.id === id, `chart=${keys[2]}`);
  assert.equal(await page.evaluate(() => document.activeElement.tagName), 'H2');
  assert.match(await page.title(), new RegExp((await page.locator(`${sectionSelector(keys[2])} h2`).textContent()).slice(0, 4)));
  // With a modifier the key is the browser's (Shift+→ selects, Alt+← goes back): no step.
  await page.keyboard.press('Shift+ArrowRight');
  await page.evaluate(() => new Promise((r) => setTimeout(r, 0)));
  assert.equal(await page.evaluate(() => location.hash), `#chart=${keys[2]}`, 'Shift+→ stepped');
  await page.keyboard.press('PageDown');
  await expectShown(keys[3], 'PageDown');
  await page.keyboard.press('ArrowLeft');
  await expectShown(keys[2], '←');
  await page.keyboard.press('PageUp');
  await expectShown(keys[1], 'PageUp');
  await page.keyboard.press('Escape');
  await expectShown('index', 'Escape');
  await page.goBack();
  await expectShown(keys[1], 'back from the index');
  await page.goBack();
  await expectShown(keys[2], 'back');
  await page.goForward();
  await expectShown(keys[1], 'forward');
  // The ends: ← on the first screen and → on the last stay.
  await page.locator(`${sectionSelector(keys[1])} .study-prev`).click();
  await expectShown(keys[0], 'the previous link');
  await page.keyboard.press('ArrowLeft');
  await expectShown(keys[0], '← at the first');
  await page.goto(`${suite.url}charts.html#chart=${keys.at(-1)}`);
  await page.keyboard.press('ArrowRight');
  await expectShown(keys.at(-1), '→ at the last');
  // The switch, by the keyboard: Tab reaches it, Enter takes it.
  const level = screens.find((s) => s.kind === 'level').key;
  await page.goto(`${suite.url}charts.html#chart=${level}`);
  const switchLink = page.locator(`${sectionSelector(level)} .study-answers a[href$="&questions"]`);
  for (let tabs = 0; tabs < 20 && !(await switchLink.evaluate((a) => a === document.activeElement)); tabs++) await page.keyboard.press('Tab');
  assert.ok(await switchLink.evaluate((a) => a === document.activeElement), 'Tab does not reach the questions switch');
  await page.keyboard.press('Enter');
  await page.waitForFunction((k) => location.hash === `#chart=${k}&questions`, level);
  assert.deepEqual((await viewState(page)).questions, [true], 'the questions switch');
  // The index lists every screen by its titles and leads to it.
  await page.keyboard.press('Escape');
  const entries = await page.locator('#index li a').allTextContents();
  // No game lies under charts.html's view: its way to the game is plain Play.
  assert.deepEqual(await page.locator('#index :is(.study-resume, .study-play)').allTextContents(), ['遊戲 Play']);
  assert.equal(entries.length, screens.length, 'the index lists every screen');
  await page.locator(`#index a[href="#chart=${keys.at(-2)}"]`).click();
  await expectShown(keys.at(-2), 'from the index');
  await done('walk');
});

test('Charts during a game asks once and does not end it on one press; at the preface it goes at once', async () => {
  {
    const { page, done } = await open(DESKTOP);
    await waitForRead(page, 0);
    await page.locator('#charts').click();
    await page.waitForURL(/charts\.html#chart=preface$/);
    await done('charts at the preface');
  }
  const { page, done } = await open(DESKTOP);
  await toFirstChart(page);
  await page.keyboard.type('5');
  const charts = page.locator('#charts');
  const before = await charts.boundingBox();
  // A double click is one press: it asks, and stays.
  await charts.dblclick();
  await page.waitForTimeout(100);
  assert.match(page.url(), /index\.html$|\/$/, 'a double click left the game');
  assert.match(await charts.textContent(), /再按/);
  assert.match(await page.locator('#stop-ask').textContent(), /Press again to end the game and open the charts/);
  assert.deepEqual(await charts.boundingBox(), before, 'the control moved or changed its size while asking');
  assert.deepEqual(await askingWhole(page), [], 'Charts asking at 1280x800');
  assert.equal(await page.evaluate(() => window.polityPage.running), true, 'the game ended');
  await axe(page, 'Charts asking');
  // Escape answers the question and is no key of the game's: the typed 5 stays.
  await page.keyboard.press('Escape');
  assert.doesNotMatch(await charts.textContent(), /再按/);
  const row = (await snapshot(page)).rows[reads[1].row - 1];
  assert.match(row, /\? 5/, 'Escape reached the game');
  await charts.click();
  await page.waitForTimeout(450);
  await charts.click();
  await page.waitForURL(/charts\.html#chart=hong-kong-1989$/);
  await done('charts during a game');
});

// What is cut or out of place while Charts asks: the question's note shows it whole, in
// the view and clear of the controls' row; the control's words inside its box.
const askingWhole = (page) => page.evaluate(() => {
  const faults = [];
  const note = document.getElementById('charts-ask');
  const button = document.getElementById('charts');
  if (!/結束.*end the game/s.test(note.textContent)) faults.push(`the note says "${note.textContent}"`);
  const range = document.createRange();
  const cut = (element) => {
    const box = element.getBoundingClientRect();
    range.selectNodeContents(element);
    const text = range.getBoundingClientRect();
    return text.left < box.left - 1 || text.right > box.right + 1 || text.top < box.top - 1 || text.bottom > box.bottom + 1;
  };
  const box = note.getBoundingClientRect();
  if (box.width === 0 || getComputedStyle(note).visibility === 'hidden') faults.push('the note not shown');
  if (box.left < -0.5 || box.right > innerWidth + 0.5 || box.top < -0.5) faults.push(`the note out of the view (${box.left}-${box.right}, top ${box.top})`);
  if (box.bottom > document.getElementById('controls').getBoundingClientRect().top + 0.5) faults.push('the note over the controls');
  if (cut(note)) faults.push('the note\'s words cut');
  if (cut(button)) faults.push('the control\'s words cut');
  return faults;
});

test('Charts asking on a phone: the control keeps its place, the question whole above the controls', async () => {
  for (const viewport of [{ width: 390, height: 844 }, { width: 360, height: 640 }, { width: 844, height: 390 }]) {
    const { page, done } = await open({ ...PHONE, viewport });
    await toFirstChart(page);
    await page.keyboard.type('5');
    const where = `${viewport.width}x${viewport.height}`;
    for (const keypad of [false, true]) {
      const shown = await page.evaluate(() => document.body.classList.contains('keypad-shown'));
      if (shown !== keypad) await page.locator('#keypad-toggle').tap();
      const charts = page.locator('#charts');
      if (!await charts.isVisible()) continue;  // no room for it beside the keypad
      await charts.scrollIntoViewIfNeeded();
      const before = await charts.boundingBox();
      await charts.tap();
      await page.locator('#charts.asking').waitFor();
      assert.deepEqual(await charts.boundingBox(), before, `${where}, keypad ${keypad}: the control moved while asking`);
      assert.deepEqual(await askingWhole(page), [], `${where}, keypad ${keypad}`);
      await page.keyboard.press('Escape');
      await page.locator('#charts:not(.asking)').waitFor();
    }
    await done(`charts asking at ${where}`);
  }
});

test('polity.html: Charts shows the view over the game, which is kept and takes no key meanwhile', async () => {
  const context = await suite.browser.newContext({ ...DESKTOP, bypassCSP: true });
  const page = await context.newPage();
  await page.goto(polityFile());
  await toFirstChart(page);
  await page.keyboard.type('5');
  await page.waitForFunction((row) => document.querySelectorAll('#screen .row')[row - 1].textContent.includes('? 5'), reads[1].row);
  const before = (await snapshot(page)).rows;
  const taken = await page.evaluate(() => window.polityPage.keysTaken);
  await page.locator('#charts').click();
  await page.waitForFunction(() => location.hash === '#chart=hong-kong-1989', null, WAIT);
  let state = await viewState(page);
  assert.deepEqual([state.shown, state.game], [['hong-kong-1989'], false]);
  await axe(page, 'polity.html view');
  await page.keyboard.press('3');
  await page.keyboard.press('ArrowRight');
  await page.waitForFunction(() => location.hash === '#chart=hong-kong-1991');
  await page.goBack();
  await page.waitForFunction(() => location.hash === '#chart=hong-kong-1989');
  await page.locator('[id="chart=hong-kong-1989"] .study-resume').click();
  await page.waitForFunction(() => location.hash === '');
  state = await viewState(page);
  assert.deepEqual([state.shown, state.game], [[], true], 'back to the game');
  // Back in the game, the focus on its grid.
  await page.waitForFunction(() => document.activeElement.id === 'screen');
  assert.deepEqual((await snapshot(page)).rows, before, 'the game changed under the view');
  assert.equal(await page.evaluate(() => window.polityPage.keysTaken), taken, 'a key reached the game under the view');
  // Beside Back to the game, Play says it is a new game, which discards the kept one.
  for (const part of ['[id="chart=hong-kong-1989"] .study-bar', '#index']) {
    const words = await page.locator(`${part} :is(.study-resume, .study-play)`).allTextContents();
    assert.deepEqual(words.map((w) => w.trim()), ['返回遊戲 Back to the game', '新遊戲 New game'], part);
  }
  // New game is a new game from the preface.
  await page.goto(`${polityFile()}#chart=france`);
  await page.locator('[id="chart=france"] .study-play').click();
  await page.waitForFunction(() => location.hash === '' && window.polityPage?.waitingForKey, null, WAIT);
  assert.equal(await page.evaluate(() => window.polityPage.keysTaken), 0, 'Play: not a new game');
  assert.equal((await viewState(page)).game, true, 'Play: the game hidden');
  await context.close();
});

test('axe in every state of the view, on a phone and a desktop', async () => {
  await catalogue();
  const level = screens.find((s) => s.kind === 'level').key;
  const table = screens.find((s) => s.kind === 'table').key;
  for (const [device, options] of [['desktop', DESKTOP], ['phone', PHONE]]) {
    const { page, done } = await open(options, { path: 'charts.html' });
    for (const hash of ['', `#chart=${level}`, `#chart=${level}&questions`, `#chart=${screens[0].key}`, `#chart=${table}`, '#index']) {
      await page.evaluate((h) => { location.hash = h; }, hash);
      await axe(page, `${device} charts.html${hash}`);
    }
    await done(`axe ${device}`);
  }
});

test('offline: after a visit, a chart\'s link opens from the service worker\'s cache', async () => {
  const context = await suite.browser.newContext(DESKTOP);
  const page = await context.newPage();
  await page.goto(suite.url);
  await waitForRead(page, 0);
  const ready = await page.evaluate(async () => Boolean(await Promise.race([navigator.serviceWorker.ready,
    new Promise((r) => setTimeout(r, 20000))])));
  assert.ok(ready, 'no service worker');
  await context.setOffline(true);
  await page.goto(`${suite.url}index.html#chart=france`);
  await page.waitForURL(/charts\.html#chart=france$/);
  await catalogue();
  await assertGrid(page, answersGrid('france'), golden.get('france').shown, 'offline charts.html#chart=france');
  await context.close();
});

test('addresses as typed or sent: lenient where clear, the screen itself, a word where no chart is named', async () => {
  await catalogue();
  const level = screens.find((s) => s.kind === 'level').key;
  // [address, the screen shown (or index), a note naming no such chart, its questions form]
  const cases = [
    ['#chart=preface&questions', 'preface', false, false],
    ['#chart=conclusion&questions', 'conclusion', false, false],
    ['#chart=mainstream-table&questions', 'mainstream-table', false, false],
    ['#chart=united-kingdom&x', 'united-kingdom', false, false],
    ['#CHART=United-Kingdom', 'united-kingdom', false, false],
    ['#chart%3Dunited-kingdom', 'united-kingdom', false, false],
    [`#chart=${level}&x&questions`, level, false, true],
    ['#chart=', 'index', false, false],
    ['#chart=atlantis', 'index', true, false],
    ['#chart=no%20such', 'index', true, false],
  ];
  const { page, done } = await open(DESKTOP, { path: 'charts.html#index' });
  const check = async (hash, key, noted, questions, how) => {
    await page.waitForFunction(() => !/[A-Z%]|&x/.test(location.hash) && location.hash !== '#chart=');
    const state = await viewState(page);
    const where = `${how} ${hash}`;
    if (key === 'index') assert.deepEqual([state.shown, state.index], [[], true], where);
    else {
      assert.deepEqual(state.shown, [key], where);
      if (screens.find((s) => s.key === key).kind === 'level') assert.deepEqual(state.questions, [questions], where);
      assert.match(await page.title(), new RegExp(`^${(await page.locator(`${sectionSelector(key)} h2`).textContent()).slice(0, 2)}`), where);
    }
    const note = await page.locator('#study-unknown').textContent();
    assert.equal(/沒有這個圖表 No such chart/.test(note), noted, `${where}: the note "${note}"`);
  };
  for (const [hash, key, noted, questions] of cases) {
    await page.evaluate((h) => { location.hash = h; }, hash);
    await check(hash, key, noted, questions, 'changed to');
    await page.goto(`${suite.url}charts.html${hash}`);
    await check(hash, key, noted, questions, 'loaded at');
  }
  // The game's page sends the encoded and other-case forms to the view as well.
  for (const hash of ['#chart%3Dunited-kingdom', '#Chart=united-kingdom']) {
    await page.goto(`${suite.url}index.html${hash}`);
    await page.waitForURL(/charts\.html#chart=united-kingdom$/);
  }
  await done('addresses');
});

test('the grid fits the room the view gives it, width and height, a projector\'s screen filled', async () => {
  await catalogue();
  const level = screens.find((s) => s.kind === 'level').key;
  // [width, height, zoom (device scale), phone, the least cell in CSS px]
  const rooms = [[1280, 720, 1, false, 10], [1280, 720, 1.5, false, 5], [1920, 1080, 1, false, 16],
    [1920, 1080, 2, false, 7], [390, 844, 3, true, 4], [360, 640, 3, true, 4]];
  for (const [width, height, scale, phone, least] of rooms) {
    const size = { width: Math.round(width / scale), height: Math.round(height / scale) };
    const options = phone ? { ...PHONE, viewport: { width, height } } : { viewport: size, deviceScaleFactor: scale };
    const { page, done } = await open(options, { path: `charts.html#chart=${level}` });
    await painted(page);
    const where = `${width}x${height} at ${scale * 100} %`;
    const got = await page.evaluate((selector) => {
      const grid = document.querySelector(selector);
      const box = grid.getBoundingClientRect();
      const cell = box.width / 80;
      // Each row's text within its 80 cells: no glyph wider than the cells it is drawn in.
      const rows = [...grid.querySelectorAll('.row')].map((row) => {
        const range = document.createRange();
        range.selectNodeContents(row);
        return range.getBoundingClientRect().width <= row.getBoundingClientRect().width + 0.5;
      });
      const key = document.querySelector(`${selector.split(' ')[0]} .study-key`).getBoundingClientRect();
      const study = document.getElementById('study');
      const room = study.getBoundingClientRect().right - parseFloat(getComputedStyle(study).paddingRight);
      return { left: box.left, right: box.right, top: box.top + scrollY, bottom: box.bottom + scrollY, cell, room,
        device: cell * devicePixelRatio, inCells: rows.every(Boolean), keyBeside: key.left >= box.right,
        view: { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight } };
    }, answersGrid(level));
    assert.ok(got.left >= 0 && got.right <= got.view.width, `${where}: the grid's width ${got.left}..${got.right} past ${got.view.width}`);
    assert.ok(got.right <= got.room + 0.5, `${where}: the grid's right ${got.right} past the view's room, ${got.room}`);
    if (!phone) assert.ok(got.bottom <= got.view.height, `${where}: the grid's bottom ${got.bottom} past ${got.view.height}`);
    assert.ok(got.cell >= least, `${where}: a cell of ${got.cell} px, less than ${least}`);
    assert.ok(Math.abs(got.device - Math.round(got.device)) < 0.01, `${where}: a cell of ${got.device} device pixels`);
    assert.ok(got.inCells, `${where}: a glyph past its cell`);
    console.log(`# ${where}: a cell of ${got.cell} px, the grid ${got.right - got.left}x${got.bottom - got.top}, the key ${got.keyBeside ? 'beside' : 'below'}`);
    if (phone) assert.equal(got.keyBeside, false, `${where}: the key beside the grid`);
    await done(where);
  }
});

test('a touch layout: every control of the view at least 44 px', async () => {
  await catalogue();
  const level = screens.find((s) => s.kind === 'level').key;
  const { page, done } = await open(PHONE, { path: `charts.html#chart=${level}` });
  for (const hash of [`#chart=${level}`, `#chart=${level}&questions`, '#index']) {
    await page.evaluate((h) => { location.hash = h; }, hash);
    await page.waitForFunction((h) => location.hash === h, hash);
    const small = await page.evaluate(() => [...document.querySelectorAll('#study :is(a, button)')]
      .filter((e) => e.checkVisibility()).map((e) => [e.textContent.trim(), e.getBoundingClientRect()])
      .filter(([, r]) => r.height < 44 || r.width < 44).map(([name, r]) => `${name} ${r.width}x${r.height}`));
    assert.deepEqual(small, [], `${hash}: controls under 44 px`);
  }
  await done('touch sizes');
});

test('Enter on an index link: the next Tab is the screen\'s first control, Previous', async () => {
  await catalogue();
  const { page, done } = await open(DESKTOP, { path: 'charts.html#index' });
  await painted(page);
  const key = screens[2].key;
  await page.locator(`#index a[href="#chart=${key}"]`).focus();
  await page.keyboard.press('Enter');
  await page.waitForFunction((id) => document.activeElement.closest('.study-screen')?.id === id, `chart=${key}`);
  const order = [];
  for (let i = 0; i < 3; i++) {
    await page.keyboard.press('Tab');
    order.push(await page.evaluate(() => document.activeElement.className));
  }
  assert.deepEqual(order, ['study-prev', 'study-to-index', 'study-next']);
  await done('tab order');
});

test('the titles and the key\'s caption read as text, without the screen\'s spacing', async () => {
  await catalogue();
  const { page, done } = await open(DESKTOP, { path: 'charts.html#index' });
  const titles = await page.locator('#index li a').allTextContents();
  const headings = await page.locator('.study-screen > h2').allTextContents();
  const captions = await page.locator('.study-key caption').allTextContents();
  for (const title of [...titles, ...headings]) {
    assert.doesNotMatch(title, /[(（] | [)）]|[\u4e00-\u9fff] [\u4e00-\u9fff]|^[(（]|  /u, `the title "${title}"`);
  }
  // A title the grid draws bracketed and spaced, "( X)": the page reads it X, without them.
  const bare = await page.evaluate(() => [...document.querySelectorAll('.study-grid .row')]
    .map((row) => /[(（] ([\u4e00-\u9fff]+)[)）]/u.exec(row.textContent)?.[1]).find(Boolean));
  assert.ok(bare, 'no bracketed, spaced title in the grids to tidy');
  assert.ok(titles.some((t) => t.startsWith(bare)), `${bare}: ${titles.join(' / ')}`);
  for (const caption of captions) assert.doesNotMatch(caption, / ;|;\s/, caption);
  assert.ok(captions.some((c) => /合格 \d+ 分/.test(c) && /pass mark \d+/.test(c)), captions[0]);
  await done('titles');
});
