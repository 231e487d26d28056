// SPDX-License-Identifier: MIT
// The grid (80 x 25): each row real text, drawn from the units the host gives it, the
// cursor mark over it, and the cell size fitted to the slot the page leaves it.
import { rowUnits } from './row_units.js';

// The grid's size in cells is the style's (--columns, --rows), which sizes the grid too.
// Read at the grid's set-up or first fit, not as this module loads: the page's first
// layout loads it too, before the first frame, which should not have to style the page
// for it.
function gridSize(name) {
  const cells = Number(getComputedStyle(document.documentElement).getPropertyValue(name));
  if (!Number.isInteger(cells) || cells < 1) throw new Error(`polity: the page's style gives no ${name}`);
  return cells;
}
export let COLUMNS = 0;
export let ROWS = 0;
function readGridSize() {
  if (COLUMNS) return;
  COLUMNS = gridSize('--columns');
  ROWS = gridSize('--rows');
}
const SLOT_MARGIN = 3;  // room for the grid's focus outline

export const screen = document.getElementById('screen');
const slot = document.getElementById('slot');
const keypad = document.getElementById('keypad');

const rows = [];
// What each row shows, cell by cell: a glyph in a unit's first cell, '' in a pair's second.
export const shownCells = [];
let cursor = document.createElement('div');
// Whether the page came with the first screen in it (make_site.mjs).
let predrawn = false;
export const isPredrawn = () => predrawn;
let cursorRow = 0;
// The row the cursor stands on (1-based; 0 before the first screen).
export const cursorRowNow = () => cursorRow;

export const focusGrid = () => screen.focus({ preventScroll: true });

// A glyph's advance in the screen's font, in ems, measured once: where it is exactly its
// cells, the glyph joins its row's plain text; where not, it gets a unit of its own.
// The canvas is made on first use: the page's first layout, which loads this module too,
// measures nothing and should not pay for it before the first paint.
let canvas = null;
const measurer = () => { canvas ??= document.createElement('canvas').getContext('2d'); return canvas; };
const advances = new Map();
function advanceOf(glyph) {
  let advance = advances.get(glyph);
  if (advance === undefined) {
    advance = measurer().measureText(glyph).width / 100;
    advances.set(glyph, advance);
  }
  return advance;
}
export function measureWithScreenFont() {
  measurer().font = `100px ${getComputedStyle(screen).fontFamily}`;
  advances.clear();
}

function oddUnit({ glyph, cells, scale }) {
  const span = document.createElement('span');
  span.className = `c${cells}`;
  span.textContent = glyph;
  // A glyph wider than its cells is squeezed into them.
  if (scale !== null) span.style.transform = `scaleX(${scale})`;
  return span;
}

// words: two per unit: glyph | cells << CELLS_SHIFT (host_codes.js), then the narrow form's filler (0 for none).
export function showRow(row, words) {
  const { parts, fillers, cells } = rowUnits(words, advanceOf, COLUMNS);
  // Kept for reading the grid back: by speech, and in the narrow form by tools and tests.
  shownCells[row - 1] = cells;
  const element = rows[row - 1];
  element.replaceChildren(...parts.map((part) => (typeof part === 'string' ? part : oddUnit(part))));
  if (fillers) element.dataset.fillers = fillers; else delete element.dataset.fillers;
}

export function showCursor(row, column, visible) {
  cursor.style.setProperty('--row', row - 1);
  cursor.style.setProperty('--col', column - 1);
  cursor.hidden = !visible;
  cursorRow = row;
}

export function hideCursor() { cursor.hidden = true; }

