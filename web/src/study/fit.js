// SPDX-License-Identifier: MIT
// The study grid's cell from the room the view gives it, its width and its height below
// the title and the bar, in whole device pixels as the game's grid has it: a projector's
// screen may be filled. The key goes beside the grid where that costs the grid little,
// else below it. The style's own cell (study.css) holds until the first fit.
const COLUMNS = 80;
const ROWS = 25;
const CAP = 48;          // px: a grid of 3840 by 2400
const KEY_ROOM = 360;    // px the key's table takes beside the grid
const GAP = 24;          // px between them (study.css)
const BESIDE_AT_LEAST = 0.8;  // of the cell below, for the key to go beside

const fitted = (size, scale) => Math.max(1, Math.min(CAP * scale, Math.floor(size * scale))) / scale;

export function fitStudy(study) {
  const grid = [...study.querySelectorAll('.study-screen .study-grid')].find((g) => g.checkVisibility());
  if (!grid) return;
  const scale = window.devicePixelRatio || 1;
  const style = getComputedStyle(study);
  const width = study.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
  const top = grid.getBoundingClientRect().top + window.scrollY;
  const height = document.documentElement.clientHeight - top - parseFloat(style.paddingBottom);
  const tall = height / (2 * ROWS);
  const below = fitted(Math.min(width / COLUMNS, tall), scale);
  const beside = fitted(Math.min((width - KEY_ROOM - GAP) / COLUMNS, tall), scale);
  const besides = beside >= below * BESIDE_AT_LEAST;
  study.classList.add('study-fitted');
  study.classList.toggle('study-beside', besides);
  study.style.setProperty('--fit-cell', `${besides ? beside : below}px`);
}

export function setUpFit(study) {
  const fit = () => fitStudy(study);
  fit();
  window.addEventListener('resize', fit);
  window.addEventListener('hashchange', () => requestAnimationFrame(fit));
  return fit;
}
