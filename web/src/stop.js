// SPDX-License-Identifier: MIT
// Stop asks once: the Stop button and the keypad's 停止 key, however pressed, first ask
// "press again" for a while; a second press within it stops the program, anything else
// or the time running out cancels the question. The second press must come a moment after
// the first: the second tap of a double tap, or a double click, is not an answer. Escape
// cancels the question and nothing more. Ctrl+C and Ctrl+Break stop at once (keys.js).
import { pressBreak, session } from './keys.js';
import { APART_MS } from './presses.js';

const ASK_MS = 3000;
const ASK = '再按一次停止';
const ASK_EN = 'Press again to stop';
// Keys that are only held with another: pressing them is not yet "anything else".
const MODIFIERS = new Set(['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock']);

const stopButton = document.getElementById('stop');
const stopKey = document.querySelector('#keypad [data-key="stop"]');
const said = document.getElementById('stop-ask');
const buttonLabel = [...stopButton.childNodes];
let timer = null;
let askedAt = 0;

const element = (tag, text, lang) => Object.assign(document.createElement(tag), { textContent: text, ...(lang ? { lang } : {}) });
const isStop = (target) => target === stopButton || target === stopKey || stopKey.contains(target) || stopButton.contains(target);

// The keypad's key: 停止 while the program runs, 再按一次停止 while it asks, 再玩 after the end.
export function showStopKey(state) {
  stopKey.classList.toggle('asking', state === 'ask');
  const [zh, en, label] = { stop: ['停止', 'Stop', '停止 Stop (Ctrl+C)'], ask: [ASK, ASK_EN, `${ASK} ${ASK_EN}`],
    again: ['再玩', 'Again', null] }[state];
  stopKey.replaceChildren(element('span', zh), element('small', en, 'en'));
  if (label) {
    stopKey.setAttribute('aria-label', label);
    stopKey.setAttribute('aria-keyshortcuts', 'Control+C');
  } else {
    stopKey.removeAttribute('aria-label');  // named by its text
    stopKey.removeAttribute('aria-keyshortcuts');
  }
}

function showAsking(ask) {
  stopButton.classList.toggle('asking', ask);
  stopButton.replaceChildren(...(ask ? [`${ASK} `, element('span', ASK_EN, 'en')] : buttonLabel));
  if (session.running) showStopKey(ask ? 'ask' : 'stop');
  said.textContent = ask ? `${ASK} ${ASK_EN}` : '';
}

export function cancelStop() {
  if (timer === null) return;
  clearTimeout(timer);
  timer = null;
  showAsking(false);
}

export const isAsking = () => timer !== null;
export const secondPressCounts = () => timer !== null && performance.now() - askedAt >= APART_MS;

// A press of Stop: the first asks, the second within the time, and not at once, stops.
export function pressStop() {
  if (!session.running) return;
  if (timer !== null) {
    if (!secondPressCounts()) return;
    cancelStop();
    pressBreak();
    return;
  }
  askedAt = performance.now();
  timer = setTimeout(cancelStop, ASK_MS);
  showAsking(true);
}

export function setUpStop() {
  // Before any other handler: a key or a press anywhere but on Stop cancels the question.
  document.addEventListener('keydown', (event) => {
    if (timer === null || MODIFIERS.has(event.key)) return;
    if (isStop(event.target) && (event.key === 'Enter' || event.key === ' ')) return;
    cancelStop();
    // Escape answers the question; the line typed so far stays as it was.
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopImmediatePropagation();
    }
  }, true);
  document.addEventListener('pointerdown', (event) => {
    if (timer !== null && !isStop(event.target)) cancelStop();
  }, true);
}
