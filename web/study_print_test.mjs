// SPDX-License-Identifier: MIT
// The study view on paper, in headless Chromium: in print emulation at the printable size
// of A4 and US Letter, each level's page is black on white, its whole grid of 80 by 25
// cells inside the printable width and filling it, its title above and its key (or, with
// the questions shown, its candidates) below, no control, all on one sheet; printed to
// PDF, one page whose text is real text; print all, from charts.html and polity.html, one
// document of a page a level, and the view on screen the same before and after.
// Usage: node study_print_test.mjs [--site DIR]
import assert from 'node:assert/strict';
import { resolve } from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { DESKTOP, opener } from './test/open.mjs';
import { pdfPages } from './test/pdf_text.mjs';
import { snapshot } from './test/snapshot.mjs';
import { browserSuite } from './test/suite.mjs';

const suite = browserSuite('study print test');
const { opts } = suite;
const open = opener(suite);
const polityFile = () => pathToFileURL(resolve(opts.site, 'polity.html')).href;

// Paper sizes in mm, as page.pdf names them.
const PAPERS = { A4: { width: 210, height: 297 }, Letter: { width: 215.9, height: 279.4 } };
// A poster, wide enough for the screen's layout of the key beside the grid.
const POSTER = { A2: { width: 420, height: 594 } };
const PX_PER_MM = 96 / 25.4;

// The page's own margin (its @page rule), in mm.
const pageMargin = (page) => page.evaluate(() => {
  const rules = [...document.styleSheets].flatMap((sheet) => [...sheet.cssRules]);
  const rule = rules.find((r) => r instanceof CSSPageRule);
  const margin = /^([\d.]+)mm$/.exec(rule?.style.margin ?? '');
  return margin ? Number(margin[1]) : null;
});

// The page laid out for print at a paper's printable size (what page.pdf lays out).
async function emulatePaper(page, paper) {
  const margin = await pageMargin(page);
  assert.ok(margin !== null && margin > 0, 'the view has no @page margin in mm');
  const { width, height } = PAPERS[paper] ?? POSTER[paper];
  const size = { width: Math.floor((width - 2 * margin) * PX_PER_MM), height: Math.floor((height - 2 * margin) * PX_PER_MM) };
  await page.setViewportSize(size);
  await page.emulateMedia({ media: 'print' });
  await page.evaluate(() => document.fonts.ready);
  return size;
}

// Back to the screen, as the page is before a print: no media emulated (a page emulating
// `screen` would print to PDF as on screen).
async function toScreen(page) {
  await page.emulateMedia({ media: null });
  await page.setViewportSize(DESKTOP.viewport);
}

// What the printed section shows, measured: its parts' boxes, what is visible, and every
// text's colour and every background under it that is not white or transparent.
const printed = (page, key) => page.evaluate((id) => {
  const visible = (e) => e !== null && e.checkVisibility();
  const box = (e) => {
    const r = e.getBoundingClientRect();
    return { left: r.left, right: r.right, top: r.top, bottom: r.bottom, width: r.width };
  };
  const section = document.getElementById(id);
  const grids = [...section.querySelectorAll('.study-grid')].filter(visible);
  const tables = [...section.querySelectorAll('table')].filter(visible);
  const notBlack = [];
  const notWhite = new Set();
  const paper = (c) => c === 'rgba(0, 0, 0, 0)' || c === 'rgb(255, 255, 255)';
  for (const e of [document.documentElement, document.body, ...document.querySelectorAll('#study *')]) {
    if (!visible(e)) continue;
    const style = getComputedStyle(e);
    if (!paper(style.backgroundColor)) notWhite.add(`${e.tagName}.${e.className}: ${style.backgroundColor}`);
    const ownText = [...e.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.data.trim() !== '');
    if (ownText && style.color !== 'rgb(0, 0, 0)') notBlack.push(`${e.tagName}.${e.className} "${e.textContent.slice(0, 20)}": ${style.color}`);
    if (/^T[DH]$/.test(e.tagName) && style.borderTopColor !== 'rgb(0, 0, 0)') notBlack.push(`${e.tagName}'s border: ${style.borderTopColor}`);
  }
  const controls = [...document.querySelectorAll('#study nav, #study button, #study .study-title, #study a')].filter(visible)
    .map((e) => `${e.tagName}.${e.className}`);
  const shown = [...document.querySelectorAll('#study .study-screen')].filter(visible).map((s) => s.id);
  const game = [...document.body.children].filter((e) => e.id !== 'study' && visible(e)).map((e) => e.id || e.tagName);
  return {
    shown, game, controls, notBlack, notWhite: [...notWhite],
    title: visible(section.querySelector('h2')) ? box(section.querySelector('h2')) : null,
    grids: grids.map((g) => ({ box: box(g), kind: g.parentElement.className,
      rows: [...g.querySelectorAll('.row')].map(box) })),
    tables: tables.map((t) => ({ box: box(t), kind: t.className, rows: t.tBodies[0].rows.length })),
    section: box(section),
    levels: [...document.querySelectorAll('#study .study-screen[data-kind="level"]')].map((s) => s.id),
    boxes: section.querySelectorAll('.study-key tbody tr').length,
    candidates: section.querySelectorAll('.study-candidates tbody tr').length,
  };
}, `chart=${key}`);

