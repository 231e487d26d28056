// SPDX-License-Identifier: MIT
// The grid readable at every size, in headless Chromium: on phones of 320 to 412 CSS px at
// device scales 1 to 4, both ways up, the cell is whole device pixels, as large as the slot
// allows, and every glyph of a row starts on a whole device pixel; at browser zoom 50 to
// 400 % on a 1280 x 800 window the whole grid stays in view and its cell does not shrink
// as the zoom grows; the one-file edition's font licence, open or closed, leaves the grid
// the size it has in index.html; the end note and the controls beside the grid wrap; in
// every layout, during a game and after its end, every control is whole and apart.
// Usage: node sizes_test.mjs [--site DIR] [--out DIR] (defaults: the folders `make web` builds)
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { axe } from './test/axe.mjs';
import { findChromium, launchWithPreferences } from './test/browser.mjs';
import { DEFAULTS, browserSuite } from './test/suite.mjs';
import { DESKTOP, PHONE, opener, toFirstChart } from './test/open.mjs';
import { waitForEnd } from './test/play.mjs';
import { snapshot } from './test/snapshot.mjs';

const suite = browserSuite('sizes test', { out: DEFAULTS.out });
const open = opener(suite);

const WIDTHS = [[320, 568], [360, 780], [390, 844], [412, 915]];
const SCALES = [1, 2, 2.625, 3, 4];
const ZOOMS = [0.5, 0.67, 0.8, 0.9, 1, 1.1, 1.25, 1.5, 1.75, 2, 2.5, 3, 4];

// The grid as drawn: its cell in CSS and device pixels, its box, the room its slot gives
// it, and the device-pixel offsets of the glyphs of rows 1-3 from the whole pixel.
const measure = (page) => page.evaluate(() => {
  const scale = devicePixelRatio;
  const screen = document.getElementById('screen').getBoundingClientRect();
  const slot = document.getElementById('slot');
  const cell = screen.width / 80;
  const range = document.createRange();
  let offGrid = 0;
  for (const row of [...document.querySelectorAll('#screen .row')].slice(0, 3)) {
    for (const node of row.childNodes) {
      if (node.nodeType !== Node.TEXT_NODE) continue;
      for (let i = 0; i < node.data.length; i++) {
        range.setStart(node, i);
        range.setEnd(node, i + 1);
        const x = range.getBoundingClientRect().left * scale;
        offGrid = Math.max(offGrid, Math.abs(x - Math.round(x)));
      }
    }
  }
  return { scale, cell, device: Math.round(cell * scale * 1000) / 1000, offGrid, slot: { width: slot.clientWidth, height: slot.clientHeight },
    box: { left: screen.left, top: screen.top, right: screen.right, bottom: screen.bottom },
    viewport: { width: innerWidth, height: innerHeight } };
});
const whole = (x) => Math.abs(x - Math.round(x)) < 1e-3;

// ---- Phones --------------------------------------------------------------------------

function phoneCells() {
  for (const [width, height] of WIDTHS) {
    for (const scale of SCALES) {
      for (const [way, viewport] of [['portrait', { width, height }], ['landscape', { width: height, height: width }]]) {
        const where = `${width} px at ${scale}, ${way}`;
        test(where, async () => {
          const { page, done } = await open({ ...PHONE, viewport, deviceScaleFactor: scale });
          await toFirstChart(page);
          const m = await measure(page);
          assert.ok(whole(m.device), `${where}: cell ${m.cell} CSS px is ${m.device} device px`);
          // As large as the slot allows: one device pixel more would not fit (3 px margin for the outline).
          const next = (Math.round(m.device) + 1) / scale;
          assert.ok(next * 80 > m.slot.width - 6 || next * 50 > m.slot.height - 6,
            `${where}: cell ${m.device} device px, but ${Math.round(m.device) + 1} fits ${JSON.stringify(m.slot)}`);
          assert.ok(m.offGrid < 0.05, `${where}: a glyph starts ${m.offGrid.toFixed(3)} device px off the pixel grid`);
          assert.ok(m.box.left >= 0 && m.box.right <= m.viewport.width + 0.01, `${where}: the grid leaves the viewport ${JSON.stringify(m.box)}`);
          if (way === 'portrait') console.log(`# ${width} px x${scale}: cell ${m.cell.toFixed(3)} CSS px = ${m.device.toFixed(2)} device px, grid ${(m.cell * 80).toFixed(1)} CSS px wide`);
          await done(where);
        });
      }
    }
  }
}

