// Lighthouse's mobile profile (simulated slow 4G, 4x CPU slowdown) against the served
// page, several fresh runs: the four category scores and the timing figures, median of
// the runs, and what the audits that lost points said.
// Usage: node lighthouse/run.mjs SITE_DIR [RUNS]   (CHROME_PATH names the browser)
import { mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';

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

const server = await serve(site);
await server.precompressed;
const url = `http://127.0.0.1:${server.address().port}/`;
const reports = [];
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
console.log(`Reports: ${out}/run-*.json`);
