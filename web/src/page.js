// SPDX-License-Identifier: MIT
// The page, set up in the order its parts depend on: the companion, the grid, the keys,
// the keypad and the controls; then the grid is fitted and the program started.
import { setUpCompanion } from './companion.js';
import { setUpControls } from './controls.js';
import { replayEarlyKeys } from './first_layout.js';
import { setUpGrid } from './grid.js';
import { again, followAddress, page, run, setUpFont } from './host.js';
import { setUpKeyboard } from './keys.js';
import { setUpKeypad } from './keypad.js';
import { setUpPractice } from './practice.js';
import { setUpPresses } from './presses.js';
import { setUpSpeech } from './speech.js';
import { setUpStop } from './stop.js';

// `chartAddress(key)`: where this edition's study view shows a level.
export function startPage(chartAddress) {
  setUpPresses();
  setUpCompanion();
  setUpGrid();
  setUpSpeech();
  setUpStop();
  setUpKeyboard();
  setUpKeypad(again);
  setUpControls(again);
  setUpPractice(chartAddress, followAddress);
  setUpFont();
  window.polityPage = page;
  // The grid is fitted and focused in the first frame, before its paint (grid.js).
  run();
  // Keys typed between the first layout's paint and now: the run has started, so they are kept for it.
  replayEarlyKeys();
}