// ---- Browser zoom --------------------------------------------------------------------

// Zoom z on a 1280 x 800 window: a viewport of 1280/z x 800/z CSS px at device scale z.
function zoom() {
  let atHundred = null;
  let previous = null;
  for (const z of ZOOMS) {
    const where = `zoom ${Math.round(z * 100)} %`;
    test(where, async () => {
      const viewport = { width: Math.round(1280 / z), height: Math.round(800 / z) };
      const { page, done } = await open({ viewport, deviceScaleFactor: z });
      await toFirstChart(page);
      const m = await measure(page);
      const shot = await snapshot(page);
      const inView = m.box.left >= -0.01 && m.box.top >= -0.01 && m.box.right <= viewport.width + 0.01 && m.box.bottom <= viewport.height + 0.01;
      assert.ok(inView, `${where}: the grid ${JSON.stringify(m.box)} is not wholly in the ${viewport.width}x${viewport.height} view`);
      assert.ok(shot.problems.length === 0, `${where}: ${shot.problems.slice(0, 2).join('; ')}`);
      assert.ok(whole(m.device), `${where}: cell ${m.device} device px`);
      // The controls are still there, below the grid where both do not fit side by side.
      const stop = await page.locator('#stop').boundingBox();
      assert.ok(stop !== null && (stop.y >= m.box.bottom - 0.5 || stop.x >= m.box.right - 0.5), `${where}: Stop at ${JSON.stringify(stop)} over the grid`);
      if (z === 2.5) await axe(page, `${where}, the grid first`);
      if (z === 1) atHundred = m.device;
      if (z > 1) assert.ok(m.device >= atHundred - 2, `${where}: cell ${m.device} device px, ${atHundred} at 100 %`);
      if (z > 1.5 && previous !== null) assert.ok(m.device >= previous, `${where}: cell ${m.device} device px, smaller than ${previous} at the zoom before`);
      previous = m.device;
      console.log(`# zoom ${Math.round(z * 100)} %: cell ${m.device} device px (${m.cell.toFixed(2)} CSS), Stop ${stop && stop.y + stop.height <= viewport.height ? 'in view' : 'below the view'}`);
      await done(where);
    });
  }
}

// ---- A change of scale alone -----------------------------------------------------------

// The window moved to a screen of another scale: the viewport keeps its size in CSS px,
// nothing is resized, and the cell must still come out whole device pixels of the new scale.
function scaleChange() {
  test('device scale changed alone', async () => {
    const { context, page, done } = await open(DESKTOP);
    await toFirstChart(page);
    const cdp = await context.newCDPSession(page);
    for (const scale of [1.5, 1.25, 2]) {
      await cdp.send('Emulation.setDeviceMetricsOverride', { ...DESKTOP.viewport, deviceScaleFactor: scale, mobile: false });
      await cdp.send('Page.captureScreenshot');  // a frame at the new scale, as a real screen draws
      await page.waitForFunction((s) => devicePixelRatio === s, scale);
      await page.waitForTimeout(100);
      const m = await measure(page);
      assert.ok(whole(m.device) && m.offGrid < 0.05,
        `scale ${scale} alone: cell ${m.device} device px, a glyph ${m.offGrid.toFixed(3)} device px off the pixel grid`);
    }
    await cdp.detach();
    await done('device scale changed alone');
  });
}

// ---- The one-file edition's licence --------------------------------------------------

function licenceRoom() {
  for (const viewport of [DESKTOP.viewport, PHONE.viewport]) {
    const where = `font licence at ${viewport.width}x${viewport.height}`;
    test(where, async () => {
      const options = viewport === PHONE.viewport ? PHONE : DESKTOP;
      const served = await open(options);
      await toFirstChart(served.page);
      const expected = (await measure(served.page)).cell;
      await served.done(`${where}, index.html`);
      const { page, done } = await open(options, { path: 'polity.html' });
      await toFirstChart(page);
      const closed = (await measure(page)).cell;
      await page.click('.font-licence > summary');
      await page.waitForTimeout(100);
      const opened = await measure(page);
      const text = await page.locator('.font-licence').evaluate((d) => d.open && d.innerText.includes('SIL OPEN FONT LICENSE'));
      assert.ok(text, `${where}: the licence text is not shown when opened`);
      await axe(page, `${where}, open`);
      assert.ok(closed === expected && opened.cell === expected,
        `${where}: cell ${expected} in index.html, ${closed} with the licence closed, ${opened.cell} open`);
      console.log(`# ${where}: cell ${expected} CSS px in index.html, ${closed} closed, ${opened.cell} open`);
      await done(where);
    });
  }
}