// One level's page as print lays it out: `questions` says which chart the address shows.
function assertLevelPage(shown, { key, paper, size, questions }) {
  const where = `${paper} #chart=${key}${questions ? '&questions' : ''}`;
  assert.deepEqual(shown.shown, [`chart=${key}`], `${where}: the screens printed`);
  assert.deepEqual(shown.game, [], `${where}: the game's page prints too`);
  assert.deepEqual(shown.controls, [], `${where}: controls print`);
  assert.deepEqual(shown.notBlack, [], `${where}: text not black`);
  assert.deepEqual(shown.notWhite, [], `${where}: a background not white`);
  assert.equal(shown.grids.length, 1, `${where}: grids printed`);
  const [grid] = shown.grids;
  assert.equal(grid.kind, questions ? 'study-questions' : 'study-answers', `${where}: the chart printed`);
  assert.equal(grid.rows.length, 25, `${where}: the grid's rows`);
  for (const [r, row] of grid.rows.entries()) {
    assert.ok(row.left >= -0.5 && row.right <= size.width + 0.5, `${where}: row ${r + 1} (${row.left}..${row.right}) leaves the printable width ${size.width}`);
  }
  assert.ok(grid.box.width >= size.width * 0.985, `${where}: the grid is ${grid.box.width} px of the page's ${size.width}`);
  assert.ok(shown.title && shown.title.bottom <= grid.box.top + 0.5, `${where}: the title is not above the grid`);
  assert.equal(shown.tables.length, 1, `${where}: tables printed`);
  const [table] = shown.tables;
  assert.equal(table.kind, questions ? 'study-candidates' : 'study-key', `${where}: the table printed`);
  assert.equal(table.rows, questions ? shown.candidates : shown.boxes, `${where}: the table's rows`);
  assert.ok(table.box.top >= grid.box.bottom - 0.5, `${where}: the table is not below the grid`);
  assert.ok(table.box.right <= size.width + 0.5, `${where}: the table leaves the printable width`);
  assert.ok(shown.section.bottom - shown.title.top <= size.height, `${where}: the page (${shown.section.bottom - shown.title.top} px) is taller than a sheet (${size.height})`);
}

// The grid read back cell by cell in print is the grid shown on screen, whole.
async function assertSameGrid(page, selector, onScreen, where) {
  const inPrint = await snapshot(page, selector);
  assert.deepEqual(inPrint.problems, [], `${where}: the grid's cells in print`);
  assert.deepEqual(inPrint.rows, onScreen, `${where}: the grid's text in print`);
}

const pdfPageCount = (pdf) => Number(/\/Type \/Pages\s*\/Count (\d+)/.exec(pdf.toString('latin1'))?.[1]);
const squeezed = (text) => text.normalize('NFKC').replace(/\s+/g, '');

let levels = null;
async function levelKeys() {
  if (levels) return levels;
  const { page, done } = await open(DESKTOP, { path: 'charts.html' });
  levels = await page.evaluate(() => [...document.querySelectorAll('#study .study-screen[data-kind="level"]')]
    .map((s) => s.id.slice('chart='.length)));
  await done('the index');
  assert.ok(levels.length >= 8, `levels in the view: ${levels}`);
  return levels;
}

