// SPDX-License-Identifier: MIT
// Stop asks once (ask_once.js): the Stop button and the keypad's 停止 key, however
// pressed, first ask "press again" for a while; a second press within it, and not at
// once, stops the program. Ctrl+C and Ctrl+Break stop at once (keys.js).
import { askOnce } from './ask_once.js';
import { pressBreak, session } from './keys.js';

const ASK = '再按一次停止';
const ASK_EN = 'Press again to stop';

const stopButton = document.getElementById('stop');
const stopKey = document.querySelector('#keypad [data-key="stop"]');
const said = document.getElementById('stop-ask');
const buttonLabel = [...stopButton.childNodes];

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
  if (!ask && whenKept) {
    const kept = whenKept;
    whenKept = null;
    // After the press that answered, if one did, has stopped the program.
    queueMicrotask(() => { if (session.running && !session.stopped) kept(); });
  }
}

const question = askOnce({ isOwn: isStop, show: showAsking });
export const cancelStop = question.cancel;
export const secondPressCounts = question.secondPressCounts;
export const isAsking = question.isAsking;

// Called once when the question asked now ends with the program still running.
let whenKept = null;

// A press of Stop: the first asks, the second within the time, and not at once, stops.
// `kept`, for a question asked by this press: what a program kept running does.
export function pressStop(kept = null) {
  if (!session.running) return;
  if (question.press()) pressBreak();
  else if (question.isAsking() && kept) whenKept = kept;
}

export function setUpStop() {
  question.listen();
}