// The grid is laid out in device pixels (or a whole multiple of them, `magnifying`) and
// drawn at 1/devicePixelRatio (style.css): a
// cell of whole device pixels is then whole layout pixels too, so every glyph's advance
// and every row's place is exact, whatever the scale (2.625 as well as 2 or 3). The
// largest such cell that fits 80 x 25 in the slot is taken, and the grid's corner is moved
// onto a whole device pixel.
//
// Where the rows above and below the slot leave the grid less than 4/5 of the cell the
// whole viewport would give (a high browser zoom, a low window), the grid takes the
// viewport and the rest of the page follows below it (body.grid-first): the grid keeps its
// size, the controls move. A grid narrowed by a column beside it stays as it is. With the
// keypad shown, which should stay in view beside or below the grid, the grid gives up to
// half its cell for it (a landscape phone) before it goes first (a high zoom, a browser's
// large minimum font size), whichever way the slot is short. The viewport is the one the
// page is laid out in (the root's client box): a mobile browser's innerWidth and
// innerHeight grow with a page wider than the screen.
const cellIn = (width, height, scale) => ({
  wide: Math.floor((width - 2 * SLOT_MARGIN) / COLUMNS * scale),
  high: Math.floor((height - 2 * SLOT_MARGIN) / (2 * ROWS) * scale),
});
const cellOf = ({ wide, high }) => Math.min(wide, high);
// A browser's minimum font size (its settings offer up to 72 px) would widen the glyphs
// of a small grid past their cells: the grid is laid out a whole number of times larger,
// at a font above any such minimum, and drawn that much smaller. A whole device pixel of
// the cell is then a whole number of layout pixels still.
const LAID_OUT_FONT_MIN = 72;
const magnifying = (pixels) => Math.max(1, Math.ceil(LAID_OUT_FONT_MIN / (2 * pixels)));
// The fit last applied: the page's first layout's (first_layout.js, a bundle of its own)
// when it came first, so that fitting again moves nothing. Read at the first fit, which
// may follow that layout's in the same frame.
const applied = (name) => document.documentElement.style.getPropertyValue(name);
function appliedFit() {
  if (!applied('--cell')) return null;
  const magnify = Number(applied('--magnify')) || 1;
  return { pixels: parseInt(applied('--cell'), 10) / magnify, scale: Number(applied('--scale')) / magnify,
    dx: parseFloat(applied('--dx')), dy: parseFloat(applied('--dy')) };
}
let fitted = null;
// The first fit, in the first frame before its style and layout (an animation frame's
// callback): the frame's layout is the fit's, nothing is laid out before it, and its paint
// shows the grid fitted. Until then the rows are kept out of layout: the fit needs only
// the grid's box, which its style sizes, and the rows are laid out once, at the fitted size.
export function fitAtFirstFrame(then = () => {}) {
  if (appliedFit()) return;
  screen.style.contentVisibility = 'hidden';
  requestAnimationFrame(() => {
    fit();
    then();
  });
}
export function fit() {
  readGridSize();
  fitted ??= appliedFit();
  const root = document.documentElement;
  const scale = window.devicePixelRatio || 1;
  const alone = cellOf(cellIn(root.clientWidth, root.clientHeight, scale));
  document.body.classList.remove('grid-first');
  const room = cellIn(slot.clientWidth, slot.clientHeight, scale);
  let pixels = cellOf(room);
  const gridFirst = keypad.hidden ? room.high < room.wide && 5 * pixels < 4 * alone : 2 * pixels < alone;
  if (gridFirst) {
    document.body.classList.add('grid-first');
    pixels = cellOf(cellIn(slot.clientWidth, slot.clientHeight, scale));
  }
  pixels = Math.max(2, pixels);
  // Only a change is written: an equal value would still make the browser lay the page out again.
  if (!fitted || fitted.pixels !== pixels || fitted.scale !== scale) {
    const magnify = magnifying(pixels);
    root.style.setProperty('--cell', `${pixels * magnify}px`);
    root.style.setProperty('--scale', `${scale * magnify}`);
    root.style.setProperty('--magnify', `${magnify}`);
  }
  // The rows, kept out of layout until the first fit, are laid out with the read of the
  // corner below: one layout at the fitted size, not a second one for the focus after it.
  if (screen.style.contentVisibility) screen.style.contentVisibility = '';
  // The corner as laid out, less the shift last applied, rounded to the device pixel.
  const box = screen.getBoundingClientRect();
  const shift = (at, was) => (Math.round((at - was) * scale) / scale) - (at - was);
  let dx = shift(box.left, fitted?.dx ?? 0);
  let dy = shift(box.top, fitted?.dy ?? 0);
  // A corner read back after a shift differs from the one before it by a rounding error,
  // which is no move.
  const same = (a, b) => Math.abs(a - b) < 1e-3;
  if (!fitted || !same(fitted.dx, dx) || !same(fitted.dy, dy)) {
    root.style.setProperty('--dx', `${dx}px`);
    root.style.setProperty('--dy', `${dy}px`);
  } else {
    ({ dx, dy } = fitted);
  }
  fitted = { pixels, scale, dx, dy };
}

// The rows and the cursor mark, refitted whenever the slot changes size (a turn, full
// screen, the keypad or the companion shown or hidden) or the window does.
export function setUpGrid() {
  readGridSize();
  // The first screen drawn into the page by the build, when it is there: its rows and
  // cursor mark are the grid's own, which the game's first frame draws again unchanged.
  const drawn = screen.querySelectorAll(':scope > .row');
  predrawn = drawn.length === ROWS;
  for (let r = 0; r < ROWS; r++) {
    const row = predrawn ? drawn[r] : document.createElement('div');
    if (!predrawn) {
      row.className = 'row';
      screen.append(row);
    }
    rows.push(row);
    shownCells.push(new Array(COLUMNS).fill(' '));
  }
  const drawnCursor = document.getElementById('cursor');
  if (drawnCursor) {
    cursor = drawnCursor;
  } else {
    cursor.id = 'cursor';
    cursor.hidden = true;
    screen.append(cursor);
  }
  // A resize observer's first call may come a frame after the first paint.
  fitAtFirstFrame(focusGrid);
  window.addEventListener('resize', fit);
  new ResizeObserver(fit).observe(slot);
  watchScale();
}

// A change of device scale alone (the window moved to a screen of another scale) resizes
// nothing, yet the cell must be whole device pixels of the new scale.
function watchScale() {
  const scale = window.devicePixelRatio || 1;
  window.matchMedia(`(resolution: ${scale}dppx)`).addEventListener('change', () => {
    fit();
    watchScale();
  }, { once: true });
}