test('each level\'s page in print, on A4, Letter and an A2 poster: black on white, the whole grid at the full width, its title and key below, no control, one sheet', async () => {
  const keys = await levelKeys();
  const { page, done } = await open(DESKTOP, { path: 'charts.html' });
  for (const key of keys) {
    for (const questions of [false, true]) {
      const hash = `#chart=${key}${questions ? '&questions' : ''}`;
      await toScreen(page);
      await page.evaluate((h) => { location.hash = h; }, hash);
      const selector = `[id="chart=${key}"] .study-${questions ? 'questions' : 'answers'} .study-grid`;
      const onScreen = (await snapshot(page, selector)).rows;
      for (const paper of [...Object.keys(PAPERS), ...Object.keys(POSTER)]) {
        const size = await emulatePaper(page, paper);
        assertLevelPage(await printed(page, key), { key, paper, size, questions });
        await assertSameGrid(page, selector, onScreen, `${paper} ${hash}`);
      }
    }
  }
  await done('a level\'s page in print');
});

// A level shown on screen, and what its printed page must carry: its title, its answer
// chart's rows, its key's caption and rows (each row's cells).
async function showLevel(page, key) {
  await page.evaluate((h) => { location.hash = h; }, `#chart=${key}`);
  await page.evaluate(() => document.fonts.ready);
  return page.evaluate((id) => {
    const section = document.getElementById(id);
    return {
      title: section.querySelector('h2').textContent,
      rows: [...section.querySelectorAll('.study-answers .row')].map((r) => r.textContent),
      caption: section.querySelector('.study-key caption').textContent,
      key: [...section.querySelectorAll('.study-key tbody tr')].map((tr) => [...tr.cells].map((c) => c.textContent)),
    };
  }, `chart=${key}`);
}

test('a level printed to PDF on A4 and Letter: one page, its title, grid and key as real text, no image', async () => {
  const keys = await levelKeys();
  const { page, done } = await open(DESKTOP, { path: 'charts.html' });
  for (const key of [keys[0], 'united-kingdom', keys.at(-1)]) {
    const expected = await showLevel(page, key);
    for (const paper of Object.keys(PAPERS)) {
      const where = `${paper} PDF of #chart=${key}`;
      const pdf = await page.pdf({ format: paper });
      const pages = pdfPages(pdf);
      assert.equal(pages.length, 1, `${where}: pages`);
      assert.equal(pdfPageCount(pdf), 1, `${where}: the page tree's count`);
      assert.equal(pages[0].images, 0, `${where}: images on the page`);
      const text = squeezed(pages[0].text);
      assert.ok(text.startsWith(squeezed(expected.title)), `${where}: the title is not the page's first text: ${text.slice(0, 60)}`);
      // The grid's text in order, row by row, then the key's.
      let at = 0;
      for (const [r, row] of expected.rows.entries()) {
        const found = text.indexOf(squeezed(row), at);
        assert.ok(found >= 0, `${where}: row ${r + 1} of the grid is not in the page's text after the rows before it: ${row.trim()}`);
        at = found + squeezed(row).length;
      }
      for (const cells of expected.key) {
        const found = text.indexOf(squeezed(cells.join('')), at);
        assert.ok(found >= 0, `${where}: the key's row ${cells.join(' | ')} is not in the page's text after the grid`);
        at = found;
      }
    }
  }
  await done('a level to PDF');
});

test('a level on A4 and Letter landscape, where its grid and key do not fit one sheet: the grid on the first, the key whole on the second', async () => {
  const keys = await levelKeys();
  const { page, done } = await open(DESKTOP, { path: 'charts.html' });
  // The level with the longest key.
  const rows = await page.evaluate((all) => all.map((k) => document.getElementById(`chart=${k}`).querySelectorAll('.study-key tbody tr').length), keys);
  const key = keys[rows.indexOf(Math.max(...rows))];
  const expected = await showLevel(page, key);
  for (const paper of Object.keys(PAPERS)) {
    const where = `${key} on ${paper} landscape`;
    const pages = pdfPages(await page.pdf({ format: paper, landscape: true }));
    assert.equal(pages.length, 2, `${where}: pages`);
    const [first, second] = pages.map((p) => squeezed(p.text));
    assert.ok(first.startsWith(squeezed(expected.title)) && first.includes(squeezed(expected.rows.at(-1))), `${where}: the first page is not the title and the whole grid`);
    assert.ok(second.startsWith(squeezed(expected.caption)), `${where}: the second page does not begin with the key: ${second.slice(0, 40)}`);
    for (const cells of expected.key) assert.ok(second.includes(squeezed(cells.join(''))), `${where}: the key's row ${cells.join(' | ')} is not on the second page`);
  }
  await done('a level in landscape');
});

