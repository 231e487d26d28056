// SPDX-License-Identifier: MIT
// 圖表 Charts among the game's controls: the study view at the screen being played (or
// its index). In the served page the view is a page of its own, so a game in progress
// would end: the control asks once, saying so, as Stop does (ask_once.js), and a second deliberate
// press goes. In polity.html the view lies over the game, which is kept: it goes at once.
import { askOnce } from '../ask_once.js';
import { drawnContent } from '../companion.js';
import { session } from '../keys.js';

const ASK = '再按一次結束遊戲，前往圖表';
const ASK_EN = 'Press again to end the game and open the charts';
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
  const show = (asking) => {
    button.classList.toggle('asking', asking);
    if (asking) {
      button.replaceChildren(`${ASK} `, Object.assign(document.createElement('span'), { lang: 'en', textContent: ASK_EN }));
      button.setAttribute('aria-label', `${ASK} ${ASK_EN}`);
    } else {
      button.replaceChildren(...label);
      if (name) button.setAttribute('aria-label', name);
    }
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
