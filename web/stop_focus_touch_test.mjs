// SPDX-License-Identifier: MIT
// No game lost by a slip, in headless Chromium: Stop (the button and the keypad's key, by
// click, tap, Enter or Space) asks once and a second press within the time stops, while
// anything else or the time running out cancels; Ctrl+C and Ctrl+Break stop at once; a
// control operated from the keyboard keeps the focus, and a game key typed on a control
// goes to the game and brings the focus back to the grid; the keypad takes every finger;
// no pull to refresh, selection or callout on the keypad.
// Usage: node stop_focus_touch_test.mjs [--site DIR] [--out DIR] (defaults: the folders `make web` builds)
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { DEFAULTS, browserSuite } from './test/suite.mjs';
import { DESKTOP, PHONE, focused, keysTaken, opener, tapKey, toFirstChart } from './test/open.mjs';
import { axe } from './test/axe.mjs';
import { WAIT, waitForAgainReady, waitForEnd, waitForRead, waitForStopConfirms } from './test/play.mjs';
import { snapshot } from './test/snapshot.mjs';

const ASK = '再按一次停止 Press again to stop';
const ASK_MS = 3000;

const suite = browserSuite('stop, focus and touch test', { out: DEFAULTS.out });
const open = opener(suite);

const running = (page) => page.evaluate(() => window.polityPage.running);
// What the page says of Stop now: the live region, the Stop button and the keypad's key.
const stopState = (page) => page.evaluate(() => ({
  said: document.getElementById('stop-ask')?.textContent ?? '',
  button: document.getElementById('stop').textContent.replace(/\s+/g, ' ').trim(),
  key: (document.querySelector('#keypad [data-key="stop"]').getAttribute('aria-label') ??
        document.querySelector('#keypad [data-key="stop"]').textContent).replace(/\s+/g, ' ').trim(),
}));
const tabTo = async (page, id) => {
  for (let i = 0; i < 12 && await focused(page) !== id; i++) await page.keyboard.press('Tab');
  assert.ok(await focused(page) === id, `Tab never reached ${id}`);
};

// ---- Stop asks once ------------------------------------------------------------------

// Each way to press Stop: where, the context, how to get ready, how to press.
const STOP_PRESSES = [
  ['the Stop button, clicked', DESKTOP, null, (page) => page.click('#stop')],
  ['the Stop button, Enter after Tab', DESKTOP, (page) => tabTo(page, 'stop'), (page) => page.keyboard.press('Enter')],
  ['the Stop button, Space', DESKTOP, (page) => tabTo(page, 'stop'), (page) => page.keyboard.press(' ')],
  ['the keypad\'s 停止, tapped', PHONE, null, (page) => tapKey(page, 'stop')],
  ['the keypad\'s 停止, Enter on it', PHONE, (page) => page.focus('#keypad [data-key="stop"]'), (page) => page.keyboard.press('Enter')],
];

function stopAsksOnce() {
  for (const [where, options, ready, press] of STOP_PRESSES) test(where, async () => {
    const { page, done } = await open(options);
    await toFirstChart(page);
    if (ready) await ready(page);
    await press(page);
    await page.waitForTimeout(150);
    const asked = await stopState(page);
    assert.ok(await running(page), `${where}: the first press stopped the game`);
    assert.ok(asked.said === ASK, `${where}: the live region says "${asked.said}" after the first press`);
    assert.ok(options === DESKTOP ? asked.button.includes('再按一次停止') : asked.key.includes('再按一次停止'),
      `${where}: the key does not ask: ${JSON.stringify(asked)}`);
    assert.ok(await keysTaken(page) === 1, `${where}: the press reached the game as a key`);
    await axe(page, `${where}, asking`);
    await waitForStopConfirms(page);
    await press(page);
    await waitForEnd(page);
    assert.ok(await page.evaluate(() => window.polityPage.lastStatus) === 0, `${where}: the second press did not end with status 0`);
    console.log(`# stop asks once: ${where}: asked, then stopped`);
    await done(where);
  });
}

// What cancels the question: the press that follows acts as a first press again.
const CANCELS = [
  ['a digit typed', DESKTOP, (page) => page.click('#stop'), (page) => page.keyboard.press('6'), 2],
  ['another keypad key tapped', PHONE, (page) => tapKey(page, 'stop'), (page) => tapKey(page, '6'), 2],
  ['a toggle clicked', DESKTOP, (page) => page.click('#stop'), (page) => page.click('#mute-toggle'), 1],
  ['the time running out', PHONE, (page) => tapKey(page, 'stop'), (page) => page.waitForTimeout(ASK_MS + 300), 1],
];

