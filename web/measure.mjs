// SPDX-License-Identifier: MIT
// Figures of the built page: bytes of each file (raw and gzip -9), and the time from
// navigation to the preface drawn in headless Chromium (median of several fresh loads).
// Usage: node measure.mjs [SITE_DIR] [RUNS]
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { serve } from './serve.mjs';
import { findChromium, launch } from './test/browser.mjs';

const [site = '../build/web', runs = '9'] = process.argv.slice(2);

let raw = 0, packed = 0;
for (const name of readdirSync(site).sort()) {
  const file = join(site, name);
  if (!statSync(file).isFile()) continue;
  const bytes = readFileSync(file);
  const gz = gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  packed += gz;
  console.log(`${name.padEnd(24)} ${String(bytes.length).padStart(8)} ${String(gz).padStart(8)} gzip`);
}
console.log(`${'total'.padEnd(24)} ${String(raw).padStart(8)} ${String(packed).padStart(8)} gzip`);

// In the page before its scripts: when the screen last changed, and when the fonts were ready.
function watch() {
  window.__drawnAt = 0;
  window.__fontsAt = 0;
  new MutationObserver(() => { window.__drawnAt = performance.now(); })
    .observe(document, { childList: true, subtree: true, characterData: true });
  document.fonts.ready.then(() => { window.__fontsAt = performance.now(); });
}

const server = await serve(site);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await launch(findChromium());
const times = [];
try {
  for (let i = 0; i < Number(runs); i++) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    await context.addInitScript(watch);
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.polityPage?.waitingForKey && document.fonts.status === 'loaded',
      null, { polling: 5 });
    const t = await page.evaluate(() => ({ drawn: window.__drawnAt, fonts: window.__fontsAt,
      face: [...document.fonts].some((f) => f.family.includes('Polity Screen') && f.status === 'loaded') }));
    if (!t.face) throw new Error('the screen font did not load');
    times.push(Math.max(t.drawn, t.fonts));
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
console.log(`navigation to preface drawn (screen font loaded), ${times.length} runs: median ${median.toFixed(1)} ms, ` +
            `range ${times[0].toFixed(1)}-${times.at(-1).toFixed(1)} ms`);
