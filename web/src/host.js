// SPDX-License-Identifier: MIT
// The page's side of the browser host (src/host/web/web_host.cpp): the calls the game
// makes, and the run loop that loads the program, runs it, and starts it again after it ends.
import { showContent } from './companion.js';
import { showRunning } from './controls.js';
import * as grid from './grid.js';
import * as keys from './keys.js';
import { failureNote, loadPolity } from './loader.js';
import * as notReady from './not_ready.js';
import * as practice from './practice.js';
import { againAccepted, forThisGame, markStartedAgain } from './presses.js';
import { announce, passOverEnd } from './speech.js';
import { cancelStop, isAsking, pressStop, secondPressCounts } from './stop.js';
import { startTone } from './tone.js';

const TIMER_EARLY_MS = 15;
const loading = document.getElementById('loading');

// A task of its own, run as soon as the page is free (no timer clamping).
const taskChannel = new MessageChannel();
const taskWaiters = [];
taskChannel.port1.onmessage = () => taskWaiters.shift()();
const nextTask = () => new Promise((resolve) => {
  taskWaiters.push(resolve);
  taskChannel.port2.postMessage(null);
});

// What the host calls, as Module.polityPage; the page publishes it as window.polityPage
// for tools and tests.
export const page = {
  showRow: grid.showRow,
  showCursor(row, column, visible) {
    grid.showCursor(row, column, visible);
    if (keys.markDrawn()) {
      loading.hidden = true;
      practice.showFirstFrame();
    }
  },
  nextKey: () => keys.nextKey(announce),
  takeBreak: keys.takeBreak,
  dropKeys: keys.dropKeys,
  // The content the game has drawn, with its English (companion_json.cpp).
  showContent,
  // How a level played alone ended (practice_json.h), told before polity_practice returns.
  practiceEnded(told) { page.lastPractice = told; },
  // Wakes at `deadline` (performance.now() time). Timers fire up to several ms late, so
  // a timer wakes the page a little before, and the rest is waited out in short tasks:
  // a beep's waits keep the tick clock's pace, and the page stays responsive.
  async sleepUntil(deadline) {
    const early = deadline - performance.now() - TIMER_EARLY_MS;
    if (early > 0) await new Promise((resolve) => setTimeout(resolve, early));
    while (performance.now() < deadline) await nextTask();
  },
  startTone,
  // For tools and tests: whether the game waits for a key with none typed ahead, how
  // many keys it has taken since the page was opened, and whether the program runs.
  get waitingForKey() { return keys.waitingForKey(); },
  get keysTaken() { return keys.session.keysTaken; },
  get running() { return keys.session.running; },
  // Whether a press of 再玩 now starts a game, a press now is the running game's (not
  // within a moment of the 再玩 that started it), and a second press of Stop now stops it.
  get againReady() { return againAccepted(null); },
  get keysReady() { return forThisGame(null); },
  get stopConfirms() { return secondPressCounts(); },
  lastStatus: null,
  lastPractice: null,
};

