// SPDX-License-Identifier: MIT
// One level played alone at #practice=KEY, in headless Chromium: the round replayed from its
// golden file in index.html and in polity.html from disk, its beeps, the sentence and links
// at its end, Start again; the game's first screen never shown at a practice start; an
// unknown key; the address changed while the page is open; and the whole game played
// unchanged after a practice in the same page; a round's chart link into the study view and
// the view's Practise link back to a round.
// Usage: node practice_test.mjs [--site DIR] [--golden FILE] [--terminal-golden FILE] [--game-golden FILE]
// (defaults: the folders `make web` builds and the tree's golden files)
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { axe } from './test/axe.mjs';
import { parseGolden } from './test/golden.mjs';
import { assertNoErrors, assertScreen, consoleErrors, replayGolden, waitForAgainReady, waitForEnd, waitForRead,
  waitForStopConfirms, WAIT } from './test/play.mjs';
import { snapshot } from './test/snapshot.mjs';
import { DEFAULTS, browserSuite } from './test/suite.mjs';
import { recordTones } from './test/tones.mjs';

const tests = join(dirname(fileURLToPath(import.meta.url)), '..', 'tests');
const suite = browserSuite('practice test', {
  golden: join(tests, 'study', 'golden', 'practice_united_kingdom.txt'),
  'terminal-golden': join(tests, 'terminal', 'golden', 'practice_united_kingdom.txt'),
  'game-golden': join(DEFAULTS.golden, 'perfect_game.txt'),
});
const { opts } = suite;

const round = parseGolden(readFileSync(opts.golden, 'utf8'));
const game = parseGolden(readFileSync(opts['game-golden'], 'utf8'));
const LEVEL = 'united-kingdom';
const LEVELS = ['hong-kong-1989', 'hong-kong-1991', 'united-states', 'united-kingdom', 'china', 'france',
  'proposal-89', 'proposal-190'];

// What the terminal says at the end of the same round: the page must say the same.
const said = /^united-kingdom: (\d+)\/(\d+) points; pass mark (\d+): (passed|not passed)\nthe next level: polity --practice=(\S+)$/m
  .exec(readFileSync(opts['terminal-golden'], 'utf8'));
assert.ok(said, 'the terminal golden file has no score line');
const expected = { score: +said[1], outOf: +said[2], passMark: +said[3], passed: said[4] === 'passed', next: said[5] };
// The levels as the study view's index names them, which the end of a round names them by.
const TITLES = {
  'united-kingdom': { zh: '(英國政制)', en: '(The political system of the United Kingdom)' },
  china: { zh: '(中國政制)', en: '(The political system of China)' },
  france: { zh: '法 國 政 制 方 案', en: 'Scheme of the French political system' },
};

const editions = {
  'index.html': { address: (hash) => `${suite.url}index.html${hash}`, chart: `charts.html#chart=${LEVEL}` },
  'polity.html': { address: (hash) => `${pathToFileURL(resolve(opts.site, 'polity.html')).href}${hash}`, chart: `#chart=${LEVEL}` },
};

// bypassCSP: for axe, a script of its own; elsewhere the page's policy holds, and a
// script of the page it refused would be a console error.
async function open(edition, hash, { beforeLoad, bypassCSP = false } = {}) {
  const context = await suite.browser.newContext({ viewport: { width: 1280, height: 800 }, bypassCSP });
  await context.addInitScript(recordTones);
  const page = await context.newPage();
  page.setDefaultTimeout(WAIT.timeout);
  const errors = consoleErrors(page);
  if (beforeLoad) await beforeLoad(page);
  await page.goto(editions[edition].address(hash));
  return { context, page, errors };
}

// The end note and the links after it, as shown.
const endShown = (page) => page.evaluate(() => ({
  note: document.getElementById('end-note').textContent,
  links: document.getElementById('practice-links').hidden ? [] :
    [...document.querySelectorAll('#practice-links a')].map((a) => ({ href: a.getAttribute('href'), text: a.textContent })),
}));

function assertVerdict(where, note) {
  const { score, outOf, passMark, passed } = expected;
  for (const part of [`${score} 分（滿分 ${outOf} 分）`, `合格分數 ${passMark} 分：${passed ? '合格' : '不合格'}`,
    `${score} of ${outOf} points; pass mark ${passMark}: ${passed ? 'passed' : 'not passed'}`,
    `練習 ${TITLES[LEVEL].zh}：`, `Practice of ${TITLES[LEVEL].en}:`]) {
    assert.ok(note.includes(part), `${where}: the end note ${JSON.stringify(note)} lacks ${JSON.stringify(part)}`);
  }
}