// ---- The end note and the controls beside the grid -----------------------------------

// A landscape desktop with the keypad and the English shown, the program ended: nothing
// of the note or of a control is cut off, and nothing lies over the grid.
function endNoteWraps() {
  for (const viewport of [DESKTOP.viewport, { width: 1024, height: 600 }]) {
    const where = `end note at ${viewport.width}x${viewport.height}`;
    test(where, async () => {
      const { page, done } = await open({ viewport });
      await toFirstChart(page);
      await page.click('#keypad-toggle');
      await page.click('#english-toggle');
      await page.keyboard.press('Control+c');
      await waitForEnd(page);
      const cut = await page.evaluate(() => {
        const grid = document.getElementById('screen').getBoundingClientRect();
        const items = [...document.querySelectorAll('#controls > *, #keypad > button')].filter((e) => e.getClientRects().length > 0);
        const range = document.createRange();
        return items.flatMap((e) => {
          const r = e.getBoundingClientRect();
          // The text's own extent, which a button clips to its box.
          range.selectNodeContents(e);
          const t = range.getBoundingClientRect();
          const over = r.left < grid.right && grid.left < r.right && r.top < grid.bottom && grid.top < r.bottom;
          const clipped = t.left < r.left - 1 || t.right > r.right + 1 || t.top < r.top - 1 || t.bottom > r.bottom + 1 ||
            r.right > innerWidth + 0.5 || r.bottom > innerHeight + 0.5;
          return over || clipped ? [`${e.id || e.dataset.key}: ${over ? 'over the grid' : 'cut off'} (text ${t.left.toFixed(0)}-${t.right.toFixed(0)} in ${r.left.toFixed(0)}-${r.right.toFixed(0)})`] : [];
        });
      });
      assert.ok(cut.length === 0, `${where}: ${cut.join('; ')}`);
      await done(where);
    });
  }
}

// A phone with the keypad, the English off, a game stopped by Ctrl+C with the viewport
// unchanged: the grid keeps its size and place (the final report is drawn as the game
// was), with and without a browser minimum font size, and the end note is whole and apart.
function endKeepsTheGrid() {
  const box = (page) => page.evaluate(() => {
    const b = document.getElementById('screen').getBoundingClientRect();
    return [b.left, b.top + scrollY, b.width, b.height].map((x) => Math.round(x * 100) / 100);
  });
  for (const [width, height, scale, minimum] of [[360, 640, 3, 0], [360, 640, 2, 0], [390, 844, 3, 24]]) {
    const where = `the end keeps the grid at ${width}x${height} x${scale}${minimum ? `, minimum font ${minimum} px` : ''}`;
    test(where, async () => {
      const options = { ...PHONE, viewport: { width, height }, deviceScaleFactor: scale, bypassCSP: true };
      const profile = minimum ? mkdtempSync(join(tmpdir(), 'polity-minimum-font-')) : null;
      const context = minimum
        ? await launchWithPreferences(findChromium(), profile, { webkit: { webprefs: { minimum_font_size: minimum, minimum_logical_font_size: minimum } } }, options)
        : await suite.browser.newContext(options);
      try {
        await context.addInitScript(() => { localStorage.setItem('polity.keypad', 'shown'); localStorage.setItem('polity.english', 'hidden'); });
        const page = context.pages()[0] ?? await context.newPage();
        await page.goto(suite.url);
        await toFirstChart(page);
        const before = await box(page);
        await page.keyboard.press('Control+c');
        await waitForEnd(page);
        await page.waitForFunction(() => document.getElementById('end-note').textContent !== '');
        // Two frames: a refit the end caused has been applied.
        await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
        assert.deepEqual(await box(page), before, `${where}: the grid's box [left, top, width, height] changed at the end`);
        const faults = await layoutFaults(page);
        const note = await page.evaluate(() => document.getElementById('end-note').getClientRects().length);
        assert.ok(note > 0 && faults.length === 0, `${where}: after the end, ${note ? '' : 'the end note not shown; '}${faults.slice(0, 6).join('; ')}`);
      } finally {
        await context.close();
        if (profile) rmSync(profile, { recursive: true, force: true });
      }
    });
  }
}

