// SPDX-License-Identifier: MIT
// The first paint is the page as it stays: at phone and desktop sizes from 280 to 2560 px,
// device scales 1 to 4, browser zoom, both ways up, keypad and English on and off, the
// grid's cell, corner and box, the keypad's, controls' and how-to line's boxes and the
// page's layout classes, read just after the first frame is painted, are those of the page
// once the game waits for its first key; no layout shift is reported in between, nor
// are the rows out of sight in any frame after the first.
// Usage: node first_paint_test.mjs [--site DIR]
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { browserSuite } from './test/suite.mjs';
import { opener } from './test/open.mjs';
import { waitForRead } from './test/play.mjs';

const suite = browserSuite('first paint test');
const open = opener(suite);

// Before the page's own scripts: the page as painted by its first frame (read in a task
// after that frame, which has no layout left to do), and every layout shift.
function watchFirstPaint(settings) {
  for (const [name, value] of Object.entries(settings)) localStorage.setItem(`polity.${name}`, value);
  window.__shift = 0;
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) if (!entry.hadRecentInput) window.__shift += entry.value;
  }).observe({ type: 'layout-shift', buffered: true });
  window.__pageNow = () => {
    window.__modulesAtPaint ??= window.polityPage !== undefined;
    const box = (id) => {
      const element = document.getElementById(id);
      if (!element || element.getClientRects().length === 0) return null;
      const { left, top, width, height } = element.getBoundingClientRect();
      return { left, top, width, height };
    };
    const root = document.documentElement.style;
    return {
      fit: ['--cell', '--scale', '--magnify', '--dx', '--dy'].map((name) => root.getPropertyValue(name)),
      focused: document.activeElement?.id,
      layout: document.body.className.split(/\s+/).filter((c) => c !== 'keyboard-focus').sort().join(' '),
      rows: getComputedStyle(document.querySelector('#screen > .row')).contentVisibility,
      boxes: Object.fromEntries(['screen', 'slot', 'header', 'keypad', 'companion', 'controls'].map((id) => [id, box(id)])),
      firstRow: box('screen') && (() => {
        const { left, top, width, height } = document.querySelector('#screen > .row').getBoundingClientRect();
        return { left, top, width, height };
      })(),
    };
  };
  window.__painted = null;
  // And whether the rows are kept out of sight in a frame painted after the first.
  window.__rowsHiddenLater = 0;
  let frames = 0;
  const afterPaint = () => setTimeout(() => {
    if (window.__painted === null) window.__painted = window.__pageNow();
    else if (getComputedStyle(document.querySelector('#screen > .row')).contentVisibility !== 'visible') window.__rowsHiddenLater++;
    if (++frames < 120) requestAnimationFrame(afterPaint);
  });
  requestAnimationFrame(afterPaint);
}

const PHONE = { isMobile: true, hasTouch: true };
// [name, context options, settings kept from a visit before, kbit/s if throttled, page]
const CASES = [
  ['280 x 653 at 2, portrait', { ...PHONE, viewport: { width: 280, height: 653 }, deviceScaleFactor: 2 }, {}],
  ['320 x 568 at 2, portrait, English', { ...PHONE, viewport: { width: 320, height: 568 }, deviceScaleFactor: 2 }, { english: 'shown' }],
  ['568 x 320 at 2, landscape', { ...PHONE, viewport: { width: 568, height: 320 }, deviceScaleFactor: 2 }, {}],
  ['360 x 780 at 4, portrait, no keypad', { ...PHONE, viewport: { width: 360, height: 780 }, deviceScaleFactor: 4 }, { keypad: 'hidden' }],
  ['390 x 844 at 3, portrait, English', { ...PHONE, viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 }, { english: 'shown' }],
  ['412 x 915 at 2.625, portrait', { ...PHONE, viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625 }, {}],
  ['915 x 412 at 2.625, landscape, English', { ...PHONE, viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625 }, { english: 'shown' }],
  ['844 x 390 at 3, landscape, no keypad', { ...PHONE, viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 }, { keypad: 'hidden' }],
  ['1280 x 800 at 1', { viewport: { width: 1280, height: 800 } }, {}],
  ['1280 x 800 at 1, keypad and English', { viewport: { width: 1280, height: 800 } }, { keypad: 'shown', english: 'shown' }],
  ['1024 x 600 at 1.5, English', { viewport: { width: 1024, height: 600 }, deviceScaleFactor: 1.5 }, { english: 'shown' }],
  ['2560 x 1440 at 1', { viewport: { width: 2560, height: 1440 } }, {}],
  // Zoom z on a 1280 x 800 window: 1280/z x 800/z CSS px at device scale z.
  ['zoom 50 %', { viewport: { width: 2560, height: 1600 }, deviceScaleFactor: 0.5 }, {}],
  ['zoom 110 %', { viewport: { width: 1164, height: 727 }, deviceScaleFactor: 1.1 }, {}],
  ['zoom 300 %, the grid first', { viewport: { width: 427, height: 267 }, deviceScaleFactor: 3 }, {}],
  // The page's modules come after the first paint.
  ['412 x 823 at 1.75 on a slow connection', { ...PHONE, viewport: { width: 412, height: 823 }, deviceScaleFactor: 1.75 }, {}, 400],
  ['1280 x 800 at 1 on a slow connection, English', { viewport: { width: 1280, height: 800 } }, { english: 'shown' }, 400],
  // The one-file edition, its whole script before the first paint.
  ['390 x 844 at 3, portrait, one file', { ...PHONE, viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 }, {}, 0, 'polity.html'],
  ['1280 x 800 at 1, one file', { viewport: { width: 1280, height: 800 } }, {}, 0, 'polity.html'],
];
const throttle = async (page, kbps) => {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0,
    downloadThroughput: kbps * 1000 / 8, uploadThroughput: kbps * 1000 / 8 });
};

for (const [where, options, settings, kbps, path = ''] of CASES) {
  test(`first paint at ${where}`, async () => {
    const { page, done } = await open(options, { beforeLoad: async (p) => {
      await p.addInitScript(watchFirstPaint, settings);
      if (kbps) await throttle(p, kbps);
    }, path });
    page.setDefaultTimeout(30000);
    await page.waitForFunction(() => window.__painted !== null);
    const painted = await page.evaluate(() => window.__painted);
    const modulesAtPaint = await page.evaluate(() => window.__modulesAtPaint);
    await waitForRead(page, 0);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const now = await page.evaluate(() => window.__pageNow());
    const { shift, rowsHiddenLater } = await page.evaluate(() => ({ shift: window.__shift, rowsHiddenLater: window.__rowsHiddenLater }));
    assert.ok(painted.fit[0] !== '', `${where}: the first paint shows the grid unfitted (${JSON.stringify(painted)})`);
    assert.equal(painted.rows, 'visible', `${where}: the first paint shows no rows`);
    assert.equal(painted.focused, 'screen', `${where}: the grid is not focused at the first paint`);
    assert.deepEqual(painted, now, `${where}: the page at its first paint is not the page at the first key`);
    assert.equal(rowsHiddenLater, 0, `${where}: the rows hidden in a frame after the first paint`);
    assert.ok(shift === 0, `${where}: a layout shift of ${shift} after the first paint`);
    if (kbps) assert.ok(!modulesAtPaint, `${where}: the page's modules were up before the first paint`);
    console.log(`# first paint at ${where}: cell ${now.fit[0]} at ${now.fit[1]}${now.layout ? `, ${now.layout}` : ''}, ` +
      `the page's modules ${modulesAtPaint ? 'before' : 'after'} it, as it stays`);
    await done(where);
  });
}
