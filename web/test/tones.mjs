// SPDX-License-Identifier: MIT
// Records every oscillator the page starts, in the audio clock's own time (and that clock
// when it was started; the context in window.__audio), before any script of the page runs; and the beep the page must play, from the game's own constants.
import { cppConstants } from './cpp_constants.mjs';

export function recordTones() {
  window.__tones = [];
  const start = OscillatorNode.prototype.start;
  const stop = OscillatorNode.prototype.stop;
  OscillatorNode.prototype.start = function (when = 0) {
    this.__tone = { when, type: this.type, frequency: this.frequency.value, state: this.context.state, stop: null,
      audioNow: this.context.currentTime };
    window.__audio = this.context;
    window.__tones.push(this.__tone);
    return start.call(this, when);
  };
  OscillatorNode.prototype.stop = function (when = 0) {
    if (this.__tone) this.__tone.stop = when;
    return stop.call(this, when);
  };
}

const { timerClockHz, normalTickDivisor, fastTickDivisor, beepTone } = cppConstants('console/tone_queue.h');
const [divisor, fastTicks] = beepTone;
const TICK_MS = normalTickDivisor / timerClockHz * 1000;  // the system clock tick

export const beep = {
  frequency: timerClockHz / divisor,
  seconds: fastTicks * fastTickDivisor / timerClockHz,
  // Two tones of one wrong answer start 7 to 8 clock ticks apart (384.5-439.4 ms); the
  // page's timer is allowed 1 ms on top.
  minGapMs: 7 * TICK_MS,
  maxGapMs: 8 * TICK_MS + 1,
};
