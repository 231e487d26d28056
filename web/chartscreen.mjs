// SPDX-License-Identifier: MIT
// When a chart's link (charts.html#chart=KEY) shows its chart, against a floor page: a
// static page of the same 80 x 25 chart in a <pre>, in the same screen font, preloaded as
// charts.html preloads it, and nothing else. firstscreen.mjs's method: the browser's own
// throttling, the view and the floor loaded in turn, medians of the runs.
// Usage: node chartscreen.mjs SITE_DIR [RUNS] [KEY]
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';

import { serve } from './serve.mjs';
import { findChromium, launch } from './test/browser.mjs';

const [site = '../build/web', runsText = '5', key = 'united-kingdom'] = process.argv.slice(2);
const runs = Number(runsText);
if (!(runs >= 1)) throw new Error(`chartscreen: RUNS must be a positive number, not ${runsText}`);
const FONT = 'screen-font.woff2';

// As firstscreen.mjs has them: throughputs in kbit/s, latency the round trip per request.
const PROFILES = [
  { name: 'Lighthouse mobile (150 ms, 1.6 Mbit/s, CPU 4x)', latency: 150, kbps: 1638.4, cpu: 4,
    viewport: { width: 412, height: 823 }, scale: 1.75, mobile: true },
  { name: 'slow 3G (400 ms, 400 kbit/s, CPU 6x)', latency: 400, kbps: 400, cpu: 6,
    viewport: { width: 412, height: 823 }, scale: 1.75, mobile: true },
];

const median = (values) => { const s = [...values].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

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

async function load(browser, url, profile, expected, selector) {
  const context = await browser.newContext({
    viewport: profile.viewport, deviceScaleFactor: profile.scale, isMobile: profile.mobile, hasTouch: profile.mobile,
  });
  try {
    await context.addInitScript(watch, { expected, selector });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: profile.latency,
      downloadThroughput: profile.kbps * 1024 / 8, uploadThroughput: profile.kbps * 1024 / 8 });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: profile.cpu });
    await page.goto(url);
    await page.waitForFunction(() => window.__shown !== null, null, { timeout: 120000, polling: 50 });
    if (errors.length) throw new Error(`chartscreen: ${url}: ${errors.join('; ')}`);
    return await page.evaluate(() => window.__shown);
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
  rmSync(dir, { recursive: true, force: true });
  mkdirSync(dir, { recursive: true });
  copyFileSync(join(site, FONT), join(dir, FONT));
  const css = `@font-face{font-family:"Polity Screen";src:url(${FONT}) format("woff2");font-display:block}` +
    'html,body{margin:0;background:#000;color:#bbb}pre{margin:0;font:calc(100vw / 41)/1 "Polity Screen",monospace;white-space:pre}';
  const hash = createHash('sha256').update(css).digest('base64');
  const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  writeFileSync(join(dir, 'index.html'), '<!DOCTYPE html>\n<html lang="zh-Hant">\n<head>\n<meta charset="utf-8">\n' +
    `<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'sha256-${hash}'; font-src 'self'">\n` +
    '<meta name="viewport" content="width=device-width, initial-scale=1">\n<title>floor</title>\n' +
    `<link rel="preload" href="${FONT}" as="font" type="font/woff2" crossorigin>\n` +
    `<style>${css}</style>\n</head>\n<body>\n<pre>${escape(lines.join('\n'))}</pre>\n</body>\n</html>\n`);
}

const viewServer = await serve(site);
await viewServer.precompressed;
const floorDir = resolve(site, '..', 'chartscreen-floor');
const browser = await launch(findChromium());
let floorServer = null;
const table = PROFILES.map(() => ({ view: [], floor: [] }));
try {
  const viewUrl = `http://127.0.0.1:${viewServer.address().port}/charts.html#chart=${key}`;
  const lines = await chartLines(browser, viewUrl);
  const expected = lines.join('\n');
  writeFloor(floorDir, lines);
  floorServer = await serve(floorDir);
  await floorServer.precompressed;
  const floorUrl = `http://127.0.0.1:${floorServer.address().port}/`;
  for (let i = 0; i < runs; i++) {
    for (const [p, profile] of PROFILES.entries()) {
      const view = await load(browser, viewUrl, profile, expected, gridSelector);
      const floor = await load(browser, floorUrl, profile, expected, 'pre');
      table[p].view.push(view);
      table[p].floor.push(floor);
      process.stderr.write(`run ${i + 1}/${runs}, ${profile.name}: view ${view.toFixed(0)} ms, floor ${floor.toFixed(0)} ms\n`);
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
console.log('| profile | the chart\'s link (spread) | floor page (spread) | ratio |');
console.log('|---|---:|---:|---:|');
for (const [p, profile] of PROFILES.entries()) {
  const view = median(table[p].view), floor = median(table[p].floor);
  console.log(`| ${profile.name} | ${ms(view)} (${spread(table[p].view)}) | ${ms(floor)} (${spread(table[p].floor)}) | ${(view / floor).toFixed(2)} |`);
}
