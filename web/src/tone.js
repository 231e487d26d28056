// SPDX-License-Identifier: MIT
// The beep: square-wave tones on the page's audio clock, placed at the game's times, and
// the mute setting.
import { setting } from './settings.js';

const TONE_GAIN = 0.08;
// Tones are placed this far ahead of the audio clock, so that a tone whose call comes late
// (a busy page wakes the game some tens of ms after its wait ended) still keeps its place.
const TONE_MARGIN_S = 0.08;
const TONE_CLOCK_HOLD_MS = 1000;  // a tone this soon after the last one keeps its mapping

let audio = null;
let toneClock = null;
let muted = setting.get('mute') === '1';

export const isMuted = () => muted;
export function setMuted(on) {
  muted = on;
  setting.set('mute', muted ? '1' : '0');
}

// The browser lets the page sound only after a key or a touch: each one calls this.
export function startAudio() {
  if (muted) return;
  if (!audio) {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context();
  }
  if (audio.state === 'suspended') audio.resume();
}

// `startsAt` is performance.now() time. Tones close together share one mapping to the
// audio clock, so their spacing is the game's, not the audio clock's step. Muted, the
// beep is silent and its waits stay as they are.
export function startTone(frequency, seconds, startsAt) {
  if (!audio || muted) return;  // no key pressed yet: the browser allows no sound
  const now = performance.now();
  if (!toneClock || now > toneClock.until) {
    toneClock = { performance: now, audio: audio.currentTime + TONE_MARGIN_S };
  }
  const at = Math.max(audio.currentTime, toneClock.audio + (startsAt - toneClock.performance) / 1000);
  toneClock.until = startsAt + seconds * 1000 + TONE_CLOCK_HOLD_MS;
  const oscillator = audio.createOscillator();
  const gain = audio.createGain();
  oscillator.type = 'square';
  oscillator.frequency.value = frequency;
  gain.gain.value = TONE_GAIN;
  oscillator.connect(gain).connect(audio.destination);
  oscillator.start(at);
  oscillator.stop(at + seconds);
}