async function playRound(edition) {
  const { context, page, errors } = await open(edition, `#practice=${LEVEL}`);
  const keysTaken = await replayGolden(page, round, {
    where: `${edition} practice`,
    // The English beside the chart, as in a game: the level's candidates.
    async atScreen({ index, where }) {
      if (index !== 0) return;
      await page.click('#english-toggle');
      const english = await page.evaluate(() => ({ key: document.getElementById('companion').dataset.key,
        text: document.getElementById('companion').textContent }));
      assert.equal(english.key, LEVEL, `${where}: the English panel's screen`);
      assert.ok(english.text.includes('The Queen'), `${where}: the English panel shows ${english.text}`);
    },
  });
  // One wrong answer in the round: its two tones, and no other.
  assert.equal(await page.evaluate(() => window.__tones.length), 2, `${edition}: the round's tones`);
  const told = await page.evaluate(() => window.polityPage.lastPractice);
  assert.deepEqual(told, { key: LEVEL, title: TITLES[LEVEL], next: expected.next, nextTitle: TITLES[expected.next],
    result: { score: expected.score, outOf: expected.outOf, passMark: expected.passMark, passed: expected.passed } });
  const end = await endShown(page);
  assertVerdict(edition, end.note);
  assert.deepEqual(end.links.map((l) => l.href), [editions[edition].chart, `#practice=${expected.next}`, '#'], `${edition}: links`);
  assert.deepEqual(end.links.map((l) => l.text),
    ['圖表 Its chart', `下一關：${TITLES.china.zh} Next level: ${TITLES.china.en}`, '遊戲 Play the whole game'], `${edition}: links' names`);
  assert.ok(await page.isVisible('#practice-links'), `${edition}: the links are not shown`);
  // Start again plays the same level from its first screen, the links gone meanwhile.
  await waitForAgainReady(page);
  await page.click('#again');
  await waitForRead(page, keysTaken);
  assertScreen(`${edition} started again`, round[0].rows, (await snapshot(page)).rows);
  assert.deepEqual((await endShown(page)).links, [], `${edition}: the links stay during the next round`);
  assertNoErrors(errors, edition);
  await context.close();
}
for (const edition of Object.keys(editions)) test(`a practice round replayed in ${edition}`, () => playRound(edition));

