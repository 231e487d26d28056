// SPDX-License-Identifier: MIT
// The beep: square-wave tones on the page's audio clock, placed at the game's times, and
// the mute setting.
import { setting } from './settings.js';

const TONE_GAIN = 0.08;
// Tones are placed this far ahead of the audio clock, so that a tone whose call comes late
// (a busy page wakes the game some tens of ms after its wait ended) still keeps its place.
const TONE_MARGIN_S = 0.08;
const TONE_CLOCK_HOLD_MS = 1000;  // a tone this soon after the last one keeps its mapping
// unless the audio clock has left it by this much: suspended meanwhile (a hidden tab, a
// call), or running at another pace. Above the audio clock's own step.
const TONE_DRIFT_S = 0.04;

let audio = null;
let audioSoon = false;
let toneClock = null;
let muted = setting.get('mute') === '1';

export const isMuted = () => muted;
export function setMuted(on) {
  muted = on;
  setting.set('mute', muted ? '1' : '0');
}

// The browser lets the page sound only after a key or a touch: each one calls this.
export function startAudio() {
  audioSoon = false;
  if (muted) return;
  if (!audio) {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context();
  }
  if (audio.state === 'suspended') audio.resume();
}

// `startsAt` is performance.now() time. Tones close together share one mapping to the
// audio clock, so their spacing is the game's, not the audio clock's step; a mapping the
// audio clock has left is made afresh, so the beep stays on its marks. Muted, the
// beep is silent and its waits stay as they are.
export function startTone(frequency, seconds, startsAt) {
  if (!audio || muted) return;  // no key pressed yet: the browser allows no sound
  const now = performance.now();
  const drift = toneClock && Math.abs(audio.currentTime + TONE_MARGIN_S - (toneClock.audio + (now - toneClock.performance) / 1000));
  if (!toneClock || now > toneClock.until || drift > TONE_DRIFT_S) {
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

// The same for a key or a touch on its way to the game: making the audio context takes
// tens of ms on a phone, so the first one is made in a task after the key's frame and the
// frame of the game's answer to it have been painted (the page stays allowed to sound once
// a key or touch has come); once made, it is resumed at once, which costs nothing.
export function startAudioSoon() {
  if (muted) return;
  if (audio) {
    startAudio();
    return;
  }
  if (audioSoon) return;
  audioSoon = true;
  requestAnimationFrame(() => setTimeout(() => requestAnimationFrame(() => setTimeout(startAudio, 0)), 0));
}
