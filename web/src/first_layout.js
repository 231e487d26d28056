// SPDX-License-Identifier: MIT
// The page as its first paint shows it, set by a small script of its own ahead of the
// page's other modules (make_site.mjs): the keypad and the English companion where the
// settings put them, the full-screen toggle where the browser has full screen, the grid
// fitted to the room left and focused. It forces no layout: the fit is made in the first
// frame, as its layout (grid.js). The page's modules, coming before or after that paint,
// set the same again and go on from this fit; keys typed before they are up are kept and
// handed to them in order.
import { fitAtFirstFrame, focusGrid } from './grid.js';
import { setting } from './settings.js';

const byId = (id) => document.getElementById(id);

// The keypad by default where the pointer is a finger.
export const keypadWanted = () => {
  const kept = setting.get('keypad');
  return kept ? kept === 'shown' : window.matchMedia('(pointer: coarse)').matches;
};
export const englishWanted = () => setting.get('english') === 'shown';

export function placeKeypad(shown) {
  byId('keypad').hidden = !shown;
  document.body.classList.toggle('keypad-shown', shown);
  byId('keypad-toggle').setAttribute('aria-pressed', String(shown));
}

export function placeCompanion(shown) {
  byId('companion').hidden = !shown;
  document.body.classList.toggle('companion-shown', shown);
  byId('english-toggle').setAttribute('aria-pressed', String(shown));
}

// Shared by this script and the page's modules, which are bundled apart.
const EARLY_KEYS = 'polityEarlyKeys';

export function layOutFirst() {
  placeKeypad(keypadWanted());
  placeCompanion(englishWanted());
  byId('fullscreen-toggle').hidden = !document.fullscreenEnabled;
  fitAtFirstFrame(focusGrid);
  const early = [];
  const keep = (event) => early.push(event);
  document.addEventListener('keydown', keep);
  window[EARLY_KEYS] = { early, stop: () => document.removeEventListener('keydown', keep) };
}

// The keys typed before the page's modules were up, sent again, in order, to the
// document, where the page's own keyboard listener now takes them.
export function replayEarlyKeys() {
  const held = window[EARLY_KEYS];
  if (!held) return;
  delete window[EARLY_KEYS];
  held.stop();
  for (const event of held.early) {
    const { key, code, location, repeat, isComposing, ctrlKey, shiftKey, altKey, metaKey } = event;
    document.dispatchEvent(new KeyboardEvent('keydown', {
      key, code, location, repeat, isComposing, ctrlKey, shiftKey, altKey, metaKey,
      modifierAltGraph: event.getModifierState('AltGraph'), bubbles: true, cancelable: true,
    }));
  }
}
