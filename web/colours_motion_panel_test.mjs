// SPDX-License-Identifier: MIT
// The page for every eye, in headless Chromium: in forced colours the cursor mark is drawn
// in a system colour that shows on the grid and the keypad keys keep their borders; with
// reduced motion nothing blinks or turns; on a phone with the keypad and the English
// shown, the English panel shows the chart's title and every numbered candidate without
// scrolling, and a panel that must scroll says so. axe-core in each of these states.
// Usage: node colours_motion_panel_test.mjs [--site DIR] [--out DIR] (defaults: the folders `make web` builds)
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { axe } from './test/axe.mjs';
import { DEFAULTS, browserSuite } from './test/suite.mjs';
import { DESKTOP, PHONE, opener, tapKey, toFirstChart } from './test/open.mjs';
import { WAIT, waitForRead } from './test/play.mjs';

const suite = browserSuite('colours, motion and panel test', { out: DEFAULTS.out });
const open = opener(suite);

// ---- Forced colours ------------------------------------------------------------------

function forcedColours() {
  for (const [name, options] of [['desktop', DESKTOP], ['phone', PHONE]]) {
    const where = `forced colours, ${name}`;
    test(where, async () => {
      const { page, done } = await open({ ...options, forcedColors: 'active' });
      await toFirstChart(page);
      const seen = await page.evaluate(() => {
        // The system colours as this browser resolves them.
        const probe = document.createElement('div');
        probe.style.forcedColorAdjust = 'none';
        document.body.append(probe);
        const system = {};
        for (const name of ['CanvasText', 'Canvas', 'Highlight', 'ButtonText', 'ButtonBorder', 'ButtonFace']) {
          probe.style.color = name;
          system[name] = getComputedStyle(probe).color;
        }
        probe.remove();
        const mark = getComputedStyle(document.getElementById('cursor'), '::after');
        const key = getComputedStyle(document.querySelector('#keypad [data-key="5"]'));
        return { system, mark: mark.backgroundColor, grid: getComputedStyle(document.getElementById('screen')).backgroundColor,
          markVisible: mark.display !== 'none' && parseFloat(mark.height) >= 2,
          key: { width: key.borderTopWidth, style: key.borderTopStyle, colour: key.borderTopColor, face: key.backgroundColor },
          keypadShown: !document.getElementById('keypad').hidden };
      });
      assert.ok([seen.system.CanvasText, seen.system.Highlight].includes(seen.mark) && seen.mark !== seen.grid && seen.markVisible,
        `${where}: the cursor mark is ${seen.mark} on ${seen.grid} (CanvasText ${seen.system.CanvasText}, Highlight ${seen.system.Highlight})`);
      if (seen.keypadShown) {
        assert.ok(parseFloat(seen.key.width) >= 1 && seen.key.style !== 'none' && seen.key.colour !== seen.key.face,
          `${where}: a keypad key's border ${JSON.stringify(seen.key)}`);
      }
      await page.screenshot({ path: `${suite.opts.out}/forced_colours_${name}.png` }).catch(() => {});
      // axe-core takes the text's colour unforced and its background forced, so in forced
      // colours its contrast figures are not the page's (dequelabs/axe-core#3978); the
      // browser draws all text in CanvasText on Canvas there.
      await axe(page, where, { skip: ['color-contrast'] });
      console.log(`# ${where}: cursor mark ${seen.mark} on ${seen.grid}; keypad border ${JSON.stringify(seen.key)}`);
      await done(where);
    });
  }
}

// In forced colours, Stop asking is drawn in Mark and MarkText, its English line too.
const ASKING = [['the keypad\'s 停止', PHONE, (page) => tapKey(page, 'stop'), '#keypad [data-key="stop"]'],
  ['the Stop button', DESKTOP, (page) => page.click('#stop'), '#stop']];

function forcedColoursAsking() {
  for (const [what, options, press, selector] of ASKING) test(`forced colours, ${what} asking`, async () => {
    const { page, done } = await open({ ...options, forcedColors: 'active' });
    await toFirstChart(page);
    await press(page);
    await page.waitForFunction(() => document.getElementById('stop-ask').textContent !== '');
    const seen = await page.evaluate((s) => {
      const probe = Object.assign(document.createElement('div'), { style: 'forced-color-adjust: none; color: MarkText' });
      document.body.append(probe);
      const markText = getComputedStyle(probe).color;
      probe.remove();
      const key = document.querySelector(s);
      return { markText, texts: [key, ...key.querySelectorAll('*')].map((e) => [e.textContent.trim(), getComputedStyle(e).color]) };
    }, selector);
    const off = seen.texts.filter(([, colour]) => colour !== seen.markText);
    assert.ok(off.length === 0, `forced colours, ${what} asking: not in MarkText (${seen.markText}): ${JSON.stringify(off)}`);
    await done(what);
  });
}

// ---- Reduced motion ------------------------------------------------------------------

