// SPDX-License-Identifier: MIT
// The English companion in headless Chromium: on a phone in portrait a level played by
// tapping the keypad with English on — the nine candidates of the Hong Kong 1989 chart
// with their numbers, each answer's result and score, the review and the report, all
// beside the unchanged screens; the companion below the grid, over neither the grid nor
// the keypad; the English read aloud in the live region; axe-core with it shown; the
// toggle remembered across a reload. On a desktop and a landscape phone it stands beside
// the grid. Screenshots of both go to the output folder.
// Usage: node companion_test.mjs [--site DIR] [--golden FILE] [--out DIR] (defaults: the
// folders `make web` builds, the keypad game's golden file)
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { test } from 'node:test';

import { axe } from './test/axe.mjs';
import { parseGolden } from './test/golden.mjs';
import { assertNoErrors, consoleErrors, replayGolden, waitForRead } from './test/play.mjs';
import { DEFAULTS, browserSuite } from './test/suite.mjs';

const PORTRAIT = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
const LANDSCAPE = { ...PORTRAIT, viewport: { width: 844, height: 390 } };
const DESKTOP = { viewport: { width: 1280, height: 800 } };
// The Hong Kong 1989 chart's candidates, as its numbered list shows them.
const HONG_KONG_1989 = [
  [1, '14 elected members'], [2, 'Government departments'], [3, '10 official members'],
  [4, 'Functional constituencies'], [5, 'The Queen'], [6, 'Judges of the courts at all levels'],
  [7, 'Governor'], [8, 'Chief Secretary'], [9, 'Electoral college'],
];

const suite = browserSuite('companion test', { golden: join(DEFAULTS.golden, 'hong_kong_1989_keypad.txt'), out: DEFAULTS.out });
const { opts } = suite;
const golden = parseGolden(readFileSync(opts.golden, 'utf8'));

async function open(context) {
  const page = await context.newPage();
  const errors = consoleErrors(page);
  await page.goto(suite.url);
  page.checkErrors = (where) => assertNoErrors(errors, where);
  return page;
}

const companion = (page) => page.evaluate(() => {
  const aside = document.getElementById('companion');
  return {
    visible: aside.getClientRects().length > 0 && !aside.hidden,
    key: aside.dataset.key, part: aside.dataset.part,
    heading: aside.querySelector('h2')?.firstChild?.textContent ?? '',
    headingZh: aside.querySelector('h2 .zh')?.textContent ?? null,
    entries: [...aside.querySelectorAll('ul.labels > li, h2 ~ p:not(.result)')].map((e) => e.textContent),
    candidates: [...aside.querySelectorAll('ol.candidates > li')].map((li) => [
      Number(li.querySelector('.number').textContent), li.childNodes[2].textContent]),
    result: aside.querySelector('.result')?.firstChild?.textContent ?? null,
    resultStyle: aside.querySelector('.result')?.className ?? null,
    text: aside.innerText,
    scrollWidth: aside.scrollWidth, clientWidth: aside.clientWidth,
  };
});

// The English part of the live region (the Chinese words are page_test's).
const spokenEnglish = (page) => page.evaluate(() =>
  [...document.querySelectorAll('#spoken [lang="en"]')].map((p) => p.textContent).join(' / '));

