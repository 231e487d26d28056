// SPDX-License-Identifier: MIT
// The controls below the grid: Stop or Start again, the keypad, mute and full-screen
// toggles, and the note the page shows when the program has ended.
import { fit, focusGrid } from './grid.js';
import { keypad, showKeypad, stopKey } from './keypad.js';
import { againAccepted, forThisGame, markEnded } from './presses.js';
import { setting } from './settings.js';
import { cancelStop, pressStop, showStopKey } from './stop.js';
import { isMuted, setMuted, startAudio } from './tone.js';

const byId = (id) => document.getElementById(id);
const stopButton = byId('stop');
const againButton = byId('again');
const endNote = byId('end-note');
const keypadToggle = byId('keypad-toggle');
const muteToggle = byId('mute-toggle');
const fullscreenToggle = byId('fullscreen-toggle');

// `again` starts the program again.
export function setUpControls(again) {
  // A click on a control leaves the focus on the grid; operated from the keyboard (Enter
  // or Space), the control keeps it, so the next key can operate it again.
  for (const button of document.querySelectorAll('#controls button')) {
    button.addEventListener('mousedown', (event) => event.preventDefault());
  }
  const afterControl = (act) => (event) => {
    act();
    if (event.detail !== 0) focusGrid();
  };
  stopButton.addEventListener('click', afterControl(() => {
    startAudio();
    if (forThisGame()) pressStop();
  }));
  againButton.addEventListener('click', (event) => {
    event.preventDefault();
    if (!againAccepted()) return;
    startAudio();
    again();
    focusGrid();
  });
  keypadToggle.addEventListener('click', afterControl(() => {
    const shown = keypad.hidden;
    setting.set('keypad', shown ? 'shown' : 'hidden');
    showKeypad(shown);
    // The grid first or not follows from the new layout, which may leave the slot its size.
    fit();
  }));

  const showMute = () => muteToggle.setAttribute('aria-pressed', String(isMuted()));
  muteToggle.addEventListener('click', afterControl(() => {
    setMuted(!isMuted());
    showMute();
  }));
  showMute();

  if (document.fullscreenEnabled) {
    fullscreenToggle.hidden = false;
    fullscreenToggle.addEventListener('click', afterControl(() => {
      if (document.fullscreenElement) document.exitFullscreen();
      else document.documentElement.requestFullscreen().catch(() => {});
    }));
    document.addEventListener('fullscreenchange', () => {
      fullscreenToggle.setAttribute('aria-pressed', String(document.fullscreenElement !== null));
    });
  }
}

// Stop while the program runs, Start again after it ends: on the keypad one key does both.
// `note` says why the program ended; `canAgain`, whether starting again would do more
// than say it again (otherwise the way on is the links after the note, `onward`).
export function showRunning(isRunning, note = '', { canAgain = true, onward = null } = {}) {
  cancelStop();
  if (!isRunning) markEnded();
  stopButton.hidden = !isRunning;
  againButton.hidden = isRunning || !canAgain;
  stopKey.hidden = !isRunning && !canAgain;
  showStopKey(isRunning ? 'stop' : 'again');
  endNote.textContent = note;
  document.body.classList.toggle('ended', !isRunning);
  if (isRunning) return;
  // Enter or Space now starts again, from whichever of the two is shown.
  if (canAgain) (keypad.hidden ? againButton : stopKey).focus({ preventScroll: true });
  else onward?.focus({ preventScroll: true });
}
