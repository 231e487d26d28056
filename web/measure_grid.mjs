// SPDX-License-Identifier: MIT
// The grid's cost in headless Chromium: how many elements the page holds at the preface
// and at the first chart, the time the page spends drawing rows for each of those
// screens, a full redraw of all 25 rows with its style and layout (median of many, the
// chart and the preface in turn), and the long tasks while loading. With CPU 4x slower,
// as Lighthouse's mobile profile runs, and without.
// Usage: node measure_grid.mjs [SITE_DIR] [REDRAWS]
import { serve } from './serve.mjs';
import { findChromium, launch } from './test/browser.mjs';
import { waitForRead } from './test/play.mjs';

const [site = '../build/web', redraws = '60'] = process.argv.slice(2);

// Before the page's scripts: time every row the host draws, and gather long tasks.
function watch() {
  window.__rows = [];
  window.__longTasks = [];
  new PerformanceObserver((list) => window.__longTasks.push(...list.getEntries().map((e) => e.duration)))
    .observe({ type: 'longtask', buffered: true });
  let page;
  Object.defineProperty(window, 'polityPage', {
    configurable: true,
    get: () => page,
    set(value) {
      page = value;
      const showRow = value.showRow.bind(value);
      value.showRow = (row, words) => {
        const start = performance.now();
        showRow(row, words);
        window.__rows.push({ row, words: Array.from(words), ms: performance.now() - start });
      };
    },
  });
}

const screenFigures = () => ({
  screenElements: document.querySelectorAll('#screen *').length,
  pageElements: document.querySelectorAll('*').length,
  rowsMs: window.__rows.reduce((sum, r) => sum + r.ms, 0),
  rowsDrawn: window.__rows.length,
});

// All 25 rows of one screen, then of the other, each followed by a layout.
function redraw(count) {
  const screens = [window.__preface, window.__chart];
  const times = [];
  for (let i = 0; i < count; i++) {
    const rows = screens[i % 2];
    const start = performance.now();
    for (const r of rows) window.polityPage.showRow(r.row, r.words);
    document.getElementById('screen').getBoundingClientRect();
    void document.body.offsetHeight;
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  return { median: times[Math.floor(times.length / 2)], max: times.at(-1) };
}

const server = await serve(site);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await launch(findChromium());
try {
  for (const slowdown of [1, 4]) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    await context.addInitScript(watch);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
    await page.goto(url);
    await waitForRead(page, 0);
    const preface = await page.evaluate(screenFigures);
    await page.evaluate(() => { window.__preface = window.__rows.filter((r) => r.words.length > 0).slice(-25); window.__rows = []; });
    await page.keyboard.press('Enter');
    await waitForRead(page, 1);
    const chart = await page.evaluate(screenFigures);
    await page.evaluate(() => { window.__chart = window.__rows.slice(-25); });
    const full = await page.evaluate(() => {
      // Whole screens: the rows the chart did not redraw are taken from the preface.
      const byRow = new Map(window.__preface.map((r) => [r.row, r]));
      for (const r of window.__chart) byRow.set(r.row, r);
      window.__chart = [...byRow.values()];
      return window.__chart.length;
    });
    const cost = await page.evaluate(redraw, Number(redraws));
    const longTasks = await page.evaluate(() => window.__longTasks);
    console.log(`CPU ${slowdown}x slower:`);
    console.log(`  preface: ${preface.screenElements} elements in the grid, ${preface.pageElements} in the page; ` +
                `${preface.rowsDrawn} rows drawn in ${preface.rowsMs.toFixed(2)} ms`);
    console.log(`  first chart: ${chart.screenElements} elements in the grid, ${chart.pageElements} in the page; ` +
                `${chart.rowsDrawn} rows drawn in ${chart.rowsMs.toFixed(2)} ms`);
    console.log(`  full redraw of ${full} rows with layout, ${redraws} times: median ${cost.median.toFixed(2)} ms, max ${cost.max.toFixed(2)} ms`);
    console.log(`  long tasks while loading: ${longTasks.length ? longTasks.map((d) => `${d.toFixed(0)} ms`).join(', ') : 'none'}`);
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
