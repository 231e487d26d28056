// SPDX-License-Identifier: MIT
// The study view's behaviour over its pre-drawn sections (study_page.mjs), which show by
// CSS :target alone: the keys between screens (← → PageUp PageDown) and to the index
// (Escape), each a step of the address, so the browser's back and forward walk the
// screens viewed; the page's title and the focus following the screen shown. In
// polity.html the view lies over the game, which stays as it was and gets no key meanwhile.
import { canonicalStudyAddress, parseStudyAddress } from './address.js';
import { setUpFit } from './fit.js';
import { setUpPrintAll } from './print_all.js';

// The part of the view the address names: a screen's section, the index, or nothing. A
// screen without a question chart (a narrative, the table) is its one form whatever the
// address adds.
export function shownPart(hash = location.hash) {
  const screen = (key) => {
    const section = document.getElementById(`chart=${key}`);
    return section?.classList.contains('study-screen') ? section : null;
  };
  const part = parseStudyAddress(hash, (key) => screen(key) !== null);
  if (!part?.key) return part;
  const section = screen(part.key);
  return { section, key: part.key, questions: part.questions && section.querySelector('.study-questions') !== null };
}

const isStudyAddress = (hash) => parseStudyAddress(hash) !== null;

function go(hash) {
  if (location.hash !== hash) location.hash = hash;
}

// The screen before or after the one shown; from the index, the first or the last.
function step(part, direction) {
  const sections = [...document.querySelectorAll('#study .study-screen')];
  let at = part?.section ? sections.indexOf(part.section) + direction : (direction > 0 ? 0 : sections.length - 1);
  at = Math.max(0, Math.min(sections.length - 1, at));
  go(`#${sections[at].id}`);
}

const KEYS = { ArrowLeft: -1, PageUp: -1, ArrowRight: 1, PageDown: 1 };

// inGame: the view is polity.html's, over the game.
export function setUpStudyView({ inGame = false } = {}) {
  const study = document.getElementById('study');
  if (!study) return;
  const baseTitle = document.title;
  const unknownNote = document.getElementById('study-unknown');
  let shownBefore = null;
  const showing = () => {
    const part = shownPart();
    const shown = inGame ? part !== null : true;
    if (part?.section) {
      const heading = part.section.querySelector('h2');
      document.title = `${heading.textContent} · ${baseTitle}`;
    } else {
      document.title = baseTitle;
    }
    return { part, shown };
  };
  // A screen reached by a key or a link puts the focus on its title (or on the index's),
  // from where the next Tab is its first control; the first screen of the page keeps it.
  const focusOn = (part) => {
    const target = part?.section ? part.section.querySelector('h2')
      : (part?.index || part?.unknown) ? study.querySelector('#index h2') : null;
    if (!target) return;
    target.tabIndex = -1;
    target.focus({ preventScroll: true });
    (part?.section ?? target).scrollIntoView({ block: 'start' });
  };
  // An address naming no screen: the index, saying so. One naming a screen in a form of
  // its own (another case, encoded, with more after it): the screen, at its own address,
  // which CSS :target shows and a copied link keeps.
  const unknown = () => {
    const part = shownPart();
    if (unknownNote && !part?.index) unknownNote.textContent = part?.unknown ? `沒有這個圖表 No such chart: ${part.unknown}` : '';
    const own = part?.unknown ? '#index' : canonicalStudyAddress(part);
    if (own === null || own === location.hash) return false;
    location.replace(own);
    return true;
  };
  setUpPrintAll(study);
  setUpFit(study);
  unknown();
  shownBefore = showing();
  window.addEventListener('hashchange', () => {
    // The marks of the page's first address (study_page.mjs): :target has taken over.
    study.classList.remove('study-at-index');
    for (const marked of study.querySelectorAll('.study-at')) marked.classList.remove('study-at', 'study-at-questions');
    if (unknown()) return;
    const now = showing();
    const was = shownBefore;
    shownBefore = now;
    // Once the new part is laid out: the browser's own handling of the address (a focused
    // link hidden with its part, the move to the target) comes first.
    requestAnimationFrame(() => {
      if (now.shown) focusOn(now.part);
      else if (inGame && was.shown) document.getElementById('screen')?.focus({ preventScroll: true });
    });
  });
  // Before any of the game's handlers (polity.html): while the view shows, every key is its own.
  window.addEventListener('keydown', (event) => {
    const { part, shown } = showing();
    if (!shown) return;
    if (inGame) event.stopImmediatePropagation();
    if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
    if (event.key in KEYS) {
      event.preventDefault();
      step(part, KEYS[event.key]);
    } else if (event.key === 'Escape') {
      event.preventDefault();
      go('#index');
    }
  }, true);
}

export { isStudyAddress };