function stopCancelled() {
  for (const [what, options, press, between, taken] of CANCELS) test(`stop cancelled by ${what}`, async () => {
    const where = `stop cancelled by ${what}`;
    const { page, done } = await open(options);
    await toFirstChart(page);
    await press(page);
    await between(page);
    await waitForRead(page, taken);
    const after = await stopState(page);
    assert.ok(!after.button.includes('再按一次') && !after.key.includes('再按一次'), `${where}: still asking: ${JSON.stringify(after)}`);
    await press(page);
    await page.waitForTimeout(150);
    assert.ok(await running(page), `${where}: the next press stopped the game at once`);
    console.log(`# ${where}: the next press asks again`);
    await done(where);
  });
}

// Enter held on Stop (the keyboard's repeats) is one press: it asks, and neither stops the
// game nor starts it again and answers the new one.
const HELD = [['the Stop button', DESKTOP, '#stop'], ['the keypad\'s 停止', PHONE, '#keypad [data-key="stop"]']];

function heldEnterOnce() {
  for (const [where, options, selector] of HELD) test(`Enter held on ${where}`, async () => {
    const { page, done } = await open(options);
    await toFirstChart(page);
    await page.focus(selector);
    await page.keyboard.down('Enter');
    // Repeats past Stop's moment between presses, so a repeat taken as a press would stop.
    for (let i = 0; i < 10; i++) {
      await page.waitForTimeout(60);
      await page.keyboard.down('Enter');  // a repeat
    }
    await page.keyboard.up('Enter');
    await page.waitForTimeout(150);
    const state = await stopState(page);
    assert.ok(await running(page) && await page.evaluate(() => window.polityPage.lastStatus) === null,
      `Enter held on ${where}: the game stopped (status ${await page.evaluate(() => window.polityPage.lastStatus)})`);
    assert.ok(state.said === ASK, `Enter held on ${where}: not asking: ${JSON.stringify(state)}`);
    assert.ok(await keysTaken(page) === 1, `Enter held on ${where}: the game took ${await keysTaken(page) - 1} more keys`);
    await waitForStopConfirms(page);
    await page.keyboard.press('Enter');
    await waitForEnd(page);
    await done(where);
  });
}

// A physical keyboard's break keys stop at once, as the game's own Ctrl+Break does.
async function breakKeysImmediate() {
  for (const key of ['Control+c', 'Control+Pause']) {
    const where = `${key} immediate`;
    const { page, done } = await open(DESKTOP);
    await toFirstChart(page);
    await page.keyboard.press(key);
    await waitForEnd(page);
    assert.ok(await page.evaluate(() => window.polityPage.lastStatus) === 0, `${where}: status not 0`);
    await done(where);
  }
}

// ---- Focus ---------------------------------------------------------------------------

// A toggle operated from the keyboard keeps the focus: operated again by the next key,
// the game taking neither.
const TOGGLES = [['keypad-toggle', '#keypad'], ['english-toggle', '#companion'], ['mute-toggle', null]];

function togglesKeepFocus() {
  for (const [id, shows] of TOGGLES) {
    for (const keys of [[' ', 'Enter'], ['Enter', ' ']]) {
      const where = `${id} by ${keys.map((k) => (k === ' ' ? 'Space' : k)).join(' then ')}`;
      test(where, async () => {
      const { page, done } = await open(DESKTOP);
      await toFirstChart(page);
      await tabTo(page, id);
      const states = [];
      for (const key of keys) {
        await page.keyboard.press(key);
        await page.waitForTimeout(50);
        states.push({ pressed: await page.getAttribute(`#${id}`, 'aria-pressed'),
          shown: shows ? await page.locator(shows).isVisible() : null, focus: await focused(page) });
      }
      assert.ok(states[0].pressed !== states[1].pressed && (shows === null || states[0].shown !== states[1].shown),
        `${where}: the second key did not toggle back: ${JSON.stringify(states)}`);
      assert.ok(states.every((s) => s.focus === id), `${where}: the focus left the toggle: ${JSON.stringify(states)}`);
      assert.ok(await keysTaken(page) === 1, `${where}: the game took a key`);
      await done(where);
      });
    }
  }
}

// Any other game key typed while a control has the focus goes to the game, and the focus
// goes back to the grid.
const GAME_KEYS = [
  ['6 on the mute toggle', 'mute-toggle', ['6']],
  ['6 then Backspace on the keypad toggle', 'keypad-toggle', ['6', 'Backspace']],
  ['6 then Escape on the Stop button', 'stop', ['6', 'Escape']],
  ['y on the English toggle', 'english-toggle', ['y']],
];

