// SPDX-License-Identifier: MIT
// The keypad: the keys a player needs, for touch; each sends what its physical key sends.
// Its 停止 key stops the program, and starts it again once it has ended.
import { keypadWanted, placeKeypad } from './first_layout.js';
import { focusGrid } from './grid.js';
import { EDITING_KEYS, deliver, session } from './keys.js';
import { pressStop } from './stop.js';
import { startAudioSoon } from './tone.js';

const PRESS_SHOWN_MS = 120;  // a key looks pressed at least this long

export const keypad = document.getElementById('keypad');
export const stopKey = keypad.querySelector('[data-key="stop"]');

function keypadCode(name) {
  if (name in EDITING_KEYS) return EDITING_KEYS[name];
  return name.charCodeAt(0);
}

export const showKeypad = placeKeypad;

// `again` starts the program again.
export function setUpKeypad(again) {
  function pressKeypad(button) {
    startAudioSoon();
    const name = button.dataset.key;
    if (name !== 'stop') {
      deliver(keypadCode(name));
    } else if (session.running) {
      pressStop();
    } else {
      again();
      focusGrid();
    }
  }

  // A key acts on the press itself, so fast tapping types ahead as a keyboard does, and
  // every finger counts: a second thumb's key while the first is still down. The press
  // keeps the focus where it is and never scrolls or zooms.
  keypad.addEventListener('pointerdown', (event) => {
    const button = event.target.closest('button');
    if (!button || event.button > 0) return;
    event.preventDefault();
    button.classList.add('pressed');
    button.pressedAt = performance.now();
    pressKeypad(button);
  });
  const release = (event) => {
    const button = event.target.closest?.('button');
    if (!button || !button.classList.contains('pressed')) return;
    const left = PRESS_SHOWN_MS - (performance.now() - button.pressedAt);
    setTimeout(() => button.classList.remove('pressed'), Math.max(0, left));
  };
  for (const type of ['pointerup', 'pointercancel', 'pointerleave']) keypad.addEventListener(type, release);
  // A click without a pointer press (a screen reader's activation, Enter or Space on the
  // focused Stop key) acts once; the click that follows a press does nothing more. A key
  // that has the focus keeps it (Stop's second press).
  keypad.addEventListener('click', (event) => {
    const button = event.target.closest('button');
    if (!button || event.detail !== 0) return;
    pressKeypad(button);
    if (session.running && document.activeElement !== button) focusGrid();
  });
  // A long press selects nothing and opens no menu.
  keypad.addEventListener('contextmenu', (event) => event.preventDefault());

  showKeypad(keypadWanted());
}
