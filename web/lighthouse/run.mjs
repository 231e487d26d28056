// SPDX-License-Identifier: MIT
// Lighthouse's mobile profile (simulated slow 4G, 4x CPU slowdown) against the served
// page, several fresh runs: the four category scores and the timing figures, median of
// the runs, what the audits that lost points said, and the audits that ended in an error.
// Then the same throttling applied for real: the first paint, and the time until the
// program waits for its first key.
// Usage: node lighthouse/run.mjs SITE_DIR [RUNS]   (CHROME_PATH names the browser)
import { mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import { chromium } from 'playwright-core';

import { serve } from '../serve.mjs';

const [site = '../build/web', runsText = '3'] = process.argv.slice(2);
const runs = Number(runsText);
const CATEGORIES = ['performance', 'accessibility', 'best-practices', 'seo'];
const METRICS = [
  ['first-contentful-paint', 'FCP', 'ms'], ['largest-contentful-paint', 'LCP', 'ms'],
  ['total-blocking-time', 'TBT', 'ms-raw'], ['interactive', 'TTI', 'ms'], ['speed-index', 'SI', 'ms'],
  ['cumulative-layout-shift', 'CLS', ''],
];

const median = (values) => { const s = [...values].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const flags = ['--headless=new', '--disable-gpu', '--disable-dev-shm-usage', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];
// Chromium refuses to run as root without it.
if (process.getuid?.() === 0) flags.push('--no-sandbox');

// One fresh load under the profile's throttling, applied by the browser itself: when the
// first paint and the game's first screen (waiting for a key) came, in ms.
async function firstScreen(browser, settings) {
  const { width, height, deviceScaleFactor, mobile } = settings.screenEmulation;
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor, isMobile: mobile, hasTouch: mobile, serviceWorkers: 'block' });
  try {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    const t = settings.throttling;
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: t.requestLatencyMs,
      downloadThroughput: t.downloadThroughputKbps * 1024 / 8, uploadThroughput: t.uploadThroughputKbps * 1024 / 8 });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: t.cpuSlowdownMultiplier });
    await page.goto(url);
    await page.waitForFunction(() => window.polityPage?.waitingForKey, null, { timeout: 60000, polling: 10 });
    return await page.evaluate(() => ({ screen: performance.now(), paint: performance.getEntriesByName('first-contentful-paint')[0]?.startTime }));
  } finally {
    await context.close();
  }
}

const server = await serve(site);
const url = `http://127.0.0.1:${server.address().port}/`;
const reports = [];
const screens = [];
const out = resolve(site, '..', 'lighthouse');
mkdirSync(out, { recursive: true });
try {
  for (let i = 0; i < runs; i++) {
    const chrome = await chromeLauncher.launch({ chromeFlags: flags, chromePath: process.env.CHROME_PATH });
    try {
      const result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error', onlyCategories: CATEGORIES });
      reports.push(result.lhr);
      writeFileSync(join(out, `run-${i + 1}.json`), result.report);
    } finally {
      await chrome.kill();
    }
  }
  const browser = await chromium.launch({ executablePath: process.env.CHROME_PATH, args: flags });
  try {
    for (let i = 0; i < runs; i++) screens.push(await firstScreen(browser, reports[0].configSettings));
  } finally {
    await browser.close();
  }
} finally {
  server.close();
}

const lhr = reports[0];
console.log(`Lighthouse ${lhr.lighthouseVersion}, ${lhr.configSettings.formFactor} profile, ${runs} runs against ${url}`);
console.log(`Chromium ${lhr.environment.hostUserAgent.match(/Chrome\/([\d.]+)/)?.[1]}; median (all runs)`);
for (const c of CATEGORIES) {
  const scores = reports.map((r) => Math.round(r.categories[c].score * 100));
  console.log(`  ${lhr.categories[c].title.padEnd(16)} ${String(median(scores)).padStart(5)}   (${scores.join(', ')})`);
}
for (const [id, name, unit] of METRICS) {
  const values = reports.map((r) => r.audits[id].numericValue);
  const shown = (v) => (unit === 'ms' ? `${(v / 1000).toFixed(2)} s` : unit === 'ms-raw' ? `${Math.round(v)} ms` : v.toFixed(3));
  console.log(`  ${name.padEnd(16)} ${shown(median(values)).padStart(7)} (${values.map(shown).join(', ')})`);
}
// Audits below full marks in the median run of performance, so the figures can be explained.
const byPerformance = [...reports].sort((a, b) => a.categories.performance.score - b.categories.performance.score);
const middle = byPerformance[Math.floor(byPerformance.length / 2)];
const lost = [];
for (const c of CATEGORIES) {
  for (const ref of middle.categories[c].auditRefs) {
    const audit = middle.audits[ref.id];
    if (audit.score !== null && audit.score < 1 && (ref.weight > 0 || audit.details?.type === 'opportunity' || audit.id === 'dom-size')) {
      lost.push(`  ${c}: ${audit.id} (${audit.displayValue || `score ${audit.score}`})`);
    }
  }
}
if (middle.audits['dom-size']) lost.push(`  dom-size: ${middle.audits['dom-size'].displayValue}`);
console.log(lost.length ? `Audits below full marks:\n${[...new Set(lost)].join('\n')}` : 'No audit below full marks.');
// An audit that ended in an error has no score and does not count in its category: it
// failed, it did not pass. Any run's error is listed, with how many runs it came in.
const errored = new Map();
for (const report of reports) {
  for (const audit of Object.values(report.audits)) {
    if (audit.scoreDisplayMode !== 'error') continue;
    const seen = errored.get(audit.id) ?? { runs: 0, message: audit.errorMessage || 'no message' };
    seen.runs++;
    errored.set(audit.id, seen);
  }
}
console.log(errored.size
  ? `Audits failed (ended in an error):\n${[...errored].map(([id, e]) => `  ${id} (${e.runs} of ${runs} runs): ${e.message}`).join('\n')}`
  : 'No audit ended in an error.');
console.log(`Reports: ${out}/run-*.json`);
const seconds = (values) => `${(median(values) / 1000).toFixed(2)} s (${values.map((v) => (v / 1000).toFixed(2)).join(', ')})`;
console.log('The same throttling applied by the browser, median:');
console.log(`  first paint          ${seconds(screens.map((s) => s.paint))}`);
// The first screen itself is in the page (make web-firstscreen times it); this is when the
// program has started and waits for its first key.
console.log(`  program waiting      ${seconds(screens.map((s) => s.screen))}`);
