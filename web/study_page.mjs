// SPDX-License-Identifier: MIT
// The study view's markup, drawn at build time from the catalogue's screens (the
// polity_study_data tool's JSON): one <section id="chart=KEY"> a screen, its grid drawn as
// the game's (predraw.mjs), a level's question chart beside its answer chart, its key as a
// table, then the index of every screen. CSS :target alone shows the screen an address
// names (study.css); links do the rest, the script (src/study/) only adds to them.
import { escapeAttribute as attr, escapeText as text, rowsMarkup } from './predraw.mjs';
import { parseStudyAddress } from './src/study/address.js';

const en = (english) => `<span lang="en">${text(english)}</span>`;
const both = (chinese, english) => `${text(chinese)} ${en(english)}`;

// The address of a screen, and of its question chart.
export const chartId = (key) => `chart=${key}`;
export const questionsId = (key) => `chart=${key}&questions`;

function grid(rows, advanceOf, name, what) {
  return `<div class="study-grid" role="img" aria-label="${attr(name)}">${rowsMarkup(rows, advanceOf, what)}</div>`;
}

function keyTable(screen) {
  const pass = screen.passMark === null ? { zh: '', en: '' }
    : { zh: `，合格 ${screen.passMark} 分`, en: `, pass mark ${screen.passMark}` };
  const rows = screen.answers.map((a) =>
    `<tr><td>${a.number}</td><td>${text(a.zh)}</td><td lang="en">${text(a.en)}</td></tr>`).join('');
  return `<table class="study-key"><caption>答案 <span lang="en">Key</span>：每答對一格 ${screen.points} 分${pass.zh}` +
    ` <span lang="en">${screen.points} points per right answer${pass.en}</span></caption>` +
    '<thead><tr><th scope="col">號碼 <span lang="en">No.</span></th><th scope="col">中文 <span lang="en">Chinese</span></th>' +
    `<th scope="col" lang="en">English</th></tr></thead><tbody>${rows}</tbody></table>`;
}

function candidatesTable(screen) {
  const rows = screen.candidates.map((c) =>
    `<tr><td>${c.number}</td><td>${text(c.zh)}</td><td lang="en">${text(c.en)}</td></tr>`).join('');
  return '<table class="study-candidates"><caption>候選 <span lang="en">Candidates</span></caption>' +
    '<thead><tr><th scope="col">號碼 <span lang="en">No.</span></th><th scope="col">中文 <span lang="en">Chinese</span></th>' +
    `<th scope="col" lang="en">English</th></tr></thead><tbody>${rows}</tbody></table>`;
}

function textsTable(screen) {
  const rows = screen.texts.map((t) =>
    `<tr><td>${text(t.zh).replace(/\n/g, "<br>")}</td><td lang="en">${text(t.en)}</td></tr>`).join('');
  return '<table class="study-texts"><caption>英文 <span lang="en">English</span></caption>' +
    `<thead><tr><th scope="col">中文 <span lang="en">Chinese</span></th><th scope="col" lang="en">English</th></tr></thead><tbody>${rows}</tbody></table>`;
}

// The switch between a level's two charts, in each of them: the one shown is current.
function viewSwitch(key, current) {
  const link = (id, body, isCurrent) =>
    `<a href="#${attr(id)}"${isCurrent ? ' aria-current="true"' : ''}>${body}</a>`;
  return `<nav class="study-switch" aria-label="顯示 Show">${link(chartId(key), both('答案', 'Answers'), current === 'answers')}` +
    `${link(questionsId(key), both('問題', 'Questions'), current === 'questions')}</nav>`;
}

// Where the view lies over a game (polity.html), the way back to it as it was; beside it
// the other way, which discards that game, says it is a new one.
const resumeLink = (links) => (links.resume === undefined ? ''
  : `<a href="${attr(links.resume)}" class="study-resume">${both('返回遊戲', 'Back to the game')}</a>`);
