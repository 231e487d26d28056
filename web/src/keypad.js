// SPDX-License-Identifier: MIT
// The keypad: the keys a player needs, for touch; each sends what its physical key sends.
// Its 停止 key stops the program, and starts it again once it has ended.
import { keypadWanted, placeKeypad } from './first_layout.js';
import { focusGrid } from './grid.js';
import { EDITING_KEYS, deliver, session } from './keys.js';
import { againAccepted, forThisGame } from './presses.js';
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

// A press that moves this far from where it began is a pan or a slip, not a press.
const SLIP_PX = 8;

// `again` starts the program again.
export function setUpKeypad(again) {
  function pressKeypad(button, began) {
    startAudioSoon();
    const name = button.dataset.key;
    if (session.running && !forThisGame(began)) return;
    if (name !== 'stop') {
      deliver(keypadCode(name));
    } else if (session.running) {
      pressStop();
    } else if (againAccepted(began)) {
      again();
      focusGrid();
    }
  }

  // A key acts when it is let go where it was pressed, as a button does, so that a touch
  // that slides off the key, becomes a pan or is taken back (pointercancel) types nothing;
  // it looks pressed at once. Every finger counts, a second thumb's key while the first
  // is still down, and the keys act in the order they were pressed. The press keeps the
  // focus where it is and never scrolls or zooms.
  const presses = [];  // in the order pressed: { id, button, x, y, began, state }
  const showReleased = (button) => {
    const left = PRESS_SHOWN_MS - (performance.now() - button.pressedAt);
    setTimeout(() => button.classList.remove('pressed'), Math.max(0, left));
  };
  const settle = (press, state) => {
    press.state = state;
    showReleased(press.button);
    while (presses.length > 0 && presses[0].state !== 'down') {
      const next = presses.shift();
      if (next.state === 'typed') pressKeypad(next.button, next.began);
    }
  };
  const pressOf = (event) => presses.find((press) => press.id === event.pointerId && press.state === 'down');
  keypad.addEventListener('pointerdown', (event) => {
    const button = event.target.closest('button');
    if (!button || event.button !== 0) return;  // a right or middle button types nothing
    event.preventDefault();
    const earlier = pressOf(event);
    if (earlier) settle(earlier, 'slipped');
    button.classList.add('pressed');
    button.pressedAt = performance.now();
    presses.push({ id: event.pointerId, button, x: event.clientX, y: event.clientY, began: button.pressedAt, state: 'down' });
  });
  document.addEventListener('pointermove', (event) => {
    const press = pressOf(event);
    if (press && Math.hypot(event.clientX - press.x, event.clientY - press.y) > SLIP_PX) settle(press, 'slipped');
  });
  // A touch's pointer stays with the key it began on, wherever it goes: where it is let
  // go is read from its place.
  document.addEventListener('pointerup', (event) => {
    const press = pressOf(event);
    if (!press) return;
    const box = press.button.getBoundingClientRect();
    const inside = event.clientX >= box.left && event.clientX <= box.right && event.clientY >= box.top && event.clientY <= box.bottom;
    settle(press, inside ? 'typed' : 'slipped');
  });
  document.addEventListener('pointercancel', (event) => {
    const press = pressOf(event);
    if (press) settle(press, 'slipped');
  });
  // A window left mid-press may never hear its release: nothing held waits past it, nor
  // holds up the keys pressed after it.
  window.addEventListener('blur', () => {
    for (const press of presses.filter((p) => p.state === 'down')) settle(press, 'slipped');
  });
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
  markFontFloor();
}

// A browser's minimum font size raises the keys' glyphs but not the em of their lengths:
// the style reads it from --font-floor to give each key a glyph's room, and, by the
// root's font-floor class, leaves out the how-to line the keys' column has no room for (style.css).
function markFontFloor() {
  const probe = Object.assign(document.createElement('span'), { style: 'position: absolute; font-size: 1px' });
  keypad.append(probe);
  const floor = parseFloat(getComputedStyle(probe).fontSize);
  probe.remove();
  if (floor > 1) document.documentElement.style.setProperty('--font-floor', `${floor}px`);
  document.documentElement.classList.toggle('font-floor', floor > 1);
}
