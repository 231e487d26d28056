// SPDX-License-Identifier: MIT
// 圖表 Charts among the game's controls: the study view at the screen being played (or
// its index). In the served page the view is a page of its own, so a game in progress
// would end: the control asks once, saying so, as Stop does (ask_once.js), and a second deliberate
// press goes. While it asks its box stays as it was, so a second press lands on it where
// the first did: the control says only "press again", and the whole question shows in a
// note above the controls, out of their row. In polity.html the view lies over the game,
// which is kept: it goes at once.
import { askOnce } from '../ask_once.js';
import { drawnContent } from '../companion.js';
import { session } from '../keys.js';

const ASK = '再按一次結束遊戲，前往圖表';
const ASK_EN = 'Press again to end the game and open the charts';
const AGAIN = '再按';
const AGAIN_EN = 'Again';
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
  const note = document.getElementById('charts-ask');
  const label = [...button.childNodes];
  const name = button.getAttribute('aria-label');
  const english = (text) => Object.assign(document.createElement('span'), { lang: 'en', textContent: text });
  const show = (asking) => {
    button.classList.toggle('asking', asking);
    if (asking) {
      button.style.width = `${button.getBoundingClientRect().width}px`;
      button.replaceChildren(`${AGAIN} `, english(AGAIN_EN));
      button.setAttribute('aria-label', `${AGAIN} ${AGAIN_EN}: ${ASK} ${ASK_EN}`);
    } else {
      button.style.removeProperty('width');
      button.replaceChildren(...label);
      if (name) button.setAttribute('aria-label', name);
    }
    if (note) note.replaceChildren(...(asking ? [`${ASK} `, english(ASK_EN)] : []));
    if (said) said.textContent = asking ? `${ASK} ${ASK_EN}` : '';
  };
  const question = askOnce({ isOwn: (target) => button.contains(target), show });
  const inProgress = () => session.running && session.keysTaken > 0;
  button.addEventListener('mousedown', (event) => event.preventDefault());
  button.addEventListener('click', () => {
    if (!asks || !inProgress() || question.press()) go(studyHash());
  });
  question.listen();
}