const playLink = (links) => `<a href="${attr(links.play)}" class="study-play">` +
  `${links.resume === undefined ? both('遊戲', 'Play') : both('新遊戲', 'New game')}</a>`;

// links: { play: the address of a new game, practice(key): a level's practice round,
// resume: the game's own address where the view lies over it }.
function section(screen, index, screens, advanceOf, links) {
  const { key, title } = screen;
  const id = chartId(key);
  const titleId = `title-${key}`;
  const name = `${title.zh} ${title.en}`;
  const previous = screens[index - 1];
  const next = screens[index + 1];
  const step = (to, rel, arrow, zh, english) => (to
    ? `<a href="#${attr(chartId(to.key))}" rel="${rel}" class="study-${rel}" aria-keyshortcuts="${rel === 'prev' ? 'ArrowLeft' : 'ArrowRight'}"` +
      ` aria-label="${attr(`${zh} ${english}: ${to.title.zh} ${to.title.en}`)}">${rel === 'prev' ? `${arrow} ` : ''}${both(zh, english)}${rel === 'next' ? ` ${arrow}` : ''}</a>`
    : `<span class="study-${rel}" aria-hidden="true"></span>`);
  const bar = '<nav class="study-bar" aria-label="圖表之間 Between screens">' +
    step(previous, 'prev', '←', '上一個', 'Previous') +
    `<a href="#index" class="study-to-index" aria-keyshortcuts="Escape">${both('目錄', 'Index')}</a>` +
    step(next, 'next', '→', '下一個', 'Next') +
    (screen.kind === 'level' ? `<a href="${attr(links.practice(key))}" class="study-practise">${both('練習', 'Practise')}</a>` : '') +
    resumeLink(links) + playLink(links) + '</nav>';
  // The title first, where the focus goes on reaching the screen: the next Tab is the bar's.
  const heading = `<h2 id="${attr(titleId)}">${both(title.zh, title.en)}</h2>`;
  let body;
  if (screen.kind === 'level') {
    body = `<div class="study-charts"><div class="study-answers">${viewSwitch(key, 'answers')}` +
      `${grid(screen.shown, advanceOf, `答案圖 Answer chart: ${name}`, `${key}'s answer chart`)}</div>` +
      `<div class="study-questions" id="${attr(questionsId(key))}">${viewSwitch(key, 'questions')}` +
      `${grid(screen.questions, advanceOf, `問題圖 Question chart: ${name}`, `${key}'s question chart`)}</div></div>` +
      `<div class="study-tables">${keyTable(screen)}${candidatesTable(screen)}</div>`;
  } else {
    body = `<div class="study-charts">${grid(screen.shown, advanceOf, `畫面 Screen: ${name}`, key)}</div>` +
      `<div class="study-tables">${textsTable(screen)}</div>`;
  }
  return `<section id="${attr(id)}" class="study-screen" data-kind="${screen.kind}" aria-labelledby="${attr(titleId)}">` +
    `${heading}${bar}${body}</section>`;
}

// Every level printed as one document, a page each (src/study/print_all.js): the answers
// with their keys, or the questions with their candidates.
function printAll() {
  const button = (what, zh, english, note) =>
    `<span><button type="button" data-print-all="${what}">${both(zh, english)}</button> <small>${note}</small></span>`;
  return `<p class="study-print">${button('answers', '列印全部', 'Print all', both('每級答案圖及答案，一級一頁', 'every level\'s answers and key, a page each'))}` +
    `${button('questions', '列印全部問題', 'Print all questions', both('問題圖及候選', 'question charts and candidates'))}</p>`;
}

