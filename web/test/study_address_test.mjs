// SPDX-License-Identifier: MIT
// The study view's address reader (src/study/address.js) as other pages' scripts call it:
// each answer's form, the lenient readings, and the heads' pattern agreeing with it.
// Usage: node test/study_address_test.mjs
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { STUDY_ADDRESS, canonicalStudyAddress, parseStudyAddress } from '../src/study/address.js';

const KNOWN = new Set(['preface', 'france', 'united-kingdom']);
const isKnown = (key) => KNOWN.has(key);

test('each address read as the view reads it', () => {
  // [address, with the catalogue's names, without them]
  const cases = [
    ['', null, null],
    ['#', null, null],
    ['#practice=france', null, null],
    ['#charts', null, null],
    ['#indexes', null, null],
    ['#index', { index: true }, { index: true }],
    ['#INDEX&x', { index: true }, { index: true }],
    ['#chart=', { index: true }, { index: true }],
    ['#chart=%20', { index: true }, { index: true }],
    ['#chart=France', { key: 'france', questions: false }, { key: 'france', questions: false }],
    ['#chart%3Dunited-kingdom&QUESTIONS', { key: 'united-kingdom', questions: true }, { key: 'united-kingdom', questions: true }],
    ['#chart=france&x&questions', { key: 'france', questions: true }, { key: 'france', questions: true }],
    ['#chart=france&x', { key: 'france', questions: false }, { key: 'france', questions: false }],
    ['#chart=france&questionsx', { key: 'france', questions: false }, { key: 'france', questions: false }],
    ['#chart=atlantis', { unknown: 'atlantis' }, { key: 'atlantis', questions: false }],
    ['#chart=no%20such', { unknown: 'no such' }, { unknown: 'no such' }],
    ['#chart=%', { unknown: '%' }, { unknown: '%' }],
  ];
  for (const [hash, known, any] of cases) {
    assert.deepEqual(parseStudyAddress(hash, isKnown), known, `${JSON.stringify(hash)} with the names`);
    assert.deepEqual(parseStudyAddress(hash), any, `${JSON.stringify(hash)} without them`);
  }
});

test('the canonical address of each part, read back the same', () => {
  for (const part of [{ key: 'france', questions: false }, { key: 'france', questions: true }, { index: true }]) {
    const own = canonicalStudyAddress(part);
    assert.deepEqual(parseStudyAddress(own, isKnown), part, own);
  }
  assert.equal(canonicalStudyAddress({ key: 'france', questions: true }), '#chart=france&questions');
  assert.equal(canonicalStudyAddress({ unknown: 'x' }), '#index');
  assert.equal(canonicalStudyAddress(null), null);
});

test('the heads\' pattern sends exactly the study addresses to the view', () => {
  const pattern = new RegExp(STUDY_ADDRESS, 'i');
  for (const hash of ['#chart=france', '#CHART%3dfrance', '#chart=', '#index', '#Index&x', '#practice=france', '#charts', '#indexes', '']) {
    assert.equal(pattern.test(hash), parseStudyAddress(hash) !== null, hash);
  }
});
