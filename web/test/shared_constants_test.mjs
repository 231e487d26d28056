// SPDX-License-Identifier: MIT
// Facts the game's C++ and the page both spell, tied: each case fails when one side
// changes without the other. The key codes and the unit words' packing (page_codes.h and
// src/host_codes.js), the grid's size (screen_model.h, style.css, study.css and predraw.mjs), and the game's
// colours, spelled by the style, the icon's drawing, the page's theme colour and the
// manifest's (make_site.mjs).
// Usage: node test/shared_constants_test.mjs
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import * as codes from '../src/host_codes.js';
import { cppConstants } from './cpp_constants.mjs';

const web = join(dirname(fileURLToPath(import.meta.url)), '..');
const read = (name) => readFileSync(join(web, name), 'utf8');

// The style's custom property `name` in its :root rule.
function styleProperty(name) {
  const root = /:root\s*\{([^}]*)\}/.exec(read('style.css'))?.[1] ?? '';
  const m = new RegExp(`${name}\\s*:\\s*([^;]+);`).exec(root);
  assert.ok(m, `style.css: no ${name} in :root`);
  return m[1].trim();
}

// #rgb and #rrggbb, in either case, as #rrggbb.
function colour(text) {
  const m = /^#([0-9a-f]{3}|[0-9a-f]{6})$/i.exec(text.trim());
  assert.ok(m, `${text} is not a hex colour`);
  const hex = m[1].toLowerCase();
  return `#${hex.length === 3 ? [...hex].map((c) => c + c).join('') : hex}`;
}

test('the key codes and the unit packing are the host\'s', () => {
  const host = cppConstants('host/web/page_codes.h');
  const pairs = [
    ['pageBackspace', 'BACKSPACE'], ['pageLeft', 'LEFT'], ['pageEscape', 'ESCAPE'], ['pageEnter', 'ENTER'],
    ['pageNoKey', 'NO_KEY'], ['cellsShift', 'CELLS_SHIFT'],
  ];
  for (const [cpp, js] of pairs) assert.equal(codes[js], host[cpp], `${js} against page_codes.h's ${cpp}`);
  // Every constant of the header has its twin here.
  const tied = new Set(pairs.map(([cpp]) => cpp));
  const text = readFileSync(join(web, '..', 'src', 'host', 'web', 'page_codes.h'), 'utf8');
  for (const [, name] of text.matchAll(/inline constexpr [\w:]+ (\w+)/g)) assert.ok(tied.has(name), `page_codes.h's ${name} is tied to nothing`);
  // The glyph's bits end where the cells' begin.
  assert.equal(codes.GLYPH_MASK, 2 ** host.cellsShift - 1);
  assert.ok(codes.GLYPH_MASK >= 0x10FFFF, 'a code point needs 21 bits');
});

test('the grid\'s size is the game\'s', () => {
  const screen = cppConstants('console/screen_model.h');
  assert.equal(Number(styleProperty('--columns')), screen.screenColumns, 'style.css --columns');
  assert.equal(Number(styleProperty('--rows')), screen.screenRows, 'style.css --rows');
  // The build draws the first screen and the study view's into the pages without the
  // style, by its own numbers (predraw.mjs); the study view's style has the grid's too.
  const site = read('predraw.mjs');
  assert.equal(Number(/^export const COLUMNS = (\d+);/m.exec(site)?.[1]), screen.screenColumns, 'predraw.mjs COLUMNS');
  assert.equal(Number(/^export const ROWS = (\d+);/m.exec(site)?.[1]), screen.screenRows, 'predraw.mjs ROWS');
  const study = read('study.css');
  assert.equal(Number(/--columns: (\d+);/.exec(study)?.[1]), screen.screenColumns, 'study.css --columns');
  assert.equal(Number(/--rows: (\d+);/.exec(study)?.[1]), screen.screenRows, 'study.css --rows');
});

test('the game\'s colours are one pair everywhere the page spells them', () => {
  const foreground = colour(styleProperty('--foreground'));
  const background = colour(styleProperty('--background'));
  const icon = read('draw_icon.py');
  assert.equal(colour(/^FOREGROUND = "([^"]+)"/m.exec(icon)?.[1] ?? ''), foreground, 'draw_icon.py FOREGROUND');
  assert.equal(colour(/^BACKGROUND = "([^"]+)"/m.exec(icon)?.[1] ?? ''), background, 'draw_icon.py BACKGROUND');
  assert.equal(colour(/<meta name="theme-color" content="([^"]+)">/.exec(read('index.html'))?.[1] ?? ''), background,
    'index.html theme-color');
  assert.equal(colour(/^const THEME = '([^']+)';/m.exec(read('make_site.mjs'))?.[1] ?? ''), background, 'make_site.mjs THEME');
});