function indexNav(screens, links) {
  const kinds = { level: both('圖表', 'chart'), narrative: both('文字', 'text'), table: both('表', 'table') };
  const items = screens.map((s) =>
    `<li><a href="#${attr(chartId(s.key))}">${both(s.title.zh, s.title.en)}</a> <small>${kinds[s.kind]}</small></li>`).join('');
  return '<nav id="index" class="study-index" aria-labelledby="index-title">' +
    `<h2 id="index-title">${both('目錄', 'Index')}</h2><p id="study-unknown" role="status"></p>${printAll()}<ol>${items}</ol>` +
    `<p>${resumeLink(links)} ${playLink(links)}</p></nav>`;
}

// A screen's title as a heading reads it: the spacing and brackets the content gives it
// on the game's fixed-width screen dropped (its grid keeps them).
const CJK = '\\u2e80-\\u9fff\\uf900-\\ufaff\\uff00-\\uffef';
export function tidyTitle(title) {
  let tidy = title.replace(/\s+/g, ' ').trim()
    .replace(new RegExp(`(?<=[${CJK}]) (?=[${CJK}])`, 'gu'), '')
    .replace(/([(（]) /g, '$1').replace(/ ([)）])/g, '$1');
  const wrapped = /^[(（]([^()（）]*)[)）]$/.exec(tidy);
  if (wrapped) tidy = wrapped[1];
  return tidy;
}

// The whole view: every screen's section, then the index.
export function studyMarkup(catalogue, advanceOf, links) {
  const screens = catalogue.map((s) => ({ ...s, title: { zh: tidyTitle(s.title.zh), en: tidyTitle(s.title.en) } }));
  return `<main id="study"><h1 class="study-title">${both('政制 圖表', 'polity: the charts')}</h1>${screens.map((s, i) => section(s, i, screens, advanceOf, links)).join('\n')}\n` +
    `${indexNav(screens, links)}</main>`;
}

// The part the address names, marked as soon as the view is parsed: the browser sets
// :target only once the whole page is, which may be after the first paint (study.css).
// Written right after the view, whose end (STUDY_END) the pages' first paint waits for.
export const STUDY_END = 'study-end';
export const MARK_ADDRESSED = `(()=>{${parseStudyAddress}const p=parseStudyAddress(location.hash),` +
  "s=p&&p.key&&document.getElementById('chart='+p.key);if(s&&s.classList.contains('study-screen')){s.classList.add('study-at');" +
  "if(p.questions&&s.querySelector('.study-questions'))s.classList.add('study-at-questions')}else if(p)" +
  "document.getElementById('study').classList.add('study-at-index')})()";
export const afterView = () => `<script>${MARK_ADDRESSED}</script>\n<template id="${STUDY_END}"></template>`;
export const STUDY_END_LINK = `<link rel="expect" href="#${STUDY_END}" blocking="render">`;

// charts.html: the view alone, its style and script inline (each named by its hash in the
// page's policy, `policyOf(hashes)`), the screen font preloaded beside it.
export function chartsPage({ markup, style, script, font, policyOf, hashOf }) {
  const hashes = { script: [hashOf(MARK_ADDRESSED), hashOf(script)], style: [hashOf(style)] };
  const fontLinks = font ? `<link rel="preload" href="${font}" as="font" type="font/woff2" crossorigin>\n` : '';
  return `<!DOCTYPE html>
<!-- SPDX-License-Identifier: MIT -->
<html lang="zh-Hant">
<head>
<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="${policyOf(hashes)}">
<meta name="viewport" content="width=device-width, initial-scale=1, viewport-fit=cover">
<title>圖表 Charts · 政制 polity</title>
<meta name="description" content="政制（1990）的每一個圖表、答案及英文。 Every chart of polity, the 1990 Hong Kong civics quiz, with its answers and its English.">
<meta name="theme-color" content="#000000">
<link rel="icon" href="icon.svg" type="image/svg+xml">
${fontLinks}${STUDY_END_LINK}
<style>${style}</style>
</head>
<body class="study-page">
${markup}
${afterView()}
<script type="module">${script.replace(/<\/(script)/gi, '<\\/$1')}</script>
</body>
</html>
`;
}