function gameKeysReturnFocus() {
  for (const [where, id, keys] of GAME_KEYS) test(where, async () => {
    const { page, done } = await open(DESKTOP);
    await toFirstChart(page);
    await tabTo(page, id);
    await page.keyboard.press(keys[0]);
    assert.ok(await focused(page) === 'screen', `${where}: the focus stayed on ${await focused(page)}`);
    for (const key of keys.slice(1)) await page.keyboard.press(key);
    await page.waitForFunction((n) => window.polityPage.keysTaken === n, 1 + keys.length, WAIT).catch(() => {});
    assert.ok(await keysTaken(page) === 1 + keys.length, `${where}: the game took ${await keysTaken(page) - 1} of ${keys.length} keys`);
    await done(where);
  });
  // Enter with the focus on no control (the English panel) answers, and the focus comes back.
  const where = 'Enter on the English panel';
  test(where, async () => {
    const { page, done } = await open(DESKTOP);
    await toFirstChart(page);
    await page.click('#english-toggle');
    await page.keyboard.press('6');
    await page.focus('#companion');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.polityPage.keysTaken === 3, null, WAIT).catch(() => {});
    assert.ok(await keysTaken(page) === 3, `${where}: the game took ${await keysTaken(page)} keys, expected 3`);
    assert.ok(await focused(page) === 'screen', `${where}: the focus stayed on ${await focused(page)}`);
    await done(where);
  });
}

// ---- Touch ---------------------------------------------------------------------------

// Touch points sent as the screen sends them: `steps` is a list of the fingers down after
// each change, as [id, key] pairs.
async function touches(page, steps) {
  const cdp = await page.context().newCDPSession(page);
  const centre = async (key) => {
    const box = await page.locator(`#keypad [data-key="${key}"]`).boundingBox();
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  };
  let down = [];
  for (const fingers of steps) {
    const points = [];
    for (const [id, key] of fingers) points.push({ id, ...(await centre(key)), radiusX: 4, radiusY: 4, force: 1 });
    const type = fingers.length > down.length ? 'touchStart' : 'touchEnd';
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    down = fingers;
    await page.waitForTimeout(30);
  }
  await cdp.detach();
}

async function twoThumbs() {
  const where = 'two thumbs';
  const { page, done } = await open(PHONE);
  await toFirstChart(page);
  // 1 held, 2 by the other thumb, both let go: both typed.
  await touches(page, [[[0, '1']], [[0, '1'], [1, '2']], [[1, '2']], []]);
  await page.waitForFunction(() => window.polityPage.keysTaken === 3, null, WAIT).catch(() => {});
  assert.ok((await snapshot(page)).rows[2].includes('? 12'), `${where}: 1 held, then 2: row 3 reads |${(await snapshot(page)).rows[2]}|`);
  // Backspace twice, then 6 held while the other thumb taps Enter: the answer goes in.
  await tapKey(page, 'Backspace');
  await tapKey(page, 'Backspace');
  const before = (await snapshot(page)).rows.join('\n');
  await touches(page, [[[0, '6']], [[0, '6'], [1, 'Enter']], [[0, '6']], []]);
  await page.waitForFunction(() => window.polityPage.keysTaken === 7, null, WAIT).catch(() => {});
  assert.ok(await keysTaken(page) === 7, `${where}: Enter by the other thumb while 6 was held: ${await keysTaken(page)} keys taken, expected 7`);
  // In the order pressed: 6, then Enter, which answers (the chart changes, the line is empty).
  await waitForRead(page, 7);
  const after = await snapshot(page);
  assert.ok(after.rows.join('\n') !== before && !/\? 6 /.test(after.rows[2]), `${where}: 6 then Enter did not answer: row 3 |${after.rows[2]}|`);
  console.log(`# ${where}: a second finger's key counts while the first is down`);
  await done(where);
}

// The page does not scroll past its ends (no pull to refresh); the keypad takes no double
// tap zoom, selects no text and shows no callout or menu on a long press.
async function noGestures() {
  const where = 'gestures';
  const { page, done } = await open(PHONE);
  await toFirstChart(page);
  const styles = await page.evaluate(() => {
    const key = document.querySelector('#keypad [data-key="5"]');
    const style = getComputedStyle(key);
    const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
    key.dispatchEvent(menu);
    return {
      root: getComputedStyle(document.documentElement).overscrollBehaviorY,
      body: getComputedStyle(document.body).overscrollBehaviorY,
      keypad: getComputedStyle(document.getElementById('keypad')).touchAction,
      key: style.touchAction,
      select: style.userSelect,
      callout: style.webkitTouchCallout ?? 'unsupported',
      menuPrevented: menu.defaultPrevented,
    };
  });
  assert.ok(styles.root === 'none' && styles.body === 'none', `${where}: overscroll-behavior ${styles.root} / ${styles.body}`);
  assert.ok(styles.keypad === 'manipulation' && styles.key === 'manipulation', `${where}: touch-action ${styles.keypad} / ${styles.key}`);
  assert.ok(styles.select === 'none', `${where}: keys select text (${styles.select})`);
  assert.ok(styles.callout === 'none' || styles.callout === 'unsupported', `${where}: -webkit-touch-callout ${styles.callout}`);
  assert.ok(styles.menuPrevented, `${where}: a long press on a key opens the menu`);
  console.log(`# ${where}: ${JSON.stringify(styles)}`);
  await done(where);
}

// ---- Deliberate presses --------------------------------------------------------------