// The companion's box against the grid's and the keypad's: inside the viewport, over
// neither, and below the grid (portrait) or beside it (landscape). The grid is as large
// as the window's width or height lets it be with the companion's room taken out, not
// squeezed under it.
async function checkLayout(page, where, viewport, placement, gridAlone) {
  const boxes = await page.evaluate(() => {
    const rect = (e) => { const r = e.getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height }; };
    return {
      companion: rect(document.getElementById('companion')),
      screen: rect(document.getElementById('screen')),
      keys: [...document.querySelectorAll('#keypad button, #controls button')]
        .filter((b) => b.getClientRects().length > 0).map((b) => ({ key: b.dataset.key ?? b.id, ...rect(b) })),
    };
  });
  const { companion: c, screen: s } = boxes;
  const inside = (b) => b.x >= -0.01 && b.y >= -0.01 && b.x + b.width <= viewport.width + 0.01 && b.y + b.height <= viewport.height + 0.01;
  const overlaps = (a, b) => a.x < b.x + b.width - 0.01 && b.x < a.x + a.width - 0.01 && a.y < b.y + b.height - 0.01 && b.y < a.y + a.height - 0.01;
  assert.ok(c.width > 100 && c.height > 40, `${where}: the companion is ${c.width}x${c.height}`);
  assert.ok(inside(c) && inside(s), `${where}: companion ${JSON.stringify(c)} or grid ${JSON.stringify(s)} leaves the viewport`);
  assert.ok(!overlaps(c, s), `${where}: the companion lies over the grid`);
  for (const key of boxes.keys) {
    assert.ok(!overlaps(key, c), `${where}: ${key.key} lies over the companion`);
    assert.ok(!overlaps(key, s), `${where}: ${key.key} lies over the grid`);
    assert.ok(inside(key), `${where}: ${key.key} leaves the viewport`);
  }
  if (placement === 'below') {
    assert.ok(c.y >= s.y + s.height, `${where}: the companion is not below the grid`);
    // Equal but for the float rounding of the grid's scale (drawn at 1/devicePixelRatio).
    assert.ok(Math.abs(s.width - gridAlone.width) < 0.01, `${where}: the grid is ${s.width} wide, ${gridAlone.width} without the companion`);
  } else {
    assert.ok(c.x >= s.x + s.width, `${where}: the companion is not beside the grid`);
  }
  console.log(`# ${where}: grid ${s.width}x${s.height} at ${s.x},${s.y}; companion ${c.width}x${c.height} at ${c.x},${c.y}`);
}

// The score and mark a read's screen shows after an answer: " 10 /80 分" on row 2, 對 or
// 錯 at the start of row 3.
function shownResult(block) {
  const mark = block.rows[2][0];
  const score = /^ *(-?\d+) *\/80/.exec(block.rows[1]);
  if (!score || (mark !== '對' && mark !== '錯')) return null;
  return `${mark === '對' ? 'Right' : 'Wrong'}: ${score[1]}/80 points`;
}

// Plays the golden level with `press`, English on: at each read the screen is the golden
// one and the companion shows the English of what it shows.
async function playWithEnglish(page, where, press, { onQuestionChart, startedAt } = {}) {
  const results = [];
  await replayGolden(page, golden, {
    where,
    press,
    startedAt,
    async atScreen({ block, index: i, where: at }) {
      const shown = await companion(page);
      assert.ok(shown.visible, `${at}: the companion is not shown`);
      if (i === 0) {
        assert.ok(shown.key === 'preface' && shown.text.includes('In step with "one country, two systems" after 1997'),
          `${at}: the companion does not show the preface: ${shown.key} ${shown.text}`);
        // Headed by its own title, in both languages, and only there.
        assert.equal(shown.heading, 'Preface', `${at}: heading`);
        assert.equal(shown.headingZh, '前言', `${at}: the heading's Chinese`);
        assert.equal(shown.text.split('Preface').length, 2, `${at}: the title is repeated: ${shown.text}`);
      } else if (i === 1) {
        assert.ok(shown.key === 'hong-kong-1989' && shown.part === 'question', `${at}: companion at ${shown.key} ${shown.part}`);
        assert.equal(shown.heading, "Hong Kong's political system (1989)", `${at}: heading`);
        assert.deepEqual(shown.candidates, HONG_KONG_1989, `${at}: candidates`);
        assert.ok(shown.text.includes('Members of the Legislative Council'), `${at}: the chart's fixed labels are missing`);
        const said = await spokenEnglish(page);
        assert.ok(said.includes('1: 14 elected members') && said.includes('9: Electoral college'),
          `${at}: the live region's English: ${said}`);
        if (onQuestionChart) await onQuestionChart();
      } else if (block.kind === 'read' && shownResult(block) &&
                 (block.row !== golden[i - 1].row || block.column !== golden[i - 1].column)) {
        // An answer taken: the cursor has moved on (a refused one leaves it where it was).
        const expected = shownResult(block);
        assert.ok(shown.part === 'answered' && shown.result === expected, `${at}: companion result ${shown.part} "${shown.result}", expected "${expected}"`);
        const style = `result ${expected.startsWith('Right') ? 'right' : 'wrong'}`;
        assert.equal(shown.resultStyle, style, `${at}: the result's style`);
        const said = await spokenEnglish(page);
        // The result alone: the chart's title and candidates were read when it was drawn.
        assert.ok(said === `${expected}.`, `${at}: the live region's English "${said}", expected "${expected}." alone`);
        results.push(expected);
        if (expected.startsWith('Wrong') && !results.slice(0, -1).some((r) => r.startsWith('Wrong'))) await axe(page, `${where}, after a wrong answer`);
      } else if (block.rows.some((r) => r.includes('TRY AGAIN'))) {
        const total = /總 分 = +(-?\d+)/.exec(block.rows.join('\n'))?.[1];
        assert.ok(shown.key === 'report' && shown.result === `Total score = ${total}`, `${at}: companion report "${shown.result}", total ${total}`);
      } else if (shown.part === 'answer') {
        assert.ok(shown.key === 'hong-kong-1989' && /^Score: \d+\/80 points$/.test(shown.result ?? ''),
          `${at}: the answer chart's companion result "${shown.result}"`);
      }
    },
  });
  assert.ok(results.some((r) => r.startsWith('Right')) && results.some((r) => r.startsWith('Wrong')),
    `${where}: the level gave no right and wrong answer to show: ${results.join(', ')}`);
  console.log(`# ${where}: results shown: ${results.join('; ')}`);
}

