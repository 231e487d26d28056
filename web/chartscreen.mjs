// SPDX-License-Identifier: MIT
// When a chart's link (charts.html#chart=KEY) shows its chart, against a floor page: a
// static page of the same 80 x 25 chart in a <pre>, in the same screen font, preloaded as
// charts.html preloads it, and nothing else. firstscreen.mjs's method: the browser's own
// throttling, the view and the floor loaded in turn, medians of the runs.
// Usage: node chartscreen.mjs SITE_DIR [RUNS] [KEY]
import { copyFileSync } from 'node:fs';
import { join, resolve } from 'node:path';

import { findChromium, launch } from './test/browser.mjs';
import { PROFILES as ALL_PROFILES, firstContentfulPaint, median, openThrottled, serveFolder, writeFloorPage } from './throttled.mjs';

const [site = '../build/web', runsText = '5', key = 'united-kingdom'] = process.argv.slice(2);
const runs = Number(runsText);
if (!(runs >= 1)) throw new Error(`chartscreen: RUNS must be a positive number, not ${runsText}`);
const FONT = 'screen-font.woff2';

// Lighthouse's mobile profile and slow 3G.
const PROFILES = ALL_PROFILES.slice(0, 2);


// In the page before anything of its own: the time of the first frame that shows
// `expected` (the chart's rows, or the floor's <pre>), visible, in the screen font.
function watch({ expected, selector }) {
  window.__shown = null;
  const shown = () => {
    const grid = document.querySelector(selector);
    if (!grid || !grid.checkVisibility()) return false;
    const text = grid.tagName === 'PRE' ? grid.textContent : [...grid.querySelectorAll('.row')].map((r) => r.textContent).join('\n');
    return text === expected;
  };
  const inFont = () => [...document.fonts].filter((f) => f.family.replace(/["']/g, '') === 'Polity Screen')
    .every((f) => f.status === 'loaded') && document.fonts.check(`16px "Polity Screen"`, expected.replace(/\s/g, ''));
  const frame = (time) => {
    if (shown() && inFont()) window.__shown = time; else requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
}

// When the chart is first shown in the screen font, and the first contentful paint.
async function load(browser, url, profile, expected, selector) {
  const { context, page, errors } = await openThrottled(browser, url, profile, watch, { expected, selector });
  try {
    await page.waitForFunction(() => window.__shown !== null, null, { timeout: 120000, polling: 50 });
    const result = { shown: await page.evaluate(() => window.__shown), paint: await firstContentfulPaint(page) };
    if (errors.length) throw new Error(`chartscreen: ${url}: ${errors.join('; ')}`);
    return result;
  } finally {
    await context.close();
  }
}

const gridSelector = `[id="chart=${key}"] .study-answers .study-grid`;

// The chart as the view draws it, unthrottled, one line per row.
async function chartLines(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  try {
    const page = await context.newPage();
    await page.goto(url);
    const lines = await page.evaluate((s) => [...(document.querySelector(s)?.querySelectorAll('.row') ?? [])]
      .map((r) => r.textContent), gridSelector);
    if (lines.length !== 25) throw new Error(`chartscreen: charts.html has no answer chart under ${key}`);
    return lines;
  } finally {
    await context.close();
  }
}

// The floor: that chart as static text in the same font, preloaded; its style inline,
// named by hash in its own policy.
function writeFloor(dir, lines) {
  writeFloorPage(dir, lines, {
    faceCss: `@font-face{font-family:"Polity Screen";src:url(${FONT}) format("woff2");font-display:block}`,
    fontSrc: "'self'", head: `<link rel="preload" href="${FONT}" as="font" type="font/woff2" crossorigin>\n` });
  copyFileSync(join(site, FONT), join(dir, FONT));
}

const { server: viewServer, url: viewRoot } = await serveFolder(site);
const floorDir = resolve(site, '..', 'chartscreen-floor');
const browser = await launch(findChromium());
let floorServer = null;
const table = PROFILES.map(() => ({ view: [], floor: [], viewPaint: [], floorPaint: [] }));
try {
  const viewUrl = `${viewRoot}charts.html#chart=${key}`;
  const lines = await chartLines(browser, viewUrl);
  const expected = lines.join('\n');
  writeFloor(floorDir, lines);
  const floorSite = await serveFolder(floorDir);
  floorServer = floorSite.server;
  const floorUrl = floorSite.url;
  for (let i = 0; i < runs; i++) {
    for (const [p, profile] of PROFILES.entries()) {
      const view = await load(browser, viewUrl, profile, expected, gridSelector);
      const floor = await load(browser, floorUrl, profile, expected, 'pre');
      table[p].view.push(view.shown);
      table[p].floor.push(floor.shown);
      table[p].viewPaint.push(view.paint);
      table[p].floorPaint.push(floor.paint);
      process.stderr.write(`run ${i + 1}/${runs}, ${profile.name}: view ${view.shown.toFixed(0)} ms (paint ${view.paint.toFixed(0)}), ` +
        `floor ${floor.shown.toFixed(0)} ms (paint ${floor.paint.toFixed(0)})\n`);
    }
  }
} finally {
  await browser.close();
  viewServer.close();
  floorServer?.close();
}

const ms = (v) => `${Math.round(v).toLocaleString('en')} ms`;
const spread = (values) => `${Math.round(Math.min(...values))}–${Math.round(Math.max(...values))}`;
console.log(`charts.html#chart=${key} (drawn in the screen font) against the floor page, ${runs} loads each, median:`);
console.log('| profile | the chart\'s link (spread) | floor page (spread) | ratio | first contentful paint, link / floor | ratio |');
console.log('|---|---:|---:|---:|---:|---:|');
for (const [p, profile] of PROFILES.entries()) {
  const view = median(table[p].view), floor = median(table[p].floor);
  const viewPaint = median(table[p].viewPaint), floorPaint = median(table[p].floorPaint);
  console.log(`| ${profile.name} | ${ms(view)} (${spread(table[p].view)}) | ${ms(floor)} (${spread(table[p].floor)}) | ${(view / floor).toFixed(2)} ` +
    `| ${ms(viewPaint)} / ${ms(floorPaint)} | ${(viewPaint / floorPaint).toFixed(2)} |`);
}
