// SPDX-License-Identifier: MIT
// A level played alone at #practice=KEY instead of the game: what the run plays, the
// sentence and links at its end (its score and verdict, its chart in the study view, the
// next level, the whole game), and a change of the address while the page is open.
import { focusGrid } from './grid.js';
import { PRACTICE_START_CLASS, practiceAddress, practiceKey } from './practice_address.js';

const GAME_ADDRESS = '#';
// What the address names: { practice: KEY } or { practice: null }, the game.
export const wanted = () => ({ practice: practiceKey(location.hash) });
export const sameStart = (a, b) => a?.practice === b?.practice;
// The address naming a start, with the page's own path and query.
export const addressOf = (start) => location.pathname + location.search +
  (start.practice === null ? '' : practiceAddress(start.practice));

// The first screen drawn into the page is the game's; a practice start hides it until
// its own first frame is drawn.
export const hidesFirstScreen = () => document.documentElement.classList.contains(PRACTICE_START_CLASS);
export const showFirstFrame = () => document.documentElement.classList.remove(PRACTICE_START_CLASS);

const links = Object.assign(document.createElement('nav'), { id: 'practice-links', hidden: true });
links.setAttribute('aria-label', '練習之後 After the practice');

let studyView = null;
// `chartAddress(key)`: where this edition shows a level in the study view;
// `addressChanged`, what a change of the address does.
export function setUpPractice(chartAddress, addressChanged) {
  studyView = chartAddress;
  document.getElementById('end-note').after(links);
  // A link that starts a round here leaves the keys to it, as Start again does.
  links.addEventListener('click', (event) => {
    if (event.target.closest('a')?.getAttribute('href').startsWith('#')) focusGrid();
  });
  window.addEventListener('hashchange', addressChanged);
}

const link = (href, zh, en) => {
  const a = Object.assign(document.createElement('a'), { href });
  a.append(`${zh} `, Object.assign(document.createElement('span'), { lang: 'en', textContent: en }));
  return a;
};

function verdict({ score, outOf, passMark, passed }) {
  const zh = `得 ${score} 分（滿分 ${outOf} 分）` +
    (passMark === null ? '，這一關沒有合格分數。' : `，合格分數 ${passMark} 分：${passed ? '合格' : '不合格'}。`);
  const en = `${score} of ${outOf} points` +
    (passMark === null ? '; this level has no pass mark.' : `; pass mark ${passMark}: ${passed ? 'passed' : 'not passed'}.`);
  return [zh, en];
}

// The note for the end of a practice the page was told of (practice_json.h), and the
// links beside it; null when it told nothing (the program failed).
export function practiceEnd(told) {
  if (!told) {
    links.hidden = true;
    return null;
  }
  const shown = [];
  let note;
  if (told.unknown) {
    const keys = told.levels.map((level) => level.key);
    note = `沒有可練習的「${told.key}」。可練習的關：${keys.join('、')}。 ` +
      `There is no level "${told.key}" to practise. The levels: ${keys.join(', ')}.`;
    shown.push(...told.levels.map(({ key, title }) => link(practiceAddress(key), title.zh, title.en)));
  } else {
    const [zh, en] = told.result ? verdict(told.result) : ['練習未完，沒有分數。', 'The practice was stopped before its end: no score.'];
    note = `練習 ${told.title.zh}：${zh} Practice of ${told.title.en}: ${en}`;
    shown.push(link(studyView(told.key), '圖表', 'Its chart'));
    if (told.next) shown.push(link(practiceAddress(told.next), `下一關：${told.nextTitle.zh}`, `Next level: ${told.nextTitle.en}`));
  }
  shown.push(link(GAME_ADDRESS, '遊戲', 'Play the whole game'));
  links.replaceChildren(...shown);
  links.hidden = false;
  return note;
}

export function hidePracticeLinks() { links.hidden = true; }
export const firstLink = () => (links.hidden ? null : links.querySelector('a'));
