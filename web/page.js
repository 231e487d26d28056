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

  const keys = [];
  let wakeGame = null;
  let breakFlag = false;
  let running = false;
  let audio = null;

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
        span.className = (word & (1 << 23)) ? `u${cells} squeezed` : `u${cells}`;
        span.textContent = String.fromCodePoint(word & 0x1FFFFF);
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
      if (keys.length > 0) return Promise.resolve(keys.shift());
      return new Promise((resolve) => { wakeGame = resolve; });
    },
    takeBreak() {
      const taken = breakFlag;
      breakFlag = false;
      return taken;
    },
    dropKeys() { keys.length = 0; },
    startTone(frequency, seconds, delaySeconds) {
      if (!audio) return;  // no key pressed yet: the browser allows no sound
      const at = audio.currentTime + delaySeconds;
      const oscillator = audio.createOscillator();
      const gain = audio.createGain();
      oscillator.type = 'square';
      oscillator.frequency.value = frequency;
      gain.gain.value = TONE_GAIN;
      oscillator.connect(gain).connect(audio.destination);
      oscillator.start(at);
      oscillator.stop(at + seconds);
    },
    // For tools and tests: whether the game waits for a key with none typed ahead.
    get waitingForKey() { return wakeGame !== null && keys.length === 0; },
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
      module = module || await createPolity({ polityPage: page });
      const status = await module.ccall('polity_run', 'number', [], [], { async: true });
      page.lastStatus = status;
      note = status === 0 ? '程式已結束 The program has ended.' : `程式已結束 The program has ended (status ${status}).`;
    } catch (error) {
      console.error(error);
      page.lastStatus = null;
      note = `程式出錯 The program failed: ${error}`;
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
