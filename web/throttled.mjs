// SPDX-License-Identifier: MIT
// What firstscreen.mjs and chartscreen.mjs share: the throttled profiles, a page opened
// under one of them with a watcher in it before anything of its own, and the floor page
// (a screen as static text in a <pre>, in a given face, nothing else).
import { createHash } from 'node:crypto';
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { serve } from './serve.mjs';

// Throughputs in kbit/s as Lighthouse gives them; latency is the round trip per request.
export const PROFILES = [
  { name: 'Lighthouse mobile (150 ms, 1.6 Mbit/s, CPU 4x)', latency: 150, kbps: 1638.4, cpu: 4,
    viewport: { width: 412, height: 823 }, scale: 1.75, mobile: true },
  { name: 'slow 3G (400 ms, 400 kbit/s, CPU 6x)', latency: 400, kbps: 400, cpu: 6,
    viewport: { width: 412, height: 823 }, scale: 1.75, mobile: true },
  { name: 'desktop (150 ms, 10 Mbit/s)', latency: 150, kbps: 10240, cpu: 1,
    viewport: { width: 1350, height: 940 }, scale: 1, mobile: false },
];

export const median = (values) => { const s = [...values].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

// A fresh context throttled as `profile`, `watch(arg)` run in the page before its own
// scripts, `url` opened. The caller closes `context`; `errors` gathers the page's.
export async function openThrottled(browser, url, profile, watch, arg) {
  const context = await browser.newContext({
    viewport: profile.viewport, deviceScaleFactor: profile.scale, isMobile: profile.mobile, hasTouch: profile.mobile,
  });
  try {
    await context.addInitScript(watch, arg);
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
    return { context, page, errors };
  } catch (e) {
    await context.close();
    throw e;
  }
}

// The first contentful paint's time, once there is one.
export async function firstContentfulPaint(page) {
  await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0, null,
    { timeout: 120000, polling: 50 });
  return page.evaluate(() => performance.getEntriesByName('first-contentful-paint')[0].startTime);
}

// The floor page in `dir`: `lines` in a <pre> at the grid's width, black, in the face
// `faceCss` declares; its style inline and named by hash in its own policy (so a server's
// policy does not refuse it); `head` adds to the head (a preload), `fontSrc` the policy's
// font sources.
export function writeFloorPage(dir, lines, { faceCss, fontSrc, head = '' }) {
  rmSync(dir, { recursive: true, force: true });
  mkdirSync(dir, { recursive: true });
  const css = faceCss + 'html,body{margin:0;background:#000;color:#bbb}' +
    'pre{margin:0;font:calc(100vw / 41)/1 "Polity Screen",monospace;white-space:pre}';
  const hash = createHash('sha256').update(css).digest('base64');
  const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  writeFileSync(join(dir, 'index.html'), '<!DOCTYPE html>\n<html lang="zh-Hant">\n<head>\n<meta charset="utf-8">\n' +
    `<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'sha256-${hash}'; font-src ${fontSrc}">\n` +
    '<meta name="viewport" content="width=device-width, initial-scale=1">\n<title>floor</title>\n' + head +
    `<style>${css}</style>\n</head>\n<body>\n<pre>${escape(lines.join('\n'))}</pre>\n</body>\n</html>\n`);
}

// `dir` served on the loopback, its compressed copies made: the server, to close, and the
// address of its root.
export async function serveFolder(dir) {
  const server = await serve(dir);
  await server.precompressed;
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}