let module = null;
let firstRun = true;
// The screen font, every face of it (the first screen's glyphs come inside the served
// page, the rest beside it), loaded from the start beside the game, or failed, leaving
// local fonts, before anything is measured and before the program starts: its second
// screen is drawn in the whole font. A font that has not come when the game has loaded
// is waited for FONT_GRACE_MS more, then the game goes on in the local fonts (its
// download is no part of the game's load, whose stall it must not make); a run started
// again without it asks for it afresh.
const SCREEN_FAMILY = 'Polity Screen';
const FONT_GRACE_MS = 5000;
let fontReady = null;
const screenFaces = () => [...document.fonts].filter((face) => face.family.replace(/["']/g, '') === SCREEN_FAMILY);
const fontWhole = () => screenFaces().some((face) => face.status === 'loaded' && face.unicodeRange === 'U+0-10FFFF');
export function setUpFont() {
  fontReady = Promise.all(screenFaces().map((face) => face.load().catch(() => {}))).then(grid.measureWithScreenFont);
}

// The style's faces of the screen font that come from a file, as [file, descriptors].
function fontFiles() {
  const files = [];
  for (const sheet of document.styleSheets) {
    for (const rule of sheet.cssRules) {
      if (!(rule instanceof CSSFontFaceRule) || !rule.style.getPropertyValue('font-family').includes(SCREEN_FAMILY)) continue;
      const file = /url\(["']?([^"')]+)["']?\)/.exec(rule.style.getPropertyValue('src'))?.[1];
      if (!file || file.startsWith('data:')) continue;
      const unicodeRange = rule.style.getPropertyValue('unicode-range');
      files.push([file, { display: 'block', ...(unicodeRange ? { unicodeRange } : {}) }]);
    }
  }
  return files;
}

// A fresh download of each such face, by a request of its own: the first may hang for
// ever, and a face of the same file would wait on it. The face added last is the one used;
// a retry before it has come gives up the one before.
let fontRetry = null;
function reloadFont() {
  fontRetry?.abort();
  fontRetry = new AbortController();
  const { signal } = fontRetry;
  fontReady = Promise.all(fontFiles().map(async ([file, descriptors]) => {
    try {
      const response = await fetch(file, { cache: 'no-store', signal });
      if (!response.ok) throw new Error(`${file}: ${response.status} ${response.statusText}`);
      const face = new FontFace(SCREEN_FAMILY, await response.arrayBuffer(), descriptors);
      await face.load();
      document.fonts.add(face);
    } catch (error) {
      if (!signal.aborted) console.warn(error);
    }
  })).then(grid.measureWithScreenFont);
}

// The font, or the local fonts once it is FONT_GRACE_MS late.
function fontOrLocal() {
  let timer;
  const late = new Promise((resolve) => { timer = setTimeout(resolve, FONT_GRACE_MS); })
    .then(grid.measureWithScreenFont);
  return Promise.race([fontReady, late]).finally(() => clearTimeout(timer));
}

// What the run in progress plays, once its program has been called, and what the last
// run played, which Start again plays again.
let playing = null;
let lastPlayed = null;

const STUDY_ADDRESS = /^#(chart=|index$)/;
// The address back to what plays, unless the study view lies over it: a reload or a
// copied link then names what is shown.
function showAddressOf(start) {
  if (STUDY_ADDRESS.test(location.hash) || practice.sameStart(start, practice.wanted())) return;
  history.replaceState(history.state, '', practice.addressOf(start));
}

export const again = () => run(lastPlayed);

// `replay`: what to play, or null for what the address names.
export async function run(replay = null) {
  if (!firstRun) markStartedAgain();
  practice.hidePracticeLinks();
  showRunning(true);
  // Keys typed while the first screen drawn into the page shows are kept for the game; a
  // practice start does not show it, and shows the loading sign instead.
  const hidden = practice.hidesFirstScreen();
  keys.startRun(firstRun && grid.isPredrawn() && !hidden);
  if (firstRun && hidden) loading.hidden = false;
  let note;
  let started = null;
  try {
    if (!firstRun && !fontWhole()) reloadFont();
    const loaded = (module ? Promise.resolve(module) : loadPolity(page)).then((m) => fontOrLocal().then(() => m));
    notReady.watch(loaded);
    firstRun = false;
    module = await loaded;
    // The program's start, apart from the loading task (instantiation): two short tasks
    // for a phone, not one long one.
    await nextTask();
    // What the address names as the program starts: a change while it loaded is no surprise.
    started = replay ?? practice.wanted();
    showAddressOf(started);
    playing = started;
    lastPlayed = started;
    page.lastPractice = null;
    const status = started.practice === null
      ? await module.ccall('polity_run', 'number', [], [], { async: true })
      : await module.ccall('polity_practice', 'number', ['string'], [started.practice], { async: true });
    page.lastStatus = status;
    note = (started.practice !== null && practice.practiceEnd(page.lastPractice)) ||
      (status === 0 ? '程式已結束 The program has ended.' : `程式已結束 The program has ended (status ${status}).`);
  } catch (error) {
    console.error(error);
    page.lastStatus = null;
    note = failureNote(error);
    module = null;  // its state is unknown: load it afresh for the next run
  }
  playing = null;
  keys.endRun();
  grid.hideCursor();
  loading.hidden = true;
  passOverEnd();
  showRunning(false, note, { canAgain: !page.lastPractice?.unknown, onward: practice.firstLink() });
  // Stopped after the address came to name something else: that starts now. Kept to its
  // end, the round's own address.
  if (started && keys.session.stopped && !practice.sameStart(started, practice.wanted())) run();
  else if (started) showAddressOf(started);
}

// The address changed to name another level or the game: an ended run starts it at once;
// a round in progress asks once, as Stop asks, and is kept unless stopped; a run still
// loading plays what the address names when its program starts.
// The study view's addresses are its own (it lies over what plays), and the way back
// from one to the bare address returns to what was kept under it. A round kept against
// the change takes its own address back.
export function followAddress(event) {
  if (STUDY_ADDRESS.test(location.hash)) return;
  if (event && STUDY_ADDRESS.test(new URL(event.oldURL).hash) && (location.hash === '' || location.hash === '#')) return;
  if (!keys.session.running) {
    run();
    return;
  }
  if (playing === null) return;
  if (practice.sameStart(playing, practice.wanted())) cancelStop();
  else if (!isAsking()) {
    const kept = playing;
    pressStop(() => showAddressOf(kept));
  }
}
