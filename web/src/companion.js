// SPDX-License-Identifier: MIT
// The English companion: beside or below the grid, the English of what the screen shows
// now. The browser host (web_host.cpp) hands the page each content the game draws, with
// its entries from the game's English table (host.js passes it on here), and the live
// region takes the English to be read aloud at the next wait (speech.js).
import { englishWanted, placeCompanion } from './first_layout.js';
import { fit, focusGrid } from './grid.js';
import { setting } from './settings.js';

const aside = document.getElementById('companion');
const toggle = document.getElementById('english-toggle');

let shown = false;
let current = null;       // the content last drawn
const scores = new Map(); // a level's score after its last answer, by key
let speech = '';          // English not yet read aloud

const element = (tag, text, attributes = {}) => Object.assign(document.createElement(tag), { textContent: text }, attributes);
// The Chinese as the screen shows it, without the spaces set between its characters.
const chinese = (zh) => zh.replace(/\n/g, ' ').replace(/(\p{Script=Han}) +(?=\p{Script=Han})/gu, '$1');
const bilingual = (tag, rendering, attributes = {}, english = rendering.en) => {
  const item = element(tag, english, attributes);
  item.append(' ', element('span', chinese(rendering.zh), { lang: 'zh-Hant', className: 'zh' }));
  return item;
};

// A level's score line: the score, then the chart's "/80 points" (its last text).
const scoreLine = (content, score) => `${score}${content.texts[content.texts.length - 1].en}`;

function levelParts(content) {
  const [title, ...rest] = content.texts;
  const labels = rest.slice(0, -1);
  const parts = [bilingual('h2', title)];
  const speak = [title.en];
  const score = scores.get(content.key);
  if (content.part === 'answered') {
    const result = element('p', `${content.mark.en}: ${scoreLine(content, content.score)}`,
      { className: `result ${content.right ? 'right' : 'wrong'}` });
    parts.push(result);
    speak.unshift(result.textContent);
  } else if (content.part === 'answer' && score !== undefined) {
    parts.push(element('p', `Score: ${scoreLine(content, score)}`, { className: 'result' }));
    speak.push(parts[parts.length - 1].textContent);
  }
  const list = element('ol', '', { className: 'candidates' });
  for (const { slot, label } of content.candidates) {
    const item = bilingual('li', label);
    item.prepend(element('span', `${slot}`, { className: 'number' }), ' ');
    item.dataset.slot = slot;
    list.append(item);
  }
  parts.push(list);
  if (content.part === 'question') speak.push(...content.candidates.map(({ slot, label }) => `${slot}: ${label.en}`));
  const fixed = element('ul', '', { className: 'labels' });
  fixed.append(...labels.map((r) => bilingual('li', r)));
  parts.push(element('h3', 'On the chart'), fixed);
  // After an answer only its result is read: the chart was read when it was drawn.
  return { parts, speak: content.part === 'answered' ? speak.slice(0, 1) : speak };
}

// A narrative is headed by its own title, its first text; a table and the report, which
// show none, by the screen's name.
function otherParts(content) {
  const titled = content.kind === 'narrative' && content.texts.length > 0;
  const texts = titled ? content.texts.slice(1) : content.texts;
  const parts = [titled ? bilingual('h2', content.texts[0]) : element('h2', content.heading)];
  const speak = [titled ? content.texts[0].en : content.heading];
  if (content.part === 'report') {
    const total = texts[0];
    const line = `${total.en} ${content.score}`;
    parts.push(bilingual('p', total, { className: 'result' }, line));
    speak.push(line);
  } else if (content.kind === 'labels') {
    const list = element('ul', '', { className: 'labels' });
    list.append(...texts.map((r) => bilingual('li', r)));
    parts.push(list);
  } else {
    parts.push(...texts.map((r) => bilingual('p', r)));
    speak.push(...texts.map((r) => r.en));
  }
  return { parts, speak };
}

// Content that runs past the panel's foot fades out there, saying that more follows; the
// fade goes once the panel is scrolled to its end.
function markMore() {
  aside.classList.toggle('more', aside.scrollHeight - aside.scrollTop > aside.clientHeight + 1);
}

function render() {
  if (!shown || !current) return;
  const { parts, speak } = current.kind === 'level' ? levelParts(current) : otherParts(current);
  aside.replaceChildren(...parts);
  aside.scrollTop = 0;
  markMore();
  aside.dataset.key = current.key;
  aside.dataset.part = current.part;
  speech = speak.map((s) => (/[.!?:;]$/.test(s) ? s : `${s}.`)).join(' ');
}

function show(on) {
  shown = on;
  placeCompanion(on);
  if (on) render(); else speech = '';
}

export function setUpCompanion() {
  aside.addEventListener('scroll', markMore, { passive: true });
  new ResizeObserver(markMore).observe(aside);
  toggle.addEventListener('mousedown', (event) => event.preventDefault());
  toggle.addEventListener('click', (event) => {
    setting.set('english', shown ? 'hidden' : 'shown');
    show(!shown);
    fit();  // the slot may keep its size while the layout round it changes
    // As the other toggles: a click leaves the focus on the grid, the keyboard keeps it.
    if (event.detail !== 0) focusGrid();
  });
  show(englishWanted());
}

// The key and kind of the content the game drew last, or null.
export const drawnContent = () => (current ? { key: current.key, kind: current.kind } : null);

// A content the game drew (companion_json.cpp gives its form).
export function showContent(content) {
  if (content.part === 'answered') scores.set(content.key, content.score);
  if (content.part === 'question') scores.delete(content.key);
  current = content;
  render();
}

// The English drawn since the last call, to be read aloud; '' when off or nothing new.
export function takeSpeech() {
  const text = shown ? speech : '';
  speech = '';
  return text;
}