// A touch as a touchscreen sends it: down on `key`, moved by (dx, dy) in four steps, then
// let go there, or taken back by the browser (`cancel`).
async function swipe(page, key, { dx = 0, dy = 0, cancel = false } = {}) {
  const cdp = await page.context().newCDPSession(page);
  const box = await page.locator(`#keypad [data-key="${key}"]`).boundingBox();
  const at = (f) => [{ id: 0, x: box.x + box.width / 2 + dx * f, y: box.y + box.height / 2 + dy * f, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
  for (const f of [0.25, 0.5, 0.75, 1]) await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(f) });
  await cdp.send('Input.dispatchTouchEvent', { type: cancel ? 'touchCancel' : 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// A pen's tap on `selector`, as a tablet sends it.
async function penTap(page, selector) {
  const cdp = await page.context().newCDPSession(page);
  const box = await page.locator(selector).boundingBox();
  const point = { x: box.x + box.width / 2, y: box.y + box.height / 2, button: 'left', clickCount: 1, pointerType: 'pen' };
  await cdp.send('Input.dispatchMouseEvent', { type: 'mouseMoved', ...point, button: 'none', clickCount: 0 });
  await cdp.send('Input.dispatchMouseEvent', { type: 'mousePressed', ...point });
  await cdp.send('Input.dispatchMouseEvent', { type: 'mouseReleased', ...point });
  await cdp.detach();
}

const showKeypad = (page) => page.click('#keypad-toggle');

// A pointer `id` pressed on 3 whose release never comes; then, with `event`, the window's.
const lostRelease = (page, id, event) => page.evaluate(([pointerId, windowEvent]) => {
  const key = document.querySelector('#keypad [data-key="3"]');
  const box = key.getBoundingClientRect();
  key.dispatchEvent(new PointerEvent('pointerdown', { pointerId, button: 0, isPrimary: true, bubbles: true, cancelable: true,
    clientX: box.left + box.width / 2, clientY: box.top + box.height / 2 }));
  if (windowEvent) window.dispatchEvent(new Event(windowEvent));
}, [id, event]);

// A mouse press on `key` at (fx, fy) of its box, dragged by (dx, dy), then let go: no pan
// takes it back, so only where it moved and where it was let go tell it from a click.
async function drag(page, key, { fx = 0.5, fy = 0.5, dx = 0, dy = 0 }) {
  const box = await page.locator(`#keypad [data-key="${key}"]`).boundingBox();
  const x = box.x + box.width * fx;
  const y = box.y + box.height * fy;
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x + dx, y + dy, { steps: 4 });
  await page.mouse.up();
}

// Touches and clicks on a keypad key that are not presses of it: each types nothing, and
// the deliberate tap on 7 that follows types 7 alone.
const SLIPS = [
  ['a touch on 3 slid off the keypad', PHONE, null, (page) => swipe(page, '3', { dy: -300 })],
  ['a touch on 5 moved 20 px within it', PHONE, null, (page) => swipe(page, '5', { dx: 20 })],
  ['a touch on 3 taken back by the browser', PHONE, null, (page) => swipe(page, '3', { cancel: true })],
  ['a mouse press on 5 dragged 20 px within it', DESKTOP, showKeypad, (page) => drag(page, '5', { dx: 20 })],
  ['a mouse press at 3\'s edge let go 5 px beyond it', DESKTOP, showKeypad, (page) => drag(page, '3', { fx: 0.02, dx: -5 })],
  // A press whose release never comes: the window left.
  ['a touch on 3 held as the window loses the focus', DESKTOP, showKeypad, (page) => lostRelease(page, 42, 'blur')],
  ['a right click on 3', DESKTOP, showKeypad, (page) => page.click('#keypad [data-key="3"]', { button: 'right' })],
  ['a middle click on 3', DESKTOP, showKeypad, (page) => page.click('#keypad [data-key="3"]', { button: 'middle' })],
];

function slipsTypeNothing() {
  for (const [what, options, ready, slip] of SLIPS) test(`${what} types nothing`, async () => {
    const { page, done } = await open(options);
    await toFirstChart(page);
    if (ready) await ready(page);
    await slip(page);
    await page.locator('#keypad [data-key="7"]').click();
    await waitForRead(page, 2).catch(() => {});
    const row = (await snapshot(page)).rows[2];
    assert.ok(await keysTaken(page) === 2 && /\? 7 /.test(row), `${what}: ${await keysTaken(page)} keys taken, row 3 |${row}|`);
    await done(what);
  });
}

// Two presses of Stop close together are one: the second tap of a double tap, a double
// click, two pen taps; a swipe that began on 停止 is no press. The game goes on, and a
// deliberate second press later stops it.
const QUICK_STOPS = [
  ['a double tap on 停止', PHONE, async (page) => { await tapKey(page, 'stop'); await tapKey(page, 'stop'); }, true],
  ['a double click on Stop', DESKTOP, (page) => page.dblclick('#stop'), true],
  ['two pen taps on 停止', PHONE, async (page) => {
    await penTap(page, '#keypad [data-key="stop"]');
    await penTap(page, '#keypad [data-key="stop"]');
  }, true],
  ['two swipes from 停止', PHONE, async (page) => {
    await swipe(page, 'stop', { dx: -150 });
    await swipe(page, 'stop', { dy: 200 });
  }, false],
];

function quickStopsAreOne() {
  for (const [what, options, act, asks] of QUICK_STOPS) test(`${what} does not stop`, async () => {
    const { page, done } = await open(options);
    await toFirstChart(page);
    await act(page);
    await page.waitForTimeout(150);
    const state = await stopState(page);
    assert.ok(await running(page), `${what}: the game ended`);
    assert.ok((state.said === ASK) === asks, `${what}: asking is ${state.said === ASK}, expected ${asks}`);
    if (asks) {
      await waitForStopConfirms(page);
      await (options === DESKTOP ? page.click('#stop') : tapKey(page, 'stop'));
      await waitForEnd(page);
    }
    await done(what);
  });
}

// Presses of 再玩 that follow the end too closely: the second Enter of the answer that
// ended the game, or a tap on the keypad's 再玩 at once, start no game and keep the
// report; a press a second later does.
// A touch on 停止 that began before the end and is let go on 再玩 well after it.
async function heldAcrossTheEnd(page) {
  const cdp = await page.context().newCDPSession(page);
  const box = await page.locator('#keypad [data-key="stop"]').boundingBox();
  const point = [{ id: 0, x: box.x + box.width / 2, y: box.y + box.height / 2, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
  await page.keyboard.press('Control+c');
  await waitForEnd(page);
  await waitForAgainReady(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

const TOO_SOON = [
  ['Enter just after the end', DESKTOP, (page) => page.keyboard.press('Enter')],
  ['a tap on 再玩 just after the end', PHONE, (page) => tapKey(page, 'stop')],
];

async function heldPressStartsNoGame() {
  const where = 'a touch held across the end';
  const { page, done } = await open(PHONE);
  await toFirstChart(page);
  await heldAcrossTheEnd(page);
  await page.waitForTimeout(200);
  assert.ok(!await running(page), `${where}: a new game started`);
  await tapKey(page, 'stop');
  await page.waitForFunction(() => window.polityPage.running, null, WAIT);
  await done(where);
}

function againNotTooSoon() {
  for (const [what, options, press] of TOO_SOON) test(`${what} starts no game`, async () => {
    const { page, done } = await open(options);
    await toFirstChart(page);
    await page.keyboard.press('Control+c');
    const endedAt = await waitForEnd(page);
    const report = (await snapshot(page)).rows.join('\n');
    await press(page);
    const pressedAt = await page.evaluate(() => performance.now());
    assert.ok(pressedAt - endedAt < 900, `${what}: the press came ${Math.round(pressedAt - endedAt)} ms after the end; the machine is too slow to tell`);
    await page.waitForTimeout(200);
    assert.ok(!await running(page), `${what}: a new game started`);
    assert.ok((await snapshot(page)).rows.join('\n') === report, `${what}: the screen changed`);
    await waitForAgainReady(page);
    await press(page);
    await page.waitForFunction(() => window.polityPage.running, null, WAIT);
    await done(what);
  });
}

// A press of 再玩 that began within the second after the end, let go after it, is one of
// the presses that second keeps out: Space held on 再玩, a finger held on the keypad's.
const atPageTime = (page, time) => page.waitForFunction((t) => performance.now() >= t, time, { polling: 5, timeout: 5000 });
async function touchStop(page) {
  const cdp = await page.context().newCDPSession(page);
  const box = await page.locator('#keypad [data-key="stop"]').boundingBox();
  const point = [{ id: 0, x: box.x + box.width / 2, y: box.y + box.height / 2, radiusX: 4, radiusY: 4, force: 1 }];
  return {
    down: () => cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point }),
    up: () => cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }),
  };
}
const BEGUN_IN_THE_SECOND = [
  ['Space on 再玩', DESKTOP, async (page) => ({ down: () => page.keyboard.down(' '), up: () => page.keyboard.up(' ') })],
  ['a touch on the keypad\'s 再玩', PHONE, touchStop],
];
function againNotBegunInTheSecond() {
  for (const [what, options, presser] of BEGUN_IN_THE_SECOND) test(`${what} begun 300 ms after the end and let go after its second starts no game`, async () => {
    const where = `${what} begun in the second after the end`;
    const { page, done } = await open(options);
    await toFirstChart(page);
    await page.keyboard.press('Control+c');
    const endedAt = await waitForEnd(page);
    const press = await presser(page);
    await atPageTime(page, endedAt + 300);
    await press.down();
    await waitForAgainReady(page);
    await page.waitForTimeout(100);
    await press.up();
    await page.waitForTimeout(200);
    assert.ok(!await running(page), `${where}: a new game started`);
    await done(where);
  });
}

// The one-file edition's licence, open, lies over the grid: Escape closes it, as an
// overlay closes, and is not the game's (which would clear the line under it).
async function escapeClosesLicence() {
  const where = 'Escape with the font licence open';
  const { page, done } = await open(DESKTOP, { path: 'polity.html' });
  await toFirstChart(page);
  await page.focus('.font-licence > summary');
  await page.keyboard.press('Enter');
  assert.ok(await page.evaluate(() => document.querySelector('.font-licence').open), `${where}: Enter did not open it`);
  const taken = await keysTaken(page);
  await page.keyboard.press('Escape');
  await page.waitForTimeout(200);
  const state = await page.evaluate(() => ({ open: document.querySelector('.font-licence').open }));
  assert.ok(!state.open && await keysTaken(page) === taken, `${where}: the licence ${state.open ? 'still open' : 'closed'}, ${await keysTaken(page) - taken} key(s) taken by the game`);
  await done(where);
}

// Escape answers Stop's question and nothing more: the line typed so far stays.
async function escapeKeepsLine() {
  const where = 'Escape while Stop asks';
  const { page, done } = await open(DESKTOP);
  await toFirstChart(page);
  await page.keyboard.press('5');
  await waitForRead(page, 2);
  await page.click('#stop');
  await page.keyboard.press('Escape');
  assert.ok((await stopState(page)).said === '', `${where}: still asking`);
  await page.keyboard.press('6');
  await waitForRead(page, 3).catch(() => {});
  const row = (await snapshot(page)).rows[2];
  assert.ok(await keysTaken(page) === 3 && /\? 56 /.test(row), `${where}: ${await keysTaken(page)} keys taken, row 3 |${row}|`);
  await done(where);
}

// polity.html's font licence is a control like the buttons: Enter and Space open and
// close it during a game, and the game takes neither.
async function licenceByKeyboard() {
  const where = 'the font licence by keyboard';
  const { page, done } = await open(DESKTOP, { path: 'polity.html' });
  await toFirstChart(page);
  const open_ = () => page.evaluate(() => document.querySelector('.font-licence').open);
  await page.focus('.font-licence > summary');
  const seen = [];
  for (const key of ['Enter', ' ']) {
    await page.keyboard.press(key);
    await page.waitForTimeout(50);
    seen.push(await open_());
  }
  assert.deepEqual(seen, [true, false], `${where}: open after Enter, then Space: ${JSON.stringify(seen)}`);
  assert.ok(await keysTaken(page) === 1, `${where}: the game took ${await keysTaken(page) - 1} of the keys`);
  assert.ok(await running(page), `${where}: the game ended`);
  await done(where);
}

// ---- Keys the game takes or leaves ---------------------------------------------------

// Space is typed into the answer line as any other character.
async function spaceTyped() {
  const where = 'Space in an answer';
  const { page, done } = await open(DESKTOP);
  await toFirstChart(page);
  for (const key of ['5', ' ', '6']) await page.keyboard.press(key);
  await waitForRead(page, 4).catch(() => {});
  const row = (await snapshot(page)).rows[2];
  assert.ok(await keysTaken(page) === 4 && row.includes('? 5 6'), `${where}: ${await keysTaken(page)} keys taken, row 3 |${row}|`);
  await done(where);
}

// The browser's own shortcuts that look like the break key end nothing: Ctrl+Shift+C
// (inspect), Ctrl+C copying a selection of the grid. Ctrl+C alone then does.
const NOT_BREAKS = [
  ['Ctrl+Shift+C', (page) => page.keyboard.press('Control+Shift+KeyC')],
  ['Ctrl+C with a selection in the grid', async (page) => {
    await page.evaluate(() => document.getSelection().selectAllChildren(document.querySelector('#screen .row')));
    await page.keyboard.press('Control+c');
  }],
];

function notBreaks() {
  for (const [what, press] of NOT_BREAKS) test(`${what} does not end the game`, async () => {
    const { page, done } = await open(DESKTOP);
    await toFirstChart(page);
    await press(page);
    await page.keyboard.press('6');
    await waitForRead(page, 2).catch(() => {});
    assert.ok(await running(page) && await keysTaken(page) === 2, `${what}: the game ended or missed the next key`);
    await page.evaluate(() => document.getSelection().removeAllRanges());
    await page.keyboard.press('Control+c');
    await waitForEnd(page);
    await done(what);
  });
}

// Shift, Ctrl or Alt pressed alone while Stop asks are not "anything else".
async function modifiersKeepQuestion() {
  const where = 'modifiers while Stop asks';
  const { page, done } = await open(DESKTOP);
  await toFirstChart(page);
  await page.click('#stop');
  for (const key of ['Shift', 'Control', 'Alt']) await page.keyboard.press(key);
  assert.ok((await stopState(page)).said === ASK, `${where}: the question was cancelled`);
  await waitForStopConfirms(page);
  await page.click('#stop');
  await waitForEnd(page);
  await done(where);
}

// A key typed as the game ends is not carried into the next: started again, the game
// shows its first screen and waits, having taken nothing.
async function newGameFresh() {
  const where = 'a new game after keys typed at the end';
  const { page, done } = await open(DESKTOP);
  await toFirstChart(page);
  const first = (await snapshot(page)).rows;
  await page.evaluate(() => {
    for (const init of [{ key: 'c', code: 'KeyC', ctrlKey: true }, { key: '7', code: 'Digit7' }, { key: 'Enter', code: 'Enter' }]) {
      document.getElementById('screen').dispatchEvent(new KeyboardEvent('keydown', { ...init, bubbles: true, cancelable: true }));
    }
  });
  await waitForEnd(page);
  await waitForAgainReady(page);
  await page.click('#again');
  await waitForRead(page, 1).catch(() => {});
  const shot = await snapshot(page);
  assert.ok(await keysTaken(page) === 1 && shot.rows.join('\n') !== first.join('\n'), `${where}: ${await keysTaken(page)} keys taken`);
  assert.ok(!shot.rows.some((row) => row.includes('? 7')), `${where}: the 7 typed at the end is on the screen`);
  await done(where);
}

// Keys the game leaves to the browser: an editing key with Ctrl or Alt (the browser's
// shortcuts), a key of an input method's composition. The line stays "? 5".
const LEFT_ALONE = [
  ['Ctrl+Backspace', (page) => page.keyboard.press('Control+Backspace')],
  ['Alt+Backspace', (page) => page.keyboard.press('Alt+Backspace')],
  ['Ctrl+Enter', (page) => page.keyboard.press('Control+Enter')],
  ['a digit while composing', (page) => page.evaluate(() => document.getElementById('screen').dispatchEvent(
    new KeyboardEvent('keydown', { key: '6', code: 'Digit6', isComposing: true, bubbles: true, cancelable: true })))],
];

function keysLeftAlone() {
  for (const [what, press] of LEFT_ALONE) test(`${what} reaches no game`, async () => {
    const { page, done } = await open(DESKTOP);
    await toFirstChart(page);
    await page.keyboard.press('5');
    await waitForRead(page, 2);
    await press(page);
    await page.keyboard.press('7');
    await waitForRead(page, 3).catch(() => {});
    const row = (await snapshot(page)).rows[2];
    assert.ok(await keysTaken(page) === 3 && /\? 57 /.test(row), `${what}: ${await keysTaken(page)} keys taken, row 3 |${row}|`);
    await done(what);
  });
}

// After the end a game key leaves the focus on 再玩, which Enter then operates.
async function focusStaysOnAgain() {
  const where = 'a digit after the end';
  const { page, done } = await open(DESKTOP);
  await toFirstChart(page);
  await page.keyboard.press('Control+c');
  await waitForEnd(page);
  await page.keyboard.press('5');
  assert.ok(await focused(page) === 'again', `${where}: the focus went to ${await focused(page)}`);
  await waitForAgainReady(page);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.polityPage.running, null, WAIT);
  await done(where);
}

// A pointer pressed again where it was, its first release lost (a pen's bounce): one
// press, typed once, and the keys after it are not held up.
async function pressedTwiceReleasedOnce() {
  const where = 'a pointer pressed twice, released once';
  const { page, done } = await open(DESKTOP);
  await toFirstChart(page);
  await showKeypad(page);
  await page.evaluate(() => {
    const key = document.querySelector('#keypad [data-key="3"]');
    const box = key.getBoundingClientRect();
    const at = { pointerId: 7, pointerType: 'pen', button: 0, isPrimary: true, bubbles: true, cancelable: true,
      clientX: box.left + box.width / 2, clientY: box.top + box.height / 2 };
    for (const type of ['pointerdown', 'pointerdown', 'pointerup']) key.dispatchEvent(new PointerEvent(type, at));
  });
  await page.locator('#keypad [data-key="7"]').click();
  await waitForRead(page, 3).catch(() => {});
  const row = (await snapshot(page)).rows[2];
  assert.ok(await keysTaken(page) === 3 && /\? 37 /.test(row), `${where}: ${await keysTaken(page)} keys taken, row 3 |${row}|`);
  await done(where);
}

// A double press of 再玩 (two taps 150 ms apart, two fingers at once, a click and one on
// the Stop shown after it, Enter twice, a screen reader's activation after a tap, a second
// touch let go late) or a key held across it: the first starts a new game; the second press, or the key's repeats,
// are the same press, not the new game's. Its Stop does not ask, a press of it a moment
// later only asks, and its preface is still up.
const twoFingers = async (page) => {
  const cdp = await page.context().newCDPSession(page);
  const box = await page.locator('#keypad [data-key="stop"]').boundingBox();
  const at = (id, dx) => ({ id, x: box.x + box.width / 2 + dx, y: box.y + box.height / 2, radiusX: 4, radiusY: 4, force: 1 });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at(0, -8), at(1, 8)] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
};
// A screen reader's activation: a click with no press of its own.
const activateStopKey = (page) => page.evaluate(() => {
  document.querySelector('#keypad [data-key="stop"]').click();
  return performance.now();
});
const AGAIN_TWICE = [
  ['the keypad\'s 再玩, tapped twice', PHONE, async (page) => { await tapKey(page, 'stop'); await page.waitForTimeout(150); await tapKey(page, 'stop'); }],
  ['the keypad\'s 再玩, two fingers at once', PHONE, twoFingers],
  ['再玩 clicked, then Stop at once', DESKTOP, async (page) => { await page.click('#again'); await page.waitForTimeout(150); await page.click('#stop'); }],
  ['再玩, Enter twice', DESKTOP, async (page) => { await page.keyboard.press('Enter'); await page.waitForTimeout(150); await page.keyboard.press('Enter'); }],
  ['再玩, Enter held', DESKTOP, (page) => holdKey(page, 'Enter')],
  ['再玩 clicked with Ctrl+C held', DESKTOP, async (page) => {
    await page.keyboard.down('Control');
    await holdKey(page, 'c', () => page.click('#again'));
    await page.keyboard.up('Control');
  }],
  // The activation a moment after the start, apart from the tap's own task.
  ['the keypad\'s 再玩, tapped, then activated by a screen reader', PHONE, async (page) => {
    await tapKey(page, 'stop');
    const startedAt = await (await page.waitForFunction(() => window.polityPage.running && performance.now(), null, WAIT)).jsonValue();
    await page.waitForTimeout(100);
    const activatedAt = await activateStopKey(page);
    assert.ok(activatedAt - startedAt < 350, `activated ${Math.round(activatedAt - startedAt)} ms after the start; the machine is too slow to tell`);
  }, activateStopKey],
  ['the keypad\'s 再玩, tapped, then pressed again at once and let go late', PHONE, async (page) => {
    await tapKey(page, 'stop');
    await page.waitForFunction(() => window.polityPage.running, null, WAIT);
    const touch = await touchStop(page);
    await touch.down();
    await page.waitForTimeout(500);
    await touch.up();
  }],
];
// `key` held (after `meanwhile`) with its repeats for 600 ms, past a double tap's time.
async function holdKey(page, key, meanwhile = async () => {}) {
  await page.keyboard.down(key);
  await meanwhile();
  for (let i = 0; i < 10; i++) {
    await page.waitForTimeout(60);
    await page.keyboard.down(key);  // a repeat
  }
  await page.keyboard.up(key);
}
function againPressedTwice() {
  for (const [where, options, press, pressLater] of AGAIN_TWICE) test(`${where}: one press of it`, async () => {
    const { page, done } = await open(options);
    await waitForRead(page, 0);
    const preface = (await snapshot(page)).rows.join('\n');
    await page.evaluate(() => document.getElementById('screen').focus());
    await page.keyboard.press('Control+c');
    await waitForEnd(page);
    await waitForAgainReady(page);
    const taken = await keysTaken(page);
    await press(page);
    await page.waitForFunction(() => window.polityPage.waitingForKey, null, WAIT);
    await page.waitForTimeout(200);
    assert.ok(await running(page) && (await stopState(page)).said === '', `${where}: ${JSON.stringify(await stopState(page))}`);
    assert.ok(await keysTaken(page) === taken && (await snapshot(page)).rows.join('\n') === preface,
      `${where}: the new game took ${await keysTaken(page) - taken} keys`);
    await page.waitForTimeout(300);
    await (pressLater ? pressLater(page) : options === PHONE ? tapKey(page, 'stop') : page.click('#stop'));
    await page.waitForTimeout(150);
    assert.ok(await running(page) && (await stopState(page)).said === ASK, `${where}: Stop pressed once: ${JSON.stringify(await stopState(page))}`);
    await done(where);
  });
}