async function phonePortrait() {
  const where = 'phone portrait';
  const context = await suite.browser.newContext({ ...PORTRAIT, bypassCSP: true });
  const page = await open(context);
  const startedAt = await waitForRead(page, 0);
  assert.ok(!(await companion(page)).visible, `${where}: the companion is shown before the toggle`);
  const gridAlone = await page.locator('#screen').boundingBox();
  await page.locator('#english-toggle').tap();
  assert.ok(await page.getAttribute('#english-toggle', 'aria-pressed') === 'true', `${where}: the toggle does not show it is on`);
  assert.ok(await page.evaluate(() => document.activeElement?.id === 'screen'), `${where}: the toggle kept the focus`);
  await playWithEnglish(page, where, (key) => page.locator(`#keypad [data-key="${key}"]`).tap(), {
    startedAt,
    onQuestionChart: async () => {
      await checkLayout(page, `${where}, question chart`, PORTRAIT.viewport, 'below', gridAlone);
      const file = join(opts.out, 'companion_phone_portrait.png');
      await page.screenshot({ path: file });
      console.log(`# ${where}: screenshot ${file}`);
      await axe(page, `${where}, question chart`);
    },
  });
  page.checkErrors(where);
  // Remembered: on again after a reload, and off after it is turned off.
  await page.reload();
  await waitForRead(page, 0);
  assert.ok((await companion(page)).visible && await page.getAttribute('#english-toggle', 'aria-pressed') === 'true',
    `${where}: English is not on again after a reload`);
  await page.locator('#english-toggle').tap();
  await page.reload();
  await waitForRead(page, 0);
  assert.ok(!(await companion(page)).visible && await page.getAttribute('#english-toggle', 'aria-pressed') === 'false',
    `${where}: English is on after a reload though turned off`);
  page.checkErrors(`${where}, reloaded`);
  await context.close();
}

async function beside(where, options, screenshot) {
  const context = await suite.browser.newContext({ ...options, bypassCSP: true });
  await context.addInitScript(() => localStorage.setItem('polity.english', 'shown'));
  const page = await open(context);
  await waitForRead(page, 0);
  await page.keyboard.press('Enter');
  await waitForRead(page, 1);
  assert.ok((await companion(page)).candidates.length === 9, `${where}: the candidates are not listed`);
  await checkLayout(page, where, options.viewport, 'beside');
  if (screenshot) {
    const file = join(opts.out, screenshot);
    await page.screenshot({ path: file });
    console.log(`# ${where}: screenshot ${file}`);
    await axe(page, where);
  }
  page.checkErrors(where);
  await context.close();
}