// The view as the screen shows it: what is visible, the address, the focus, and a picture.
const screenState = async (page) => ({
  ...(await page.evaluate(() => ({
    hash: location.hash,
    shown: [...document.querySelectorAll('#study .study-screen, #study .study-index, #screen')]
      .filter((e) => e.checkVisibility()).map((e) => e.id),
    classes: [...document.getElementById('study').classList].filter((c) => c.startsWith('printing-')).join(' '),
    focus: document.activeElement?.dataset.printAll ?? document.activeElement?.id ?? document.activeElement?.tagName,
  }))),
  picture: (await page.screenshot()).toString('base64'),
});

// Print all from the index of `path`, window.print taken over to see the classes it is
// called with (headless Chromium's own never ends); then the PDF page.pdf makes of it,
// and the afterprint that page.pdf ends with.
async function printAll(page, what) {
  await page.evaluate(() => {
    window.printCalls = [];
    window.print = () => window.printCalls.push([...document.getElementById('study').classList].filter((c) => c.startsWith('printing-')).join(' '));
  });
  const button = page.locator(`#index button[data-print-all="${what}"]`);
  await button.focus();
  const before = await screenState(page);
  await button.click();
  const during = await screenState(page);
  const calls = await page.evaluate(() => window.printCalls);
  return { before, during, calls };
}

for (const [edition, polity] of [['charts.html', false], ['polity.html from disk', true]]) {
  test(`${edition}: print all is one document, a page a level with its answers and key (or its questions and candidates); the view unchanged`, async () => {
    const keys = await levelKeys();
    const { page, done } = await open(DESKTOP, { path: 'charts.html#index' });
    if (polity) await page.goto(`${polityFile()}#index`);
    await page.waitForFunction(() => document.querySelector('#index button[data-print-all]')?.checkVisibility());
    for (const [what, chart, table] of [['answers', 'study-answers', 'study-key'], ['questions', 'study-questions', 'study-candidates']]) {
      for (const paper of Object.keys(PAPERS)) {
        const where = `${edition} print all ${what} on ${paper}`;
        const { before, during, calls } = await printAll(page, what);
        assert.equal(calls.length, 1, `${where}: window.print calls`);
        assert.deepEqual(calls[0].split(' ').sort(), ['printing-all', `printing-${what}`], `${where}: the classes print sees`);
        assert.deepEqual({ ...during, picture: during.picture === before.picture }, { ...before, classes: calls[0], picture: true },
          `${where}: the screen changed while printing`);
        const pages = pdfPages(await page.pdf({ format: paper }));
        assert.equal(pages.length, keys.length, `${where}: pages, one a level`);
        for (const [n, key] of keys.entries()) {
          const title = await page.evaluate((id) => document.getElementById(id).querySelector('h2').textContent, `chart=${key}`);
          assert.ok(squeezed(pages[n].text).startsWith(squeezed(title)), `${where}: page ${n + 1} is not ${key}'s`);
        }
        // page.pdf ends in afterprint, as a print does: the classes go with it.
        const after = await screenState(page);
        assert.deepEqual({ ...after, picture: after.picture === before.picture }, { ...before, picture: true }, `${where}: the view after printing`);
      }
      // On a sheet tall enough for three levels, still a level a sheet.
      await printAll(page, what);
      const tall = pdfPages(await page.pdf({ width: '120mm', height: '500mm' }));
      assert.equal(tall.length, keys.length, `${edition} print all ${what} on a tall sheet: pages, one a level`);
      // What print lays out while the classes are on: every level, its chosen chart and
      // table, its grid inside the printable width, nothing of the game's page.
      await printAll(page, what);
      for (const paper of Object.keys(PAPERS)) {
        const where = `${edition} print all ${what} laid out for ${paper}`;
        const size = await emulatePaper(page, paper);
        const laidOut = await page.evaluate(() => [...document.querySelectorAll('#study .study-screen')]
          .filter((s) => s.checkVisibility()).map((s) => ({
            id: s.id,
            charts: [...s.querySelectorAll('.study-answers, .study-questions')].filter((e) => e.checkVisibility()).map((e) => e.className),
            tables: [...s.querySelectorAll('table')].filter((e) => e.checkVisibility()).map((e) => e.className),
            right: Math.max(...[...s.querySelectorAll('.study-grid .row')].filter((r) => r.checkVisibility())
              .map((r) => r.getBoundingClientRect().right)),
            controls: [...s.querySelectorAll('nav, a, button')].filter((e) => e.checkVisibility()).length,
          })));
        assert.deepEqual(laidOut.map((s) => s.id), keys.map((k) => `chart=${k}`), `${where}: the screens printed`);
        for (const s of laidOut) {
          assert.deepEqual([s.charts, s.tables, s.controls], [[chart], [table], 0], `${where}: ${s.id}'s parts`);
          assert.ok(s.right <= size.width + 0.5, `${where}: ${s.id}'s grid leaves the printable width`);
        }
        const game = await page.evaluate(() => [...document.body.children].filter((e) => e.id !== 'study' && e.checkVisibility()).length);
        assert.equal(game, 0, `${where}: the game's page prints too`);
      }
      await toScreen(page);
      await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
    }
    // The browser's own print afterwards prints the chart shown, alone.
    const { title } = await showLevel(page, 'france');
    const single = pdfPages(await page.pdf({ format: 'A4' }));
    assert.equal(single.length, 1, `${edition}: a chart printed after print all: pages`);
    assert.ok(squeezed(single[0].text).startsWith(squeezed(title)), `${edition}: a chart printed after print all: ${single[0].text.slice(0, 40)}`);
    await done(`${edition} print all`);
  });
}

