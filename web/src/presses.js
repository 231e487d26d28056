// SPDX-License-Identifier: MIT
// Which presses are deliberate. A game or its result is lost by a slip when a press meant
// for one thing lands on the next: the second Enter of the answer that ended the game on
// 再玩, the second tap of a double tap on Stop's question, a swipe that began on a key.
// So 再玩 takes no press that began before the end or within a second after it, and Stop's
// second press comes at least a moment after the first (stop.js). Nor does a game started
// by 再玩 take a press that began before it started or within a double tap's time after:
// the second tap or Enter of the press that started it, a second finger on 再玩.

export const SETTLE_MS = 1000;  // after the end, before 再玩 takes a press
export const APART_MS = 400;   // Stop's question, before its second press counts

let endedAt = -Infinity;
let startedAgainAt = -Infinity;
// When each key or pointer now down went down, and, for the one just let go (whose
// release may click a control), when it went down; kept for that task only.
const downs = new Map();
let releasedBegan = null;

export function markEnded() { endedAt = performance.now(); }
export function markStartedAgain() { startedAgainAt = performance.now(); }

// Whether a press of 再玩 that began at `began` (by default the press now acting; null: a
// click with no press of its own, such as a screen reader's) starts a new game now.
export function againAccepted(began = pressBegan()) {
  return performance.now() - endedAt >= SETTLE_MS && !(began !== null && began < endedAt + SETTLE_MS);
}

// Whether a press that began at `began` (by default the press now acting; null: a click
// with no press of its own) is one of the game now running, not of the 再玩 that started it.
export function forThisGame(began = pressBegan()) {
  return performance.now() - startedAgainAt >= APART_MS && !(began !== null && began < startedAgainAt + APART_MS);
}

// When the key of this keydown went down: a held key's repeats began with its first press.
export function keyBegan(event) {
  return downs.get(keyId(event)) ?? performance.now();
}

// When the press now acting began: the key or pointer being let go, or the key just pressed.
function pressBegan() { return releasedBegan; }

function down(id) {
  const now = performance.now();
  if (!downs.has(id)) downs.set(id, now);
  releasedBegan = now;
  setTimeout(() => { releasedBegan = null; }, 0);
}

function up(id) {
  if (!downs.has(id)) return;
  releasedBegan = downs.get(id);
  downs.delete(id);
  setTimeout(() => { releasedBegan = null; }, 0);
}

const keyId = (event) => `key ${event.code || event.key}`;

export function setUpPresses() {
  document.addEventListener('keydown', (event) => { if (!event.repeat) down(keyId(event)); }, true);
  document.addEventListener('keyup', (event) => up(keyId(event)), true);
  document.addEventListener('pointerdown', (event) => down(`pointer ${event.pointerId}`), true);
  for (const type of ['pointerup', 'pointercancel']) {
    document.addEventListener(type, (event) => up(`pointer ${event.pointerId}`), true);
  }
  // A window left with a key down hears no keyup: nothing held is kept past it.
  window.addEventListener('blur', () => downs.clear());
}