function reducedMotion() {
  const where = 'reduced motion';
  test(where, async () => {
    const { page, done } = await open({ ...PHONE, reducedMotion: 'reduce' });
    // The page opens on its pre-drawn first screen, so the loading sign is shown only
    // while a new game loads: it is shown here just long enough to read its animation.
    const spinner = await page.evaluate(() => {
      const loading = document.getElementById('loading');
      const wasHidden = loading.hidden;
      loading.hidden = false;
      const name = getComputedStyle(loading, '::before').animationName;
      loading.hidden = wasHidden;
      return name;
    });
    await toFirstChart(page);
    const blink = await page.evaluate(() => getComputedStyle(document.getElementById('cursor'), '::after').animationName);
    assert.ok(spinner === 'none', `${where}: the loading sign turns (${spinner})`);
    assert.ok(blink === 'none', `${where}: the cursor mark blinks (${blink})`);
    await axe(page, where);
    console.log(`# ${where}: loading sign animation ${spinner}, cursor mark animation ${blink}`);
    await done(where);
  });
}

// ---- The English panel on a phone ----------------------------------------------------

// What of the panel lies inside its box, and whether it says more follows.
const panel = (page) => page.evaluate(() => {
  const aside = document.getElementById('companion');
  const box = aside.getBoundingClientRect();
  const within = (e) => { const r = e.getBoundingClientRect(); return r.top >= box.top - 0.5 && r.bottom <= box.bottom + 0.5; };
  const style = getComputedStyle(aside);
  return {
    height: box.height,
    title: [...aside.querySelectorAll('h2')].every(within),
    candidates: [...aside.querySelectorAll('ol.candidates > li')].map((li) => ({ text: li.textContent, seen: within(li) })),
    scrolls: aside.scrollHeight > aside.clientHeight + 1,
    says: style.maskImage !== 'none' || style.webkitMaskImage !== 'none',
    inView: box.bottom <= innerHeight + 0.5,
  };
});

function englishOnPhone() {
  const where = 'English on a phone';
  test(where, async () => {
    const { page, done } = await open(PHONE);
    await waitForRead(page, 0);
    await page.locator('#english-toggle').tap();
    // The preface's narrative is longer than the room: it scrolls, and says so.
    const preface = await panel(page);
    assert.ok(!preface.scrolls || preface.says, `${where}, preface: the panel scrolls with nothing to say so`);
    await page.locator('#keypad [data-key="Enter"]').tap();
    await waitForRead(page, 1);
    await page.waitForFunction(() => document.querySelectorAll('#companion ol.candidates > li').length > 0, null, WAIT);
    const chart = await panel(page);
    const hidden = chart.candidates.filter((c) => !c.seen).map((c) => c.text);
    assert.ok(chart.title && chart.candidates.length === 9 && hidden.length === 0 && chart.inView,
      `${where}, Hong Kong 1989 chart: panel ${chart.height.toFixed(0)} px, title ${chart.title ? 'shown' : 'cut'}, ` +
      `${chart.candidates.length - hidden.length} of ${chart.candidates.length} candidates shown (cut: ${hidden.join(' | ')})`);
    assert.ok(!chart.scrolls || chart.says, `${where}, chart: the panel scrolls with nothing to say so`);
    await page.screenshot({ path: `${suite.opts.out}/english_phone_chart.png` }).catch(() => {});
    await axe(page, `${where}, chart`);
    console.log(`# ${where}: panel ${chart.height.toFixed(0)} px, ${chart.candidates.length - hidden.length} of ${chart.candidates.length} candidates shown; preface ${preface.scrolls ? 'scrolls, ' + (preface.says ? 'with a fade' : 'unmarked') : 'fits'}`);
    await done(where);
  });
}

// A panel too small for its content (a phone on its side, the preface's narrative) fades
// out at its foot until it is scrolled to the end.
function panelScrolls() {
  const where = 'English panel that scrolls';
  test(where, async () => {
    const { page, done } = await open({ ...PHONE, viewport: { width: 844, height: 390 } });
    await waitForRead(page, 0);
    await page.locator('#english-toggle').tap();
    const top = await panel(page);
    assert.ok(top.scrolls, `${where}: the preface fits the panel (${top.height.toFixed(0)} px): no case to show`);
    assert.ok(top.says, `${where}: the panel scrolls with nothing to say so`);
    await page.evaluate(() => { const a = document.getElementById('companion'); a.scrollTop = a.scrollHeight; });
    await page.waitForTimeout(100);
    const end = await panel(page);
    assert.ok(!end.says, `${where}: still fading out at the end of the content`);
    await axe(page, where);
    console.log(`# ${where}: ${top.height.toFixed(0)} px, fades at its foot until scrolled to the end`);
    await done(where);
  });
}

forcedColours();
forcedColoursAsking();
reducedMotion();
englishOnPhone();
panelScrolls();