// A phone with the keypad and the English under a large browser minimum font size, which
// leaves the English panel's row little or no height: the panel's box lies over no key,
// loaded upright, or loaded on its side, the game ended and the phone turned upright.
function englishApartFromTheKeys() {
  for (const [minimum, first, turned] of [[24, [640, 360], [360, 640]], [36, [390, 844], null]]) {
    const where = `the English apart from the keys, minimum font ${minimum} px, ${first.join('x')}${turned ? ` turned to ${turned.join('x')}` : ''}`;
    test(where, async () => {
      const profile = mkdtempSync(join(tmpdir(), 'polity-minimum-font-'));
      const context = await launchWithPreferences(findChromium(), profile, { webkit: { webprefs: { minimum_font_size: minimum, minimum_logical_font_size: minimum } } },
        { ...PHONE, viewport: { width: first[0], height: first[1] }, bypassCSP: true });
      try {
        await context.addInitScript(() => { localStorage.setItem('polity.keypad', 'shown'); localStorage.setItem('polity.english', 'shown'); });
        const page = context.pages()[0] ?? await context.newPage();
        await page.goto(suite.url);
        await toFirstChart(page);
        if (turned) {
          await page.keyboard.press('Control+c');
          await waitForEnd(page);
          await page.setViewportSize({ width: turned[0], height: turned[1] });
          await page.waitForFunction(() => matchMedia('(orientation: portrait)').matches);
          await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
        }
        const over = await page.evaluate(() => {
          const c = document.getElementById('companion').getBoundingClientRect();
          return [...document.querySelectorAll('#keypad > button')].filter((k) => k.getClientRects().length > 0).flatMap((k) => {
            const b = k.getBoundingClientRect();
            const x = Math.min(c.right, b.right) - Math.max(c.left, b.left);
            const y = Math.min(c.bottom, b.bottom) - Math.max(c.top, b.top);
            return x > 0.5 && y > 0.5 ? [`${k.dataset.key} under it by ${y.toFixed(1)} px (panel ${c.top.toFixed(1)}-${c.bottom.toFixed(1)})`] : [];
          });
        });
        assert.ok(over.length === 0, `${where}: the English panel over the keys: ${over.join('; ')}`);
      } finally {
        await context.close();
        rmSync(profile, { recursive: true, force: true });
      }
    });
  }
}

// A phone on its side with the keypad under a large browser minimum font size: the grid
// wholly in the first screen, and the keys with it (at 36 px, two columns taller than the
// screen, their first row).
function floorOnItsSide() {
  for (const [minimum, allKeys] of [[24, true], [36, false]]) {
    const where = `grid and keys in the first screen at 844x390 with the keypad, minimum font ${minimum} px`;
    test(where, async () => {
      const profile = mkdtempSync(join(tmpdir(), 'polity-minimum-font-'));
      const context = await launchWithPreferences(findChromium(), profile, { webkit: { webprefs: { minimum_font_size: minimum, minimum_logical_font_size: minimum } } },
        { ...PHONE, viewport: { width: 844, height: 390 }, bypassCSP: true });
      try {
        await context.addInitScript(() => localStorage.setItem('polity.keypad', 'shown'));
        const page = context.pages()[0] ?? await context.newPage();
        await page.goto(suite.url);
        await toFirstChart(page);
        const m = await measure(page);
        const keys = await page.evaluate(() => [...document.querySelectorAll('#keypad > button')].map((k) => {
          const b = k.getBoundingClientRect();
          return { key: k.dataset.key, top: b.top + scrollY, bottom: b.bottom + scrollY };
        }));
        const out = keys.filter((k, i) => (allKeys || i < 2) && (k.top < -0.5 || k.bottom > m.viewport.height + 0.5)).map((k) => `${k.key} at ${k.top.toFixed(0)}-${k.bottom.toFixed(0)}`);
        const top = m.box.top + await page.evaluate(() => scrollY);
        assert.ok(top >= -0.5 && top + m.box.bottom - m.box.top <= m.viewport.height + 0.5 && out.length === 0,
          `${where}: grid ${top.toFixed(0)}-${(top + m.box.bottom - m.box.top).toFixed(0)} in a view ${m.viewport.height} high; keys past it: ${out.join(', ')}`);
      } finally {
        await context.close();
        rmSync(profile, { recursive: true, force: true });
      }
    });
  }
}

// ---- Every control whole and apart ---------------------------------------------------