stopAsksOnce();
stopCancelled();
heldEnterOnce();
test('Ctrl+C and Ctrl+Break stop at the first press', breakKeysImmediate);
togglesKeepFocus();
gameKeysReturnFocus();
test('two thumbs: a second finger\'s key counts while the first is down', twoThumbs);
test('no pull to refresh, double-tap zoom, selection, callout or menu on the keypad', noGestures);
slipsTypeNothing();
test('a pointer pressed twice and released once types once', pressedTwiceReleasedOnce);
quickStopsAreOne();
againNotTooSoon();
againNotBegunInTheSecond();
test('Escape closes the open font licence and is not the game\'s', escapeClosesLicence);
test('a touch on 停止 held across the end starts no game when let go', heldPressStartsNoGame);
test('Escape while Stop asks keeps the typed line', escapeKeepsLine);
test('polity.html\'s font licence opens by Enter and Space during a game', licenceByKeyboard);
test('Space is typed into an answer', spaceTyped);
notBreaks();
keysLeftAlone();
test('a digit after the end leaves the focus on Start again', focusStaysOnAgain);
test('Shift, Ctrl or Alt while Stop asks keep the question', modifiersKeepQuestion);
test('a new game takes no key typed at the end of the last', newGameFresh);
againPressedTwice();