// A whole game with English on, at every screen: each entry once and none repeating the
// heading; the 1997 interlude and the mainstream title headed by their own titles; the
// mainstream table without the notes' heading that has scrolled off the screen; nothing
// wider than the companion (a long title wraps). On a phone, whose grid is drawn at
// 1/devicePixelRatio, the screens with a glyph narrower than the font's (a Big5 byte left
// alone, drawn squeezed) are compared too.
async function wholeGame(where, options) {
  const context = await suite.browser.newContext({ ...options, bypassCSP: true });
  await context.addInitScript(() => localStorage.setItem('polity.english', 'shown'));
  const page = await open(context);
  const perfect = parseGolden(readFileSync(join(dirname(opts.golden), 'perfect_game.txt'), 'utf8'));
  const seen = new Set();
  let titleRead = null;
  await replayGolden(page, perfect, {
    where,
    async atScreen({ block, index, where: at }) {
      // From the 1989 answer chart to the 1991 chart the title changes by two digits: it
      // is read whole, in Chinese and in English.
      const titled = (b, title) => b?.rows.some((r) => r.includes(title));
      if (titled(block, '香港政制(1991)') && titled(perfect[index - 1], '香港政制(1989)')) {
        titleRead = await page.evaluate(() => [...document.querySelectorAll('#spoken p')].map((p) => p.textContent));
        assert.ok(titleRead.some((line) => line.includes('香港政制(1991)')) &&
          titleRead.some((line) => line.includes("Hong Kong's political system (1991)")),
          `${at}: the live region reads ${JSON.stringify(titleRead)}`);
      }
      const shown = await companion(page);
      assert.ok(shown.scrollWidth <= shown.clientWidth + 1, `${at}: the companion is ${shown.scrollWidth} wide in ${shown.clientWidth}`);
      const heading = `${shown.heading}${shown.headingZh === null ? '' : ` ${shown.headingZh}`}`;
      const repeated = shown.entries.filter((e, i) => shown.entries.indexOf(e) !== i || e === heading);
      assert.deepEqual(repeated, [], `${at}: ${shown.key} lists these twice`);
      if (seen.has(shown.key)) return;
      seen.add(shown.key);
      console.log(`# ${where}, ${shown.key}: ${shown.text.replace(/\n+/g, ' | ')}`);
      if (shown.key === 'interlude-1997') {
        assert.equal(shown.heading, 'Proposals for the political system after 1997', `${at}: heading`);
        assert.equal(shown.headingZh, '97 政制方案', `${at}: the heading's Chinese`);
      } else if (shown.key === 'mainstream-title') {
        assert.equal(shown.headingZh, '89年經修政後經草委全體大會通過之主流政制方案', `${at}: heading`);
      } else if (shown.key === 'mainstream-table') {
        assert.ok(!shown.text.includes('Notes') && !shown.text.includes('註釋'), `${at}: the scrolled-off notes heading is listed`);
        assert.ok(shown.entries[0].startsWith('Composition of the Legislative Council'), `${at}: first entry ${shown.entries[0]}`);
      }
    },
  });
  assert.ok(titleRead !== null, `${where}: the 1991 chart never followed the 1989 answer chart`);
  assert.ok(['interlude-1997', 'proposal-89', 'mainstream-title', 'mainstream-table', 'conclusion'].every((k) => seen.has(k)),
    `${where}: screens seen ${[...seen].join(', ')}`);
  page.checkErrors(where);
  await context.close();
}

test('phone portrait: a level with English, below the grid, read aloud, remembered', phonePortrait);
test('desktop: a whole game, each screen with its English once', () => wholeGame('whole game', DESKTOP));
test('phone portrait: a whole game, each screen with its English once', () => wholeGame('whole game, phone portrait', PORTRAIT));
test('desktop: beside the grid', () => beside('desktop', DESKTOP, 'companion_desktop.png'));
test('phone landscape: beside the grid', () => beside('phone landscape', LANDSCAPE, null));