// What is wrong with the page's layout now: the page wider than the viewport, a control,
// the end note, the how-to line or the one-file edition's licence cut off, out of the
// view's width, above its top, over the grid or over one another.
const layoutFaults = (page) => page.evaluate(() => {
  const faults = [];
  if (document.documentElement.scrollWidth > innerWidth + 0.5) faults.push(`page ${document.documentElement.scrollWidth} px wide in ${innerWidth}`);
  const licence = document.querySelector('.font-licence > summary');
  if (licence && licence.getClientRects().length === 0) faults.push('the font licence not shown');
  const grid = document.getElementById('screen').getBoundingClientRect();
  const items = [...document.querySelectorAll('#controls > :not(#not-ready, .font-licence), #keypad > button, .font-licence > summary, #how')]
    .filter((e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden');
  const range = document.createRange();
  const name = (e) => e.id || e.dataset.key || e.tagName.toLowerCase();
  const boxes = items.map((e) => [e, e.getBoundingClientRect()]);
  const overlap = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
  for (const [e, r] of boxes) {
    range.selectNodeContents(e);
    const t = range.getBoundingClientRect();
    if (t.width > 0 && (t.left < r.left - 1 || t.right > r.right + 1 || t.top < r.top - 1 || t.bottom > r.bottom + 1)) {
      faults.push(`${name(e)}: its text ${t.left.toFixed(0)}-${t.right.toFixed(0)} x ${t.top.toFixed(0)}-${t.bottom.toFixed(0)} cut by its box ${r.left.toFixed(0)}-${r.right.toFixed(0)} x ${r.top.toFixed(0)}-${r.bottom.toFixed(0)}`);
    }
    if (r.left < -0.5 || r.right > innerWidth + 0.5 || r.top + scrollY < -0.5) faults.push(`${name(e)}: out of the view (${r.left.toFixed(0)}-${r.right.toFixed(0)}, top ${(r.top + scrollY).toFixed(0)})`);
    if (overlap(r, grid)) faults.push(`${name(e)}: over the grid`);
  }
  for (let i = 0; i < boxes.length; i++) {
    for (let j = i + 1; j < boxes.length; j++) {
      const [a, ra] = boxes[i];
      const [b, rb] = boxes[j];
      if (a.contains(b) || b.contains(a)) continue;
      if (overlap(ra, rb)) faults.push(`${name(a)} and ${name(b)} overlap`);
    }
  }
  return faults;
});

// Phones both ways up and the desktop, keypad and English on and off, during a game and
// after its end, in both editions.
const cellsServed = new Map();  // the served page's cell, by view and state
const LAYOUT_VIEWS = [[280, 653], [320, 568], [360, 780], [412, 915], [568, 320], [640, 360], [667, 375], [844, 390], [1280, 800]];

function layoutsWhole() {
  for (const [width, height] of LAYOUT_VIEWS) {
    for (const path of ['', 'polity.html']) {
      const where = `controls whole and apart at ${width}x${height}${path ? ', one file' : ''}`;
      test(where, async () => {
        const phone = width < 1000;
        const { page, done } = await open(phone ? { ...PHONE, viewport: { width, height } } : { viewport: { width, height } }, { path });
        await toFirstChart(page);
        const faults = [];
        // During a game the one-file edition's licence takes none of the grid's room: its
        // cell is at least the served page's. (After the end, the end note beside it may take a row
        // of the narrowest phone's.)
        const check = async (state) => {
          for (const f of await layoutFaults(page)) faults.push(`${state}: ${f}`);
          const key = `${width}x${height}, ${state}`;
          const cell = (await measure(page)).cell;
          if (!path) cellsServed.set(key, cell);
          else if (state.endsWith('playing') && !(cell >= cellsServed.get(key))) faults.push(`${state}: cell ${cell} CSS px, ${cellsServed.get(key)} in index.html`);
        };
        const keypadShown = () => page.evaluate(() => !document.getElementById('keypad').hidden);
        for (const [keypad, english] of [[false, false], [true, false], [false, true], [true, true]]) {
          if (await keypadShown() !== keypad) await page.click('#keypad-toggle');
          if ((await page.getAttribute('#english-toggle', 'aria-pressed') === 'true') !== english) await page.click('#english-toggle');
          await page.waitForTimeout(50);
          await check(`keypad ${keypad ? 'on' : 'off'}, English ${english ? 'on' : 'off'}, playing`);
        }
        await page.keyboard.press('Control+c');
        await waitForEnd(page);
        for (const [keypad, english] of [[true, true], [true, false], [false, false], [false, true]]) {
          if (await keypadShown() !== keypad) await page.click('#keypad-toggle');
          if ((await page.getAttribute('#english-toggle', 'aria-pressed') === 'true') !== english) await page.click('#english-toggle');
          await page.waitForTimeout(50);
          await check(`keypad ${keypad ? 'on' : 'off'}, English ${english ? 'on' : 'off'}, after the end`);
        }
        assert.ok(faults.length === 0, `${where}: ${faults.slice(0, 6).join('; ')}${faults.length > 6 ? ` (${faults.length} in all)` : ''}`);
        await done(where);
      });
    }
  }
}

// The same layouts reached as a player reaches them, not only by toggling from both off:
// a phone shows the keypad from the start, and a returning player's settings come back
// at load. What the page shows must not depend on the way it came there.
const REACHED = [
  ['the keypad a phone starts with', null, async () => {}],
  ['English turned on over the keypad a phone starts with', null, async (page) => page.click('#english-toggle')],
  ['keypad and English kept from the last visit', { keypad: 'shown', english: 'shown' }, async () => {}],
  ['keypad and English kept, turned twice', { keypad: 'shown', english: 'shown' }, async (page) => {
    const { width, height } = page.viewportSize();
    await page.setViewportSize({ width: height, height: width });
    await page.waitForTimeout(100);
    await page.setViewportSize({ width, height });
  }],
];

function layoutsWholeHoweverReached() {
  for (const [width, height] of [[568, 320], [640, 360], [667, 375]]) {
    for (const [how, stored, reach] of REACHED) for (const path of ['', 'polity.html']) {
      const where = `controls whole and apart at ${width}x${height}, ${how}${path ? ', one file' : ''}`;
      test(where, async () => {
        const { page, done } = await open({ ...PHONE, viewport: { width, height } }, { path,
          beforeLoad: stored && ((p) => p.addInitScript((settings) => {
            for (const [name, value] of Object.entries(settings)) localStorage.setItem(`polity.${name}`, value);
          }, stored)),
        });
        await toFirstChart(page);
        await reach(page);
        await page.waitForTimeout(100);
        // A phone's page that grows wider than the screen widens its layout viewport with it
        // (innerWidth), so the screen's own width is the measure.
        const wider = (state) => page.evaluate(({ state, screenWidth }) => {
          const past = [...document.querySelectorAll('#controls > *, #keypad > button')]
            .filter((e) => e.getClientRects().length > 0 && e.getBoundingClientRect().right > screenWidth + 0.5)
            .map((e) => `${state}: ${e.id || e.dataset.key} reaches ${e.getBoundingClientRect().right.toFixed(0)} past the screen's ${screenWidth}`);
          const wide = document.documentElement.scrollWidth;
          return wide > screenWidth + 0.5 ? [`${state}: page ${wide} px wide on a ${screenWidth} px screen`, ...past] : past;
        }, { state, screenWidth: width });
        const faults = (await layoutFaults(page)).map((f) => `playing: ${f}`);
        faults.push(...await wider('playing'));
        await page.keyboard.press('Control+c');
        await waitForEnd(page);
        await page.waitForTimeout(50);
        faults.push(...(await layoutFaults(page)).map((f) => `after the end: ${f}`));
        faults.push(...await wider('after the end'));
        assert.ok(faults.length === 0, `${where}: ${faults.slice(0, 6).join('; ')}${faults.length > 6 ? ` (${faults.length} in all)` : ''}`);
        await done(where);
      });
    }
  }
}

// A toggle turned off and on again leaves the page as it found it: the layout is the
// settings', not what came before them. On a landscape phone the grid and every key are
// in view together; at a zoom of 300 % the grid goes first.
function togglesTurnedBack() {
  for (const [width, height] of [[568, 320], [640, 360], [1280 / 3, 800 / 3]]) {
    const where = `keypad and English turned off and on at ${width.toFixed(0)}x${height.toFixed(0)}`;
    test(where, async () => {
      const viewport = { width: Math.round(width), height: Math.round(height) };
      const { page, done } = await open(width < 500 ? { viewport, deviceScaleFactor: 3 } : { ...PHONE, viewport }, {
        beforeLoad: (p) => p.addInitScript(() => localStorage.setItem('polity.keypad', 'shown')),
      });
      await toFirstChart(page);
      const layout = () => page.evaluate(() => {
        const box = document.getElementById('screen').getBoundingClientRect();
        return { classes: document.body.className, grid: [box.left, box.top, box.width, box.height] };
      });
      const first = await layout();
      const inView = () => page.evaluate(() => [document.getElementById('screen'), ...document.querySelectorAll('#keypad > button')]
        .every((e) => { const r = e.getBoundingClientRect(); return r.top >= -0.5 && r.bottom <= innerHeight + 0.5; }));
      const checkPlace = async (state) => {
        const { classes } = await layout();
        const together = await inView();
        assert.ok(width < 500 ? classes.includes('grid-first') : together && !classes.includes('grid-first'),
          `${where}, ${state}: ${classes}, the grid and keys ${together ? '' : 'not '}in view together`);
        // Beside the keypad, the grid's slot has all the width the keypad's column leaves.
        const [slot, keys, view] = await page.evaluate(() => [...['slot', 'keypad'].map((id) => document.getElementById(id).getBoundingClientRect().toJSON()),
          document.documentElement.clientWidth]);
        assert.ok(width < 500 || (Math.abs(slot.left) < 0.5 && Math.abs(slot.right - keys.left) < 0.5 && Math.abs(keys.right - view) < 0.5),
          `${where}, ${state}: the slot ${slot.left}-${slot.right}, the keypad ${keys.left}-${keys.right} in ${view}`);
      };
      await checkPlace('the keypad');
      for (const toggle of ['#keypad-toggle', '#english-toggle']) {
        for (let i = 0; i < 2; i++) {
          await page.click(toggle);
          await page.waitForTimeout(100);
          if (toggle === '#english-toggle' && i === 0) await checkPlace('the keypad and the English');
        }
        assert.deepEqual(await layout(), first, `${where}: ${toggle} turned off and on`);
      }
      await done(where);
    });
  }
}

// ---- A browser minimum font size -----------------------------------------------------

// Chromium's minimum font size (its settings page, 16 or 24 px) applies to no glyph of
// the grid: each stays inside its cells, and the cursor mark stands under its own cell.
function minimumFontSize() {
  for (const minimum of [16, 24]) {
    for (const [name, options] of [['phone', { ...PHONE, viewport: { width: 320, height: 568 }, deviceScaleFactor: 1 }], ['desktop', DESKTOP]]) {
      const where = `minimum font size ${minimum} px, ${name}`;
      test(where, async () => {
        const profile = mkdtempSync(join(tmpdir(), 'polity-minimum-font-'));
        const context = await launchWithPreferences(findChromium(), profile,
          { webkit: { webprefs: { minimum_font_size: minimum, minimum_logical_font_size: minimum } } }, { ...options, bypassCSP: true });
        try {
          const page = context.pages()[0] ?? await context.newPage();
          await page.goto(suite.url);
          await toFirstChart(page);
          const applied = await page.evaluate(() => {
            const probe = Object.assign(document.createElement('p'), { style: 'font-size: 4px' });
            document.body.append(probe);
            const size = parseFloat(getComputedStyle(probe).fontSize);
            probe.remove();
            return size;
          });
          assert.ok(applied >= minimum, `${where}: the setting does not apply (4 px text is ${applied} px)`);
          const shot = await snapshot(page);
          assert.ok(shot.problems.length === 0, `${where}: ${shot.problems.slice(0, 3).join('; ')}`);
          const m = await measure(page);
          // The mark where the game put the cursor, and as wide as a cell.
          const mark = await page.evaluate(() => {
            const screen = document.getElementById('screen').getBoundingClientRect();
            const cursor = document.getElementById('cursor');
            const box = cursor.getBoundingClientRect();
            return { left: box.left - screen.left, top: box.top - screen.top, width: box.width,
              column: Number(cursor.style.getPropertyValue('--col')), row: Number(cursor.style.getPropertyValue('--row')) };
          });
          assert.ok(Math.abs(mark.width - m.cell) < 0.5 && Math.abs(mark.left - mark.column * m.cell) < 0.5 &&
            Math.abs(mark.top - mark.row * 2 * m.cell) < 0.5, `${where}: the cursor mark ${JSON.stringify(mark)} with cell ${m.cell}`);
          console.log(`# ${where}: cell ${m.cell.toFixed(2)} CSS px, glyphs in their cells`);
        } finally {
          await context.close();
          rmSync(profile, { recursive: true, force: true });
        }
      });
    }
  }
}


// A larger minimum font size makes the page's own words larger, as it should; the grid,
// the game itself, stays in the first view at no less than half its cell without it, its
// glyphs inside their cells, the page no wider than the phone (whose layout viewport,
// innerWidth, would grow with it) and every control whole and apart, wrapped if need be.
function minimumFontSizeLeavesTheGrid() {
  const phone = { ...PHONE, viewport: { width: 390, height: 844 } };
  const gridIn = (page) => page.evaluate(() => {
    const box = document.getElementById('screen').getBoundingClientRect();
    return { cell: box.width / 80, top: box.top, bottom: box.bottom, wide: document.documentElement.scrollWidth,
      view: [document.documentElement.clientWidth, document.documentElement.clientHeight] };
  });
  for (const minimum of [36, 48, 72]) {
    const where = `minimum font size ${minimum} px on a 390 px phone leaves the grid in view`;
    test(where, async () => {
      const plain = await open(phone);
      await toFirstChart(plain.page);
      const without = await gridIn(plain.page);
      await plain.done(`${where}, without the setting`);
      const profile = mkdtempSync(join(tmpdir(), 'polity-minimum-font-'));
      const context = await launchWithPreferences(findChromium(), profile,
        { webkit: { webprefs: { minimum_font_size: minimum, minimum_logical_font_size: minimum } } }, { ...phone, bypassCSP: true });
      try {
        const page = context.pages()[0] ?? await context.newPage();
        await page.goto(suite.url);
        await toFirstChart(page);
        const shown = await gridIn(page);
        assert.ok(shown.cell >= without.cell / 2 && shown.top >= 0 && shown.bottom <= shown.view[1] + 0.5 && shown.wide <= phone.viewport.width + 0.5,
          `${where}: cell ${shown.cell.toFixed(2)} CSS px (${without.cell.toFixed(2)} without), grid ${shown.top.toFixed(0)}-${shown.bottom.toFixed(0)} in a view ${shown.view.join('x')}, page ${shown.wide} px wide`);
        const shot = await snapshot(page);
        assert.ok(shot.problems.length === 0, `${where}: ${shot.problems.slice(0, 3).join('; ')}`);
        const faults = await layoutFaults(page);
        assert.ok(faults.length === 0, `${where}: ${faults.slice(0, 6).join('; ')}${faults.length > 6 ? ` (${faults.length} in all)` : ''}`);
        // The keys in the keypad's rows of four, or each row in two: none split three and one.
        const columns = await page.evaluate(() => new Set([...document.querySelectorAll('#keypad > button')]
          .map((b) => Math.round(b.getBoundingClientRect().left))).size);
        assert.ok(columns === 4 || columns === 2, `${where}: the keypad in ${columns} columns`);
      } finally {
        await context.close();
        rmSync(profile, { recursive: true, force: true });
      }
    });
  }
}


// The same zooms with the keypad shown (as a touch screen's laptop starts, or a player who
// chose it): zooming in makes the grid no smaller, keeps it in view on whole device pixels,
// and every control whole and apart.
function zoomWithKeypad() {
  const cells = new Map();  // device px by zoom
  for (const z of [1, 2, 3, 4]) {
    const where = `zoom ${Math.round(z * 100)} % with the keypad`;
    test(where, async () => {
      const viewport = { width: Math.round(1280 / z), height: Math.round(800 / z) };
      const { page, done } = await open({ viewport, deviceScaleFactor: z }, {
        beforeLoad: (p) => p.addInitScript(() => localStorage.setItem('polity.keypad', 'shown')),
      });
      await toFirstChart(page);
      const m = await measure(page);
      cells.set(z, m.device);
      const inView = m.box.left >= -0.01 && m.box.top >= -0.01 && m.box.right <= viewport.width + 0.01 && m.box.bottom <= viewport.height + 0.01;
      const faults = await layoutFaults(page);
      assert.ok(inView && faults.length === 0 && (z === 1 || m.device >= cells.get(1) - 2),
        `${where}: cell ${m.device} device px (${cells.get(1)} at 100 %), grid ${inView ? 'in view' : `${JSON.stringify(m.box)} not wholly in the view`}; ${faults.slice(0, 4).join('; ')}`);
      assert.ok(whole(m.device) && m.offGrid < 0.05, `${where}: cell ${m.device} device px, a glyph ${m.offGrid.toFixed(3)} device px off the pixel grid`);
      await done(where);
    });
  }
}

phoneCells();
zoom();
zoomWithKeypad();
scaleChange();
licenceRoom();
endNoteWraps();
endKeepsTheGrid();
englishApartFromTheKeys();
floorOnItsSide();
layoutsWhole();
layoutsWholeHoweverReached();
togglesTurnedBack();
minimumFontSize();
minimumFontSizeLeavesTheGrid();
