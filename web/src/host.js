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
import { againAccepted } from './presses.js';
import { announce } from './speech.js';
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
  // Whether a press of 再玩 now starts a game, and a second press of Stop now stops it.
  get againReady() { return againAccepted(null); },
  get stopConfirms() { return secondPressCounts(); },
  lastStatus: null,
  lastPractice: null,
};

let module = null;
let firstRun = true;
// The screen font, every face of it (the first screen's glyphs come inside the served
// page, the rest beside it), loaded from the start beside the game, or failed, leaving
// local fonts, before anything is measured and before the program starts: its second
// screen is drawn in the whole font.
const SCREEN_FAMILY = 'Polity Screen';
let fontReady = null;
export function setUpFont() {
  const faces = [...document.fonts].filter((face) => face.family.replace(/["']/g, '') === SCREEN_FAMILY);
  fontReady = Promise.all(faces.map((face) => face.load().catch(() => {}))).then(grid.measureWithScreenFont);
}

// What the run in progress plays, once its program has been called.
let playing = null;

export async function run() {
  practice.hidePracticeLinks();
  showRunning(true);
  // Keys typed while the first screen drawn into the page shows are kept for the game; a
  // practice start does not show it, and shows the loading sign instead.
  const hidden = practice.hidesFirstScreen();
  keys.startRun(firstRun && grid.isPredrawn() && !hidden);
  if (firstRun && hidden) loading.hidden = false;
  firstRun = false;
  let note;
  let started = null;
  try {
    const loaded = module ? Promise.all([module, fontReady]).then(([m]) => m) : loadPolity(page, fontReady);
    notReady.watch(loaded);
    module = await loaded;
    // The program's start, apart from the loading task (instantiation): two short tasks
    // for a phone, not one long one.
    await nextTask();
    // What the address names as the program starts: a change while it loaded is no surprise.
    started = practice.wanted();
    playing = started;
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
  announce();
  showRunning(false, note);
  // Stopped after the address came to name something else: that starts now.
  if (started && keys.session.stopped && !practice.sameStart(started, practice.wanted())) run();
}

// The address changed to name another level or the game: an ended run starts it at once;
// a round in progress asks once, as Stop asks, and is kept unless stopped; a run still
// loading plays what the address names when its program starts.
export function followAddress() {
  if (!keys.session.running) {
    run();
    return;
  }
  if (playing === null) return;
  if (practice.sameStart(playing, practice.wanted())) cancelStop();
  else if (!isAsking()) pressStop();
}
