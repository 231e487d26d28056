// SPDX-License-Identifier: MIT
// The keys typed (on the keyboard or the keypad), kept until the game asks for them, and
// the break key. Keys count only while the program runs and from its first screen on.
import { BACKSPACE, ENTER, ESCAPE, LEFT, NO_KEY } from './host_codes.js';
import { focusGrid, screen } from './grid.js';
import { forThisGame, keyBegan } from './presses.js';
import { startAudioSoon } from './tone.js';

export const EDITING_KEYS = { Backspace: BACKSPACE, ArrowLeft: LEFT, Escape: ESCAPE, Enter: ENTER };

// The run's state: whether the program runs, whether its first screen is up, whether the
// player stopped it, and how many keys the game has taken since the page was opened.
export const session = { running: false, drawn: false, stopped: false, keysTaken: 0 };

const keys = [];
let wakeGame = null;
let breakFlag = false;

// `act` once the browser has painted the frame it is about to paint: a key's own handling
// stays short (what the key shows, such as a keypad key pressed, is on the screen at once)
// and the game's answer to it, which may draw a whole chart, comes in a task of its own
// right after. A page that paints nothing (hidden) goes on after a short wait.
const HIDDEN_WAIT_MS = 100;
export function afterPaint(act) {
  let done = false;
  const go = () => {
    if (done) return;
    done = true;
    act();
  };
  requestAnimationFrame(() => setTimeout(go, 0));
  setTimeout(go, HIDDEN_WAIT_MS);
}

export function deliver(code) {
  if (!session.running || !session.drawn) return;
  if (wakeGame) {
    // Keys typed before the game has woken queue behind this one, as ever.
    const wake = wakeGame;
    wakeGame = null;
    afterPaint(() => wake(code));
  } else if (code !== NO_KEY) {
    keys.push(code);
  }
}

export function pressBreak() {
  if (!session.running || !session.drawn) return;
  breakFlag = true;
  session.stopped = true;
  if (wakeGame) deliver(NO_KEY);
}

// The next key: one typed ahead, or, after `beforeWait`, the next one typed.
export function nextKey(beforeWait) {
  if (breakFlag) return Promise.resolve(NO_KEY);
  if (keys.length > 0) {
    session.keysTaken++;
    return Promise.resolve(keys.shift());
  }
  beforeWait();
  return new Promise((resolve) => {
    wakeGame = (code) => {
      if (code !== NO_KEY) session.keysTaken++;
      resolve(code);
    };
  });
}

export function takeBreak() {
  const taken = breakFlag;
  breakFlag = false;
  return taken;
}

export function dropKeys() { keys.length = 0; }

export const waitingForKey = () => wakeGame !== null && keys.length === 0;

// `drawn`: the run's first screen is already up (drawn into the page by the build), so keys
// count from now, kept until the program asks for them.
export function startRun(drawn = false) {
  keys.length = 0;
  breakFlag = false;
  session.stopped = false;
  session.drawn = drawn;
  session.running = true;
}

// The run's screen is up: keys count from now on. Whether this was its first screen.
export function markDrawn() {
  if (session.drawn) return false;
  session.drawn = true;
  return true;
}

export function endRun() {
  session.running = false;
  wakeGame = null;
}

function keyCode(event) {
  if (event.isComposing) return null;
  if (event.key in EDITING_KEYS) {
    return event.ctrlKey || event.altKey || event.metaKey ? null : EDITING_KEYS[event.key];
  }
  if (event.key.length !== 1) return null;
  // Printable ASCII only; AltGr characters count, Ctrl/Alt/Meta shortcuts stay the browser's.
  const altGraph = event.getModifierState && event.getModifierState('AltGraph');
  if (!altGraph && (event.ctrlKey || event.altKey || event.metaKey)) return null;
  const c = event.key.charCodeAt(0);
  return c >= 32 && c <= 126 ? c : null;
}

// Ctrl+Break, or Ctrl+C (which every keyboard has) unless it copies a selection.
function isBreak(event) {
  if (!event.ctrlKey || event.altKey || event.shiftKey || event.metaKey) return false;
  if (event.code === 'Pause' || event.key === 'Cancel') return true;
  const c = event.code === 'KeyC' || event.key === 'c' || event.key === 'C';
  return c && (document.getSelection()?.isCollapsed ?? true);
}

// The page's own controls, which Enter and Space operate as on any page.
const CONTROLS = 'button, summary, a[href], input, select, textarea';
const isControl = (target) => target instanceof Element && target.closest(CONTROLS) !== null;
const operates = (event) => event.key === 'Enter' || event.key === ' ';
// An open disclosure the focus is in (the one-file edition's font licence, which lies over
// the grid): Escape closes it, as a dialog's does, and is then no key of the game's.
const plainEscape = (event) => event.key === 'Escape' && !(event.ctrlKey || event.altKey || event.metaKey || event.shiftKey);
const openDisclosure = (target) => (target instanceof Element ? target.closest('details[open]') : null);

export function setUpKeyboard() {
  // Every game key goes to the game wherever the focus is, and brings the focus back to
  // the grid, except Enter and Space on a focused control, which operate it as on any page.
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Tab') document.body.classList.add('keyboard-focus');
    startAudioSoon();
    // A held key operates a control once: its repeats would press Stop a second time,
    // then Start again, then answer the new game.
    if (event.repeat && isControl(event.target) && operates(event)) {
      event.preventDefault();
      return;
    }
    const disclosure = plainEscape(event) && openDisclosure(event.target);
    if (disclosure) {
      event.preventDefault();
      disclosure.open = false;
      disclosure.querySelector('summary')?.focus();
      return;
    }
    if (!session.running) return;
    if (isBreak(event)) {
      event.preventDefault();
      if (forThisGame(keyBegan(event))) pressBreak();
      return;
    }
    if (isControl(event.target) && operates(event)) return;
    const code = keyCode(event);
    if (code === null) return;
    event.preventDefault();
    if (!forThisGame(keyBegan(event))) return;
    deliver(code);
    if (document.activeElement !== screen) focusGrid();
  });

  document.addEventListener('pointerdown', () => document.body.classList.remove('keyboard-focus'), true);
  // A touch lets the page sound only when it ends (pointerup), not as it starts.
  document.addEventListener('pointerup', startAudioSoon, true);
}
