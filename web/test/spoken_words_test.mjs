// SPDX-License-Identifier: MIT
// What of a changed row is read aloud (src/spoken_words.js): the changed stretch widened
// to whole words, to the row's first and last columns too, a Chinese word's inner blanks
// kept in it, drawing and other blanks ending it.
// Usage: node test/spoken_words_test.mjs
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { changedText } from '../src/spoken_words.js';

const WIDTH = 20;
// A row of WIDTH cells from text written at column `at` (0-based); a glyph in `wide`
// takes two cells, its second ''.
function row(text = '', at = 0, wide = /\p{Script=Han}/u) {
  const cells = new Array(WIDTH).fill(' ');
  let c = at;
  for (const glyph of text) {
    cells[c++] = glyph;
    if (wide.test(glyph)) cells[c++] = '';
  }
  return cells;
}
// The row with the one cell at `c` changed to `glyph`.
const changedAt = (cells, c, glyph) => cells.map((cell, i) => (i === c ? glyph : cell));

const cases = [
  // [what, before, now, said]
  ['a word changed in its middle is said whole', row('cat dog'), row('cot dog'), 'cot'],
  ['a word at the row\'s first column is widened to it', changedAt(row('hello'), 3, 'x'), row('hello'), 'hello'],
  ['a word at the row\'s last column is widened to it', changedAt(row('hello', WIDTH - 5), WIDTH - 4, 'x'), row('hello', WIDTH - 5), 'hello'],
  ['a whole row changed is said whole', row(), row('abcdefghijklmnopqrst'), 'abcdefghijklmnopqrst'],
  ['a blank between Chinese characters is in the word, and left out of it', row('總 督 府'),
    changedAt(row('總 督 府'), 3, '暑'), '總暑府'],
  ['a blank between a Chinese character and a letter ends the word', row('總 ab'), row('總 cb'), 'cb'],
  ['a blank before a Chinese word, after a letter, ends it', row('ab 總 督'), row('ab 總 署'), '總署'],
  ['drawing ends a word and is not said', row('│ab│cd│'), row('│ab│xd│'), 'xd'],
  ['a pair\'s second cell is no blank', row('一二三'), row('一二四'), '一二四'],
  ['a word\'s last letter erased: the rest of it is said', row('cat dog'), row('ca  dog'), 'ca'],
  ['a word\'s first letter erased: the rest of it is said', row('cat dog'), row('cat  og'), 'og'],
  ['blanks and drawing between words are one space', row(), row('ab   cd │ ef'), 'ab cd ef'],
];

for (const [what, before, now, said] of cases) {
  test(what, () => assert.equal(changedText(now, before), said));
}
