// Records every oscillator the page starts, in the audio clock's own time, before any
// script of the page runs.

export function recordTones() {
  window.__tones = [];
  const start = OscillatorNode.prototype.start;
  const stop = OscillatorNode.prototype.stop;
  OscillatorNode.prototype.start = function (when = 0) {
    this.__tone = { when, type: this.type, frequency: this.frequency.value, state: this.context.state, stop: null };
    window.__tones.push(this.__tone);
    return start.call(this, when);
  };
  OscillatorNode.prototype.stop = function (when = 0) {
    if (this.__tone) this.__tone.stop = when;
    return stop.call(this, when);
  };
}

export const beep = {
  frequency: 1193182 / 1492,
  seconds: 144 * 2048 / 1193182,
  // Two tones of one wrong answer start 7 to 8 clock ticks (54.925 ms) apart.
  minGapMs: 384,
  maxGapMs: 439,
};