test('print all, cancelled: the afterprint of a print that never printed takes the classes away too', async () => {
  const { page, done } = await open(DESKTOP, { path: 'charts.html#index' });
  const { calls } = await printAll(page, 'answers');
  assert.equal(calls.length, 1, 'window.print calls');
  await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
  assert.equal(await page.evaluate(() => [...document.getElementById('study').classList].filter((c) => c.startsWith('printing-')).join(' ')), '', 'the classes after a cancelled print');
  // A second press after the first: the other kind alone.
  await printAll(page, 'answers');
  const { calls: second } = await printAll(page, 'questions');
  assert.deepEqual(second[0].split(' ').sort(), ['printing-all', 'printing-questions'], 'the classes of a second press');
  await done('print all cancelled');
});

test('polity.html\'s game prints as it did, the view\'s print style no part of it while the view is hidden; charts.html\'s index on white', async () => {
  const { page, done } = await open(DESKTOP, { path: 'charts.html' });
  await page.goto(polityFile());
  await page.waitForFunction(() => document.getElementById('screen')?.checkVisibility());
  const colours = () => page.evaluate(() => ({
    study: document.getElementById('study').checkVisibility(),
    screen: document.getElementById('screen').checkVisibility(),
    html: getComputedStyle(document.documentElement).backgroundColor,
    body: [getComputedStyle(document.body).backgroundColor, getComputedStyle(document.body).color],
  }));
  const onScreen = await colours();
  await page.emulateMedia({ media: 'print' });
  assert.deepEqual(await colours(), onScreen, 'polity.html\'s game in print');
  // charts.html with no screen named shows its index, which prints on white too.
  await page.goto(`${suite.url}charts.html`);
  const index = await page.evaluate(() => [document.documentElement, document.body].map((e) => getComputedStyle(e).backgroundColor));
  assert.ok(index.every((c) => c === 'rgb(255, 255, 255)' || c === 'rgba(0, 0, 0, 0)'), `charts.html's index in print: ${index}`);
  assert.deepEqual([onScreen.study, onScreen.screen], [false, true], 'polity.html: what shows');
  await done('polity.html\'s game in print');
});
