// SPDX-License-Identifier: MIT
// 圖表 Charts among the game's controls: the study view at the screen being played (or
// its index). In the served page the view is a page of its own, so a game in progress
// would end: the control asks once, as Stop does (stop.js), and a second deliberate
// press goes. In polity.html the view lies over the game, which is kept: it goes at once.
import { drawnContent } from '../companion.js';
import { session } from '../keys.js';
import { APART_MS } from '../presses.js';
import { ASK_MS } from '../stop.js';

const ASK = '再按一次前往圖表';
const ASK_EN = 'Press again for the charts';
const STUDIED = new Set(['level', 'narrative', 'table']);

// The address in the view of what the game shows: its screen, or the index.
export function studyHash() {
  const content = drawnContent();
  return content && STUDIED.has(content.kind) ? `#chart=${content.key}` : '#index';
}

// go(hash): opens the view there; asks: whether a game in progress must be asked about.
export function setUpChartsControl({ go, asks }) {
  const button = document.getElementById('charts');
  if (!button) return;
  const said = document.getElementById('stop-ask');
  const label = [...button.childNodes];
  const name = button.getAttribute('aria-label');
  let timer = null;
  let askedAt = 0;
  const cancel = () => {
    if (timer === null) return;
    clearTimeout(timer);
    timer = null;
    button.classList.remove('asking');
    button.replaceChildren(...label);
    if (name) button.setAttribute('aria-label', name);
    if (said) said.textContent = '';
  };
  const inProgress = () => session.running && session.keysTaken > 0;
  button.addEventListener('mousedown', (event) => event.preventDefault());
  button.addEventListener('click', () => {
    if (!asks || !inProgress()) {
      go(studyHash());
      return;
    }
    if (timer !== null) {
      // The second tap of a double tap, or a double click, is not an answer.
      if (performance.now() - askedAt < APART_MS) return;
      cancel();
      go(studyHash());
      return;
    }
    askedAt = performance.now();
    timer = setTimeout(cancel, ASK_MS);
    button.classList.add('asking');
    button.replaceChildren(`${ASK} `, Object.assign(document.createElement('span'), { lang: 'en', textContent: ASK_EN }));
    button.setAttribute('aria-label', `${ASK} ${ASK_EN}`);
    if (said) said.textContent = `${ASK} ${ASK_EN}`;
  });
  // Anything else cancels the question; Escape answers it and is no key of the game's.
  document.addEventListener('keydown', (event) => {
    if (timer === null || ['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock'].includes(event.key)) return;
    if (event.target === button && (event.key === 'Enter' || event.key === ' ')) return;
    cancel();
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopImmediatePropagation();
    }
  }, true);
  document.addEventListener('pointerdown', (event) => {
    if (timer !== null && !button.contains(event.target)) cancel();
  }, true);
}
