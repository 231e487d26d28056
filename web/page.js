// The page's side of the browser host (src/host/web/web_host.cpp): draws the rows it is
// given, keeps the keys typed until the game asks for them, plays the beep, and starts
// the program again after it ends.
'use strict';

(() => {
  const ROWS = 25;
  const COLUMNS = 80;
  // Key codes the host reads (web_host.cpp): characters 32-126, editing keys negative,
  // 0 for a wake-up without a key.
  const BACKSPACE = -1, LEFT = -2, ESCAPE = -3, ENTER = -4, NO_KEY = 0;
  const EDITING_KEYS = { Backspace: BACKSPACE, ArrowLeft: LEFT, Escape: ESCAPE, Enter: ENTER };
  const TONE_GAIN = 0.08;
  const TONE_MARGIN_S = 0.03;       // ahead of the audio clock, so the first tone is not late
  const TONE_CLOCK_HOLD_MS = 1000;  // a tone this soon after the last one keeps its mapping
  const TIMER_EARLY_MS = 15;

  const screen = document.getElementById('screen');
  const stopButton = document.getElementById('stop');
  const ended = document.getElementById('ended');
  const endNote = document.getElementById('end-note');
  const againButton = document.getElementById('again');

  const rows = [];
  for (let r = 0; r < ROWS; r++) {
    const row = document.createElement('div');
    row.className = 'row';
    screen.append(row);
    rows.push(row);
  }
  const cursor = document.createElement('div');
  cursor.id = 'cursor';
  cursor.hidden = true;
  screen.append(cursor);

  function fit() {
    const controls = document.getElementById('controls').getBoundingClientRect().height;
    const byWidth = window.innerWidth / (COLUMNS / 2);
    const byHeight = (window.innerHeight - controls - 16) / ROWS;
    // Whole, even pixels keep cells on pixel edges, so strokes meet without seams.
    const size = Math.max(8, 2 * Math.floor(Math.min(byWidth, byHeight) / 2));
    document.documentElement.style.setProperty('--font', `${size}px`);
  }
  window.addEventListener('resize', fit);
  fit();

  // A task of its own, run as soon as the page is free (no timer clamping).
  const taskChannel = new MessageChannel();
  const taskWaiters = [];
  taskChannel.port1.onmessage = () => taskWaiters.shift()();
  const nextTask = () => new Promise((resolve) => {
    taskWaiters.push(resolve);
    taskChannel.port2.postMessage(null);
  });

  const keys = [];
  let wakeGame = null;
  let breakFlag = false;
  let running = false;
  let audio = null;
  let toneClock = null;

  function deliver(code) {
    if (wakeGame) {
      const wake = wakeGame;
      wakeGame = null;
      wake(code);
    } else if (code !== NO_KEY) {
      keys.push(code);
    }
  }

  function pressBreak() {
    if (!running) return;
    breakFlag = true;
    deliver(NO_KEY);
  }

  function startAudio() {
    if (!audio) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      audio = new Context();
    }
    if (audio.state === 'suspended') audio.resume();
  }

  function keyCode(event) {
    if (event.isComposing) return null;
    if (event.key in EDITING_KEYS) {
      return event.ctrlKey || event.altKey || event.metaKey ? null : EDITING_KEYS[event.key];
    }
    if (event.key.length !== 1) return null;
    // Printable ASCII only; AltGr characters count, Ctrl/Alt/Meta shortcuts stay the browser's.
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    if (!altGraph && (event.ctrlKey || event.altKey || event.metaKey)) return null;
    const c = event.key.charCodeAt(0);
    return c >= 32 && c <= 126 ? c : null;
  }

  document.addEventListener('keydown', (event) => {
    startAudio();
    if (!running) return;
    if ((event.code === 'Pause' || event.key === 'Cancel') && event.ctrlKey && !event.altKey && !event.shiftKey) {
      event.preventDefault();
      pressBreak();
      return;
    }
    const code = keyCode(event);
    if (code === null) return;
    event.preventDefault();
    deliver(code);
  });

  for (const button of [stopButton, againButton]) {
    button.addEventListener('mousedown', (event) => event.preventDefault());  // keep focus off
  }
  stopButton.addEventListener('click', () => { startAudio(); pressBreak(); });
  againButton.addEventListener('click', () => { startAudio(); run(); });

  // Called by the host (web_host.cpp).
  const page = {
    // words: two per unit: glyph | cells << 21 | squeezed << 23, then the narrow form's filler.
    showRow(row, words) {
      const units = document.createDocumentFragment();
      let column = 1;
      for (let i = 0; i < words.length; i += 2) {
        const word = words[i];
        const cells = (word >>> 21) & 3;
        const span = document.createElement('span');
        const glyph = String.fromCodePoint(word & 0x1FFFFF);
        if (word & (1 << 23)) {
          // Scaled inside, so the unit itself keeps its one cell.
          span.className = `u${cells} squeezed`;
          span.append(document.createElement('span'));
          span.firstChild.textContent = glyph;
        } else {
          span.className = `u${cells}`;
          span.textContent = glyph;
        }
        span.dataset.column = column;
        if (words[i + 1] !== 0) span.dataset.filler = String.fromCodePoint(words[i + 1]);
        units.append(span);
        column += cells;
      }
      rows[row - 1].replaceChildren(units);
    },
    showCursor(row, column, visible) {
      cursor.style.setProperty('--row', row - 1);
      cursor.style.setProperty('--col', column - 1);
      cursor.hidden = !visible;
    },
    nextKey() {
      if (breakFlag) return Promise.resolve(NO_KEY);
      if (keys.length > 0) {
        page.keysTaken++;
        return Promise.resolve(keys.shift());
      }
      return new Promise((resolve) => {
        wakeGame = (code) => {
          if (code !== NO_KEY) page.keysTaken++;
          resolve(code);
        };
      });
    },
    takeBreak() {
      const taken = breakFlag;
      breakFlag = false;
      return taken;
    },
    dropKeys() { keys.length = 0; },
    // Wakes at `deadline` (performance.now() time). Timers fire up to several ms late, so
    // a timer wakes the page a little before, and the rest is waited out in short tasks:
    // a beep's waits keep the tick clock's pace, and the page stays responsive.
    async sleepUntil(deadline) {
      const early = deadline - performance.now() - TIMER_EARLY_MS;
      if (early > 0) await new Promise((resolve) => setTimeout(resolve, early));
      while (performance.now() < deadline) await nextTask();
    },
    // `startsAt` is performance.now() time. Tones close together share one mapping to the
    // audio clock, so their spacing is the game's, not the audio clock's step.
    startTone(frequency, seconds, startsAt) {
      if (!audio) return;  // no key pressed yet: the browser allows no sound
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
    },
    // For tools and tests: whether the game waits for a key with none typed ahead, and
    // how many keys it has taken since the page was opened.
    get waitingForKey() { return wakeGame !== null && keys.length === 0; },
    keysTaken: 0,
    running: false,
    lastStatus: null,
  };

  let module = null;

  async function run() {
    ended.hidden = true;
    stopButton.hidden = false;
    keys.length = 0;
    breakFlag = false;
    running = page.running = true;
    let note;
    try {
      module = module || await window.polityLoader.loadPolity(page);
      const status = await module.ccall('polity_run', 'number', [], [], { async: true });
      page.lastStatus = status;
      note = status === 0 ? '程式已結束 The program has ended.' : `程式已結束 The program has ended (status ${status}).`;
    } catch (error) {
      console.error(error);
      page.lastStatus = null;
      note = window.polityLoader.failureNote(error);
      module = null;  // its state is unknown: load it afresh for the next run
    }
    running = page.running = false;
    wakeGame = null;
    cursor.hidden = true;
    stopButton.hidden = true;
    endNote.textContent = note;
    ended.hidden = false;
    fit();
  }

  window.polityPage = page;
  run();
})();