// Every frame the page paints (its animation frames) until the program's first wait, and
// the first whenever it comes: how many showed a row of the game's first screen, as drawn
// into the page, visible (rows with a text only; the first frame is told apart).
function recordFrames(preface) {
  window.__frames = { seen: 0, first: null, withPreface: 0 };
  const look = () => {
    if (window.__frames.seen > 0 && window.polityPage?.waitingForKey) return;
    const rows = [...document.querySelectorAll('#screen > .row')];
    const shown = rows.filter((row, r) => row.textContent.trim() && row.textContent === preface?.[r] &&
      getComputedStyle(row).visibility === 'visible').length;
    const frames = window.__frames;
    if (frames.seen++ === 0) frames.first = { rows: rows.length, shown };
    if (shown > 0) frames.withPreface++;
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

// The rows drawn into the page, as it is without its scripts.
async function drawnRows(edition) {
  const context = await suite.browser.newContext({ javaScriptEnabled: false });
  const page = await context.newPage();
  await page.goto(editions[edition].address(''));
  const rows = await page.evaluate(() => [...document.querySelectorAll('#screen > .row')].map((row) => row.textContent));
  await context.close();
  return rows;
}

async function frames(edition, hash) {
  const preface = await drawnRows(edition);
  const { context, page, errors } = await open(edition, hash, { beforeLoad: (p) => p.addInitScript(recordFrames, preface) });
  await waitForRead(page, 0);
  await page.waitForFunction(() => window.__frames.seen > 0, null, WAIT);
  const seen = await page.evaluate(() => window.__frames);
  assertNoErrors(errors, `${edition}${hash}`);
  await context.close();
  return seen;
}

// The game's first screen is drawn into both pages: a game start shows it from its first
// frame, a practice start in none.
for (const edition of Object.keys(editions)) {
  test(`${edition}: the game's first screen is not painted at a practice start`, async () => {
    const atGame = await frames(edition, '');
    assert.equal(atGame.first?.rows, 25, `${edition}: the first screen is not drawn into the page`);
    assert.ok(atGame.first.shown > 0, `${edition}: the game's start shows no first screen at its first frame`);
    const atPractice = await frames(edition, `#practice=${LEVEL}`);
    assert.equal(atPractice.withPreface, 0, `${edition}: frames of a practice start showing the preface`);
  });
}

const visibleRows = (page) => page.evaluate(() => [...document.querySelectorAll('#screen > .row')]
  .filter((row) => getComputedStyle(row).visibility === 'visible' && row.textContent.trim()).length);

// An address changed while the program loads: the run plays what it names as the program
// starts, without asking.
test('an address changed while loading names what is played', async () => {
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  const { context, page, errors } = await open('index.html', `#practice=${LEVEL}`,
    { beforeLoad: (p) => p.route('**/polity.wasm', async (route) => { await held; await route.continue(); }) });
  await page.waitForFunction(() => window.polityPage?.running, null, WAIT);
  await page.evaluate(() => { location.hash = '#practice=china'; });
  release();
  await waitForRead(page, 0);
  const shot = await snapshot(page);
  assert.ok(shot.rows.some((row) => row.includes('(中國政制)')), `not china's chart:\n${shot.rows.join('\n')}`);
  assert.equal(await page.evaluate(() => document.getElementById('stop-ask').textContent), '', 'asked while loading');
  assertNoErrors(errors, 'changed while loading');
  await context.close();
});

// While the program loads, a practice start shows the loading sign over the empty grid,
// and its first frame replaces both; keys typed at the empty grid are not kept for it.
test('a practice start shows the loading sign until its first screen', async () => {
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  const { context, page, errors } = await open('index.html', `#practice=${LEVEL}`,
    { beforeLoad: (p) => p.route('**/polity.wasm', async (route) => { await held; await route.continue(); }) });
  await page.waitForFunction(() => window.polityPage && !document.getElementById('loading').hidden, null, WAIT);
  assert.equal(await visibleRows(page), 0, 'the preface shows while loading');
  await page.keyboard.type('3');
  await page.keyboard.press('Enter');
  release();
  await waitForRead(page, 0);
  assertScreen('first screen', round[0].rows, (await snapshot(page)).rows);
  assert.ok(await visibleRows(page) > 0, 'the first screen is drawn hidden');
  assert.ok(await page.evaluate(() => document.getElementById('loading').hidden), 'the loading sign stays');
  assertNoErrors(errors, 'loading');
  await context.close();
});

// A key no level has: a sentence naming the levels, each a link to practise it, and the
// game; no program plays. The key is said as decoded, or as written when it is no valid
// escape.
const unknownKeys = [
  { edition: 'index.html', written: 'atlantis%22', said: 'atlantis"' },
  { edition: 'polity.html', written: 'atlantis%22', said: 'atlantis"' },
  { edition: 'index.html', written: '%E6%B3%95%', said: '%E6%B3%95%' },
];
for (const { edition, written, said: key } of unknownKeys) {
  test(`${edition}: an unknown level (${written}) is said with the known ones`, async () => {
    const { context, page, errors } = await open(edition, `#practice=${written}`, { bypassCSP: true });
    await waitForEnd(page);
    const end = await endShown(page);
    assert.ok(end.note.includes(`沒有可練習的「${key}」`), end.note);
    assert.ok(end.note.includes(`There is no level "${key}" to practise`), end.note);
    for (const key of LEVELS) assert.ok(end.note.includes(key), `the note does not name ${key}`);
    assert.deepEqual(end.links.map((l) => l.href), [...LEVELS.map((key) => `#practice=${key}`), '#']);
    assert.equal(end.links[LEVELS.indexOf(LEVEL)].text, `${TITLES[LEVEL].zh} ${TITLES[LEVEL].en}`, 'a level\'s link is not named by its title');
    const shown = await page.evaluate(() => ({
      keys: window.polityPage.keysTaken,
      visible: [...document.querySelectorAll('#screen > .row')].filter((r) => getComputedStyle(r).visibility === 'visible').length,
    }));
    assert.deepEqual(shown, { keys: 0, visible: 0 }, 'a program played');
    // Start again would only say it again: the sentence's links are the way on.
    const again = await page.evaluate(() => ({ button: document.getElementById('again').hidden,
      key: document.querySelector('#keypad [data-key="stop"]').hidden }));
    assert.deepEqual(again, { button: true, key: true }, 'Start again offered for an unknown level');
    await axe(page, `${edition} unknown level`);
    // A link of the sentence starts that level.
    await page.click(`#practice-links a[href="#practice=${LEVEL}"]`);
    await waitForRead(page, 0);
    assertScreen('the level linked', round[0].rows, (await snapshot(page)).rows);
    assertNoErrors(errors, edition);
    await context.close();
  });
}

// A change of address during a round asks as Stop asks; Escape keeps the round; a second
// press stops it and starts what the address names. After the end, a change starts it at
// once. Then the game, from the link: the whole perfect game as its golden file has it.
test('the address changed while the page is open, then the whole game', async () => {
  const { context, page, errors } = await open('index.html', `#practice=${LEVEL}`);
  await waitForRead(page, 0);
  await page.evaluate(() => { location.hash = '#practice=china'; });
  await page.waitForFunction(() => document.getElementById('stop-ask').textContent !== '', null, WAIT);
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => document.getElementById('stop-ask').textContent === '', null, WAIT);
  await page.keyboard.type(round[0].keys.replace('\r', ''));
  await page.keyboard.press('Enter');
  const keysKept = round[0].keys.length;
  await waitForRead(page, keysKept);
  assertScreen('the round kept', round[1].rows, (await snapshot(page)).rows);
  // Back to the level in play: no question. To the game: asked, and stopped.
  await page.evaluate(() => { location.hash = '#practice=united-kingdom'; });
  await page.waitForTimeout(100);
  assert.equal(await page.evaluate(() => document.getElementById('stop-ask').textContent), '', 'asked for the level in play');
  await page.evaluate(() => { location.hash = '#practice=china'; });
  await waitForStopConfirms(page);
  await page.click('#stop');
  // Started again: its keys are its own only a moment after its start (keysReady).
  await page.waitForFunction(() => window.polityPage.running && window.polityPage.waitingForKey &&
    window.polityPage.keysReady && document.getElementById('screen').textContent.includes('中國政制'), null, WAIT);
  assert.equal(await page.evaluate(() => window.polityPage.keysTaken), keysKept, 'china took a key');
  await page.keyboard.press('Control+Pause');
  await waitForEnd(page);
  assert.ok((await endShown(page)).note.startsWith(`練習 ${TITLES.china.zh}：練習未完`), (await endShown(page)).note);
  assert.deepEqual(await page.evaluate(() => window.polityPage.lastPractice),
    { key: 'china', title: TITLES.china, next: 'france', nextTitle: TITLES.france, result: null });
  // After the end, a change starts the level named at once. A change at its last read,
  // the question answered by Escape: the round is kept to its end, which nothing replaces.
  await page.evaluate(() => { location.hash = '#practice=united-kingdom'; });
  const taken = await replayGolden(page, round, {
    where: 'the round after an end', keysTaken: keysKept,
    async atScreen({ index }) {
      if (index !== round.length - 2) return;
      await page.evaluate(() => { location.hash = '#practice=france'; });
      await page.waitForFunction(() => document.getElementById('stop-ask').textContent !== '', null, WAIT);
      await page.keyboard.press('Escape');
    },
  });
  assert.equal((await page.evaluate(() => window.polityPage.lastPractice)).result?.score, expected.score, 'the kept round');
  await waitForAgainReady(page);
  assert.equal(await page.evaluate(() => window.polityPage.running), false, 'a kept round\'s end was replaced');
  assertVerdict('the kept round', (await endShown(page)).note);
  // Then the game's link: a game from its preface, every screen as the golden game has
  // it, the practice's keys before it.
  await page.click('#practice-links a[href="#"]');
  await replayGolden(page, game, {
    where: 'the game after a practice', keysTaken: taken,
    // The link leaves the keys to the grid, as Start again does.
    async atScreen({ index, where }) {
      if (index === 0) assert.equal(await page.evaluate(() => document.activeElement?.id), 'screen', `${where}: focus`);
    },
  });
  assert.deepEqual((await endShown(page)).links, [], 'practice links at the game\'s end');
  assert.equal(await page.evaluate(() => document.getElementById('end-note').textContent), '程式已結束 The program has ended.');
  assertNoErrors(errors, 'address changes');
  await context.close();
});

// Where practice and the study view meet: a round's chart link opens the view at its
// level (in polity.html over the ended round, which is not played again; served, in
// charts.html), and the view's 練習 Practise link starts a round.
const sectionShown = (page, key) => page.evaluate((id) => {
  const section = document.getElementById(id);
  return Boolean(section) && getComputedStyle(section).display !== 'none' && section.getBoundingClientRect().height > 0;
}, `chart=${key}`);

for (const edition of Object.keys(editions)) {
  test(`${edition}: a round's chart link opens its level in the study view`, async () => {
    const { context, page, errors } = await open(edition, `#practice=${LEVEL}`);
    const keysTaken = await replayGolden(page, round, { where: `${edition} practice to its chart` });
    const endNote = (await endShown(page)).note;
    await page.click(`#practice-links a[href="${editions[edition].chart}"]`);
    if (edition === 'index.html') {
      await page.waitForURL((url) => url.pathname.endsWith('/charts.html') && url.hash === `#chart=${LEVEL}`);
    } else {
      await page.waitForFunction((hash) => location.hash === hash, `#chart=${LEVEL}`);
    }
    await page.waitForFunction((id) => document.getElementById(id)?.matches(':target'), `chart=${LEVEL}`);
    assert.ok(await sectionShown(page, LEVEL), `${edition}: the level's chart is not shown`);
    if (edition === 'polity.html') {
      // The address is the view's: the ended round stays as it was, nothing started.
      const kept = await page.evaluate(() => ({ running: window.polityPage.running,
        note: document.getElementById('end-note').textContent }));
      assert.deepEqual(kept, { running: false, note: endNote }, `${edition}: the round under the view`);
      // The view's Practise link: a round of the level starts, the view gone.
      await page.click(`[id="chart=${LEVEL}"] a.study-practise`);
      await waitForRead(page, keysTaken);
      assert.equal(await page.evaluate(() => location.hash), `#practice=${LEVEL}`);
      assert.ok(!(await sectionShown(page, LEVEL)), `${edition}: the view still shows over the round`);
      assertScreen(`${edition} practised from the view`, round[0].rows, (await snapshot(page)).rows);
    }
    assertNoErrors(errors, edition);
    await context.close();
  });
}

// polity.html: the view opened over a round in progress, and back: the round is what was
// kept under the view, so nothing asks and it goes on.
test('polity.html: back from the study view to a round in progress', async () => {
  const { context, page, errors } = await open('polity.html', `#practice=${LEVEL}`);
  await waitForRead(page, 0);
  const asked = () => page.evaluate(() => document.getElementById('stop-ask').textContent);
  // The chart and the index both open over the round: nothing asks, nothing is armed.
  for (const view of [`chart=${LEVEL}`, 'index']) {
    await page.evaluate((hash) => { location.hash = hash; }, `#${view}`);
    await page.waitForFunction((id) => document.getElementById(id)?.matches(':target'), view);
    await page.waitForTimeout(100);
    assert.equal(await asked(), '', `asked at #${view}`);
    assert.equal(await page.evaluate(() => window.polityPage.running), true, `#${view} ended the round`);
  }
  await page.evaluate(() => { location.hash = ''; });
  await page.waitForFunction(() => !document.querySelector('#study :target'));
  await page.waitForTimeout(100);
  assert.equal(await asked(), '', 'asked on the way back');
  await replayGolden(page, round, { where: 'the round after the view' });
  assertVerdict('the round after the view', (await endShown(page)).note);
  assertNoErrors(errors, 'back from the view');
  await context.close();
});

// A round kept against an address naming another level: the address goes back to the
// round's own at once (a reload or a copied link names the level shown), and Start again
// replays the level just played.
test('a round kept against another level\'s address keeps its own, and Start again replays it', async () => {
  const { context, page, errors } = await open('index.html', `#practice=${LEVEL}`);
  await waitForRead(page, 0);
  await page.evaluate(() => { location.hash = '#practice=china'; });
  await page.waitForFunction(() => document.getElementById('stop-ask').textContent !== '', null, WAIT);
  await page.keyboard.press('Escape');
  await page.waitForFunction((hash) => location.hash === hash, `#practice=${LEVEL}`, WAIT);
  const keysTaken = await replayGolden(page, round, { where: 'the kept round' });
  assertVerdict('the kept round', (await endShown(page)).note);
  await waitForAgainReady(page);
  await page.click('#again');
  await waitForRead(page, keysTaken);
  assertScreen('started again after the kept round', round[0].rows, (await snapshot(page)).rows);
  assert.equal(await page.evaluate(() => location.hash), `#practice=${LEVEL}`, 'the address after Start again');
  assertNoErrors(errors, 'kept round');
  await context.close();
});
