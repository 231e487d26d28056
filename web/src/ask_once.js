// SPDX-License-Identifier: MIT
// A control that asks once before it acts (Stop, and 圖表 Charts during a game): a first
// press asks "press again" for a while; a second press within it answers, but not one
// within a moment of the first (the second tap of a double tap, or a double click, is not
// an answer); any other key or press, or the time running out, cancels the question, and
// Escape cancels it and nothing more.
import { APART_MS } from './presses.js';

const ASK_MS = 3000;
// Keys that are only held with another: pressing them is not yet "anything else".
const MODIFIERS = new Set(['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock']);

// isOwn(target): whether a press there is the control's own; show(asking): shows the
// question, or the control as it was.
export function askOnce({ isOwn, show }) {
  let timer = null;
  let askedAt = 0;
  const cancel = () => {
    if (timer === null) return;
    clearTimeout(timer);
    timer = null;
    show(false);
  };
  const secondPressCounts = () => timer !== null && performance.now() - askedAt >= APART_MS;
  // A press of the control: true when it answers the question, which the caller then acts on.
  const press = () => {
    if (timer !== null) {
      if (!secondPressCounts()) return false;
      cancel();
      return true;
    }
    askedAt = performance.now();
    timer = setTimeout(cancel, ASK_MS);
    show(true);
    return false;
  };
  // Before any other handler: a key or a press anywhere but on the control cancels the question.
  const listen = () => {
    document.addEventListener('keydown', (event) => {
      if (timer === null || MODIFIERS.has(event.key)) return;
      if (isOwn(event.target) && (event.key === 'Enter' || event.key === ' ')) return;
      cancel();
      // Escape answers the question; the line typed so far stays as it was.
      if (event.key === 'Escape') {
        event.preventDefault();
        event.stopImmediatePropagation();
      }
    }, true);
    document.addEventListener('pointerdown', (event) => {
      if (timer !== null && !isOwn(event.target)) cancel();
    }, true);
  };
  return { press, cancel, secondPressCounts, listen };
}
