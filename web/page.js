// SPDX-License-Identifier: MIT
// The page's side of the browser host (src/host/web/web_host.cpp): draws the rows it is
// given, keeps the keys typed (physical or on the keypad) until the game asks for them,
// tells a screen reader what changed at each wait, plays the beep, and starts the program
// again after it ends.
'use strict';

(() => {
  const ROWS = 25;
  const COLUMNS = 80;
  // Key codes the host reads (web_host.cpp): characters 32-126, editing keys negative,
  // 0 for a wake-up without a key.
  const BACKSPACE = -1, LEFT = -2, ESCAPE = -3, ENTER = -4, NO_KEY = 0;
  const EDITING_KEYS = { Backspace: BACKSPACE, ArrowLeft: LEFT, Escape: ESCAPE, Enter: ENTER };
  const TONE_GAIN = 0.08;
  // Tones are placed this far ahead of the audio clock, so that a tone whose call comes late
  // (a busy page wakes the game some tens of ms after its wait ended) still keeps its place.
  const TONE_MARGIN_S = 0.08;
  const TONE_CLOCK_HOLD_MS = 1000;  // a tone this soon after the last one keeps its mapping
  const TIMER_EARLY_MS = 15;
  const PRESS_SHOWN_MS = 120;       // a keypad key looks pressed at least this long
  const SLOT_MARGIN = 3;            // room for the grid's focus outline

  const byId = (id) => document.getElementById(id);
  const screen = byId('screen');
  const slot = byId('slot');
  const keypad = byId('keypad');
  const stopKey = keypad.querySelector('[data-key="stop"]');
  const stopButton = byId('stop');
  const againButton = byId('again');
  const endNote = byId('end-note');
  const loading = byId('loading');
  const spoken = byId('spoken');
  const keypadToggle = byId('keypad-toggle');
  const muteToggle = byId('mute-toggle');
  const fullscreenToggle = byId('fullscreen-toggle');

  // Settings kept between visits; a browser that keeps nothing (file://, private mode) just forgets.
  const setting = {
    get(name) { try { return localStorage.getItem(`polity.${name}`); } catch { return null; } },
    set(name, value) { try { localStorage.setItem(`polity.${name}`, value); } catch { /* not kept */ } },
  };

  // ---- The grid ----------------------------------------------------------------------

  const rows = [];
  // What each row shows, cell by cell: a glyph in a unit's first cell, '' in a pair's second.
  const shownCells = [];
  for (let r = 0; r < ROWS; r++) {
    const row = document.createElement('div');
    row.className = 'row';
    screen.append(row);
    rows.push(row);
    shownCells.push(new Array(COLUMNS).fill(' '));
  }
  const cursor = document.createElement('div');
  cursor.id = 'cursor';
  cursor.hidden = true;
  screen.append(cursor);
  let cursorRow = 0;

  // A glyph's advance in the screen's font, in ems, measured once: where it is exactly its
  // cells, the glyph joins its row's plain text; where not, it gets a unit of its own.
  const measurer = document.createElement('canvas').getContext('2d');
  const advances = new Map();
  function advanceOf(glyph) {
    let advance = advances.get(glyph);
    if (advance === undefined) {
      advance = measurer.measureText(glyph).width / 100;
      advances.set(glyph, advance);
    }
    return advance;
  }
  function measureWithScreenFont() {
    measurer.font = `100px ${getComputedStyle(screen).fontFamily}`;
    advances.clear();
  }

  function oddUnit(glyph, cells, advance) {
    const span = document.createElement('span');
    span.className = `c${cells}`;
    span.textContent = glyph;
    // A glyph wider than its cells is squeezed into them.
    if (advance > cells / 2) span.style.transform = `scaleX(${cells / 2 / advance})`;
    return span;
  }

  // words: two per unit: glyph | cells << 21, then the narrow form's filler (0 for none).
  function showRow(row, words) {
    const parts = [];
    const cellsOfRow = shownCells[row - 1];
    let run = '';
    let fillers = '';
    let column = 1;
    for (let i = 0; i < words.length; i += 2) {
      const word = words[i];
      const cells = (word >>> 21) & 3;
      const glyph = String.fromCodePoint(word & 0x1FFFFF);
      const advance = advanceOf(glyph);
      if (Math.abs(advance - cells / 2) < 1e-3) {
        run += glyph;
      } else {
        if (run) parts.push(run);
        run = '';
        parts.push(oddUnit(glyph, cells, advance));
      }
      // Kept only for reading the grid back in the narrow form (tools and tests).
      if (words[i + 1] !== 0) fillers += `${column}${String.fromCodePoint(words[i + 1])}`;
      cellsOfRow[column - 1] = glyph;
      if (cells === 2) cellsOfRow[column] = '';
      column += cells;
    }
    if (run) parts.push(run);
    const element = rows[row - 1];
    element.replaceChildren(...parts);
    if (fillers) element.dataset.fillers = fillers; else delete element.dataset.fillers;
  }

  function showCursor(row, column, visible) {
    cursor.style.setProperty('--row', row - 1);
    cursor.style.setProperty('--col', column - 1);
    cursor.hidden = !visible;
    cursorRow = row;
    if (!drawn) {
      drawn = true;  // keys count from the first screen on
      loading.hidden = true;
    }
  }

  // The largest cell that fits 80 x 25 in the slot and is whole device pixels. Its CSS
  // size must also be exact in layout units (1/64 px), or glyph advances round and drift
  // along a row; where no such size fits, whole CSS pixels.
  function fit() {
    const scale = window.devicePixelRatio || 1;
    const width = slot.clientWidth - 2 * SLOT_MARGIN;
    const height = slot.clientHeight - 2 * SLOT_MARGIN;
    const bound = Math.min(width / COLUMNS, height / (2 * ROWS));
    let cell = Math.max(2, Math.floor(bound));
    for (let pixels = Math.floor(bound * scale); pixels / scale > cell; pixels--) {
      const units = pixels / scale * 64;
      if (Math.abs(units - Math.round(units)) < 1e-6) {
        cell = Math.round(units) / 64;
        break;
      }
    }
    // Only a change is written: an equal value would still make the browser lay the page out again.
    if (cell !== fittedCell) document.documentElement.style.setProperty('--cell', `${cell}px`);
    fittedCell = cell;
  }
  let fittedCell = null;
  // Refitted whenever the slot changes size (a turn, full screen, the keypad or the
  // companion shown or hidden) or the window does.
  window.addEventListener('resize', fit);
  new ResizeObserver(fit).observe(slot);

  // ---- Read aloud --------------------------------------------------------------------

  // The cells as last announced, where the cursor stood then and how many keys had been taken.
  const spokenCells = shownCells.map((cells) => cells.slice());
  let spokenCursorRow = 0;
  let spokenKeysTaken = 0;
  // Box strokes and arrows are the chart's drawing, not its text.
  const DRAWING = /[\u2190-\u21FF\u2500-\u259F]/u;
  const HAN = /\p{Script=Han}/u;

  // The glyphs either side of column c (a pair's second cell holds '').
  function glyphBefore(cells, c) {
    while (c > 0 && cells[--c] === '');
    return c >= 0 ? cells[c] : ' ';
  }
  function glyphAfter(cells, c) {
    while (c < COLUMNS - 1 && cells[++c] === '');
    return c < COLUMNS ? cells[c] : ' ';
  }
  // Words end at drawing and at blanks, except the one blank the screen sets between
  // the characters of a Chinese word.
  function endsWord(cells, c) {
    const glyph = cells[c];
    if (glyph === '') return false;
    if (DRAWING.test(glyph)) return true;
    if (glyph !== ' ') return false;
    return !(HAN.test(glyphBefore(cells, c)) && HAN.test(glyphAfter(cells, c)));
  }

  // The changed stretch of a row, widened to whole words, as speakable text.
  function changedText(now, before) {
    let first = 0;
    while (now[first] === before[first]) first++;
    let last = COLUMNS - 1;
    while (now[last] === before[last]) last--;
    while (first > 0 && !endsWord(now, first - 1)) first--;
    while (last < COLUMNS - 1 && !endsWord(now, last + 1)) last++;
    return now.slice(first, last + 1).join('')
      .replace(new RegExp(DRAWING.source, 'gu'), ' ')
      .replace(/(\p{Script=Han}) (?=\p{Script=Han})/gu, '$1')
      .replace(/\s+/g, ' ')
      .trim();
  }

  // At a wait: what was written since the last one, row by row. The player's own typing
  // on the line being read is not repeated; the screen reader speaks typed keys itself.
  function announce() {
    const changed = [];
    for (let r = 0; r < ROWS; r++) {
      if (shownCells[r].every((cell, c) => cell === spokenCells[r][c])) continue;
      changed.push({ row: r + 1, text: changedText(shownCells[r], spokenCells[r]) });
      spokenCells[r] = shownCells[r].slice();
    }
    const echo = page.keysTaken > spokenKeysTaken && cursorRow === spokenCursorRow &&
                 changed.every((c) => c.row === cursorRow);
    spokenCursorRow = cursorRow;
    spokenKeysTaken = page.keysTaken;
    const lines = changed.map((c) => c.text).filter(Boolean);
    // With the English companion on, its English of the new content follows (companion.js).
    const english = window.polityCompanion?.takeSpeech() ?? '';
    if (echo || (lines.length === 0 && !english)) return;
    spoken.replaceChildren(...lines.map((line) => {
      const p = document.createElement('p');
      p.textContent = line;
      return p;
    }), ...(english ? [Object.assign(document.createElement('p'), { textContent: english, lang: 'en' })] : []));
  }

  // ---- Keys --------------------------------------------------------------------------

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
  let drawn = false;   // the run's first screen is up: keys before it are dropped
  let audio = null;
  let toneClock = null;
  let muted = setting.get('mute') === '1';

  function deliver(code) {
    if (!running || !drawn) return;
    if (wakeGame) {
      const wake = wakeGame;
      wakeGame = null;
      wake(code);
    } else if (code !== NO_KEY) {
      keys.push(code);
    }
  }

  function pressBreak() {
    if (!running || !drawn) return;
    breakFlag = true;
    if (wakeGame) deliver(NO_KEY);
  }

  function startAudio() {
    if (muted) return;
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

  // Ctrl+Break, or Ctrl+C (which every keyboard has) unless it copies a selection.
  function isBreak(event) {
    if (!event.ctrlKey || event.altKey || event.shiftKey || event.metaKey) return false;
    if (event.code === 'Pause' || event.key === 'Cancel') return true;
    const c = event.code === 'KeyC' || event.key === 'c' || event.key === 'C';
    return c && (document.getSelection()?.isCollapsed ?? true);
  }

  // Every game key goes to the game wherever the focus is, except Enter and Space on a
  // focused control, which operate it as on any page.
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Tab') document.body.classList.add('keyboard-focus');
    startAudio();
    if (!running) return;
    if (isBreak(event)) {
      event.preventDefault();
      pressBreak();
      return;
    }
    const onControl = event.target instanceof HTMLButtonElement;
    if (onControl && (event.key === 'Enter' || event.key === ' ')) return;
    const code = keyCode(event);
    if (code === null) return;
    event.preventDefault();
    deliver(code);
  });

  document.addEventListener('pointerdown', () => document.body.classList.remove('keyboard-focus'), true);
  // A touch lets the page sound only when it ends (pointerup), not as it starts.
  document.addEventListener('pointerup', startAudio, true);
  const focusGrid = () => screen.focus({ preventScroll: true });

  // ---- The keypad --------------------------------------------------------------------

  function keypadCode(name) {
    if (name in EDITING_KEYS) return EDITING_KEYS[name];
    return name.charCodeAt(0);
  }

  function pressKeypad(button) {
    startAudio();
    const name = button.dataset.key;
    if (name !== 'stop') {
      deliver(keypadCode(name));
    } else if (running) {
      pressBreak();
    } else {
      run();
      focusGrid();
    }
  }

  // A key acts on the press itself, so fast tapping types ahead as a keyboard does; the
  // press keeps the focus where it is and never scrolls or zooms.
  keypad.addEventListener('pointerdown', (event) => {
    const button = event.target.closest('button');
    if (!button || !event.isPrimary || event.button > 0) return;
    event.preventDefault();
    button.classList.add('pressed');
    button.pressedAt = performance.now();
    pressKeypad(button);
  });
  const release = (event) => {
    const button = event.target.closest?.('button');
    if (!button || !button.classList.contains('pressed')) return;
    const left = PRESS_SHOWN_MS - (performance.now() - button.pressedAt);
    setTimeout(() => button.classList.remove('pressed'), Math.max(0, left));
  };
  for (const type of ['pointerup', 'pointercancel', 'pointerleave']) keypad.addEventListener(type, release);
  // A click without a pointer press (a screen reader's activation, Enter or Space on the
  // focused Stop key) acts once; the click that follows a press does nothing more.
  keypad.addEventListener('click', (event) => {
    const button = event.target.closest('button');
    if (!button || event.detail !== 0) return;
    pressKeypad(button);
    if (running) focusGrid();
  });

  function showKeypad(shown) {
    keypad.hidden = !shown;
    document.body.classList.toggle('keypad-shown', shown);
    keypadToggle.setAttribute('aria-pressed', String(shown));
  }
  const keptKeypad = setting.get('keypad');
  showKeypad(keptKeypad ? keptKeypad === 'shown' : window.matchMedia('(pointer: coarse)').matches);

  // ---- The controls ------------------------------------------------------------------

  // A click on a control leaves the focus on the grid; from the keyboard the control keeps it.
  for (const button of document.querySelectorAll('#controls button')) {
    button.addEventListener('mousedown', (event) => event.preventDefault());
  }
  const afterControl = (act) => (event) => {
    act();
    if (event.detail !== 0 || running) focusGrid();
  };
  stopButton.addEventListener('click', afterControl(() => { startAudio(); pressBreak(); }));
  againButton.addEventListener('click', (event) => { startAudio(); run(); focusGrid(); event.preventDefault(); });
  keypadToggle.addEventListener('click', afterControl(() => {
    const shown = keypad.hidden;
    setting.set('keypad', shown ? 'shown' : 'hidden');
    showKeypad(shown);
  }));

  function showMute() { muteToggle.setAttribute('aria-pressed', String(muted)); }
  muteToggle.addEventListener('click', afterControl(() => {
    muted = !muted;
    setting.set('mute', muted ? '1' : '0');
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

  // Stop while the program runs, Start again after it ends: on the keypad one key does both.
  function showRunning(isRunning) {
    stopButton.hidden = !isRunning;
    againButton.hidden = isRunning;
    stopKey.replaceChildren(...(isRunning
      ? [Object.assign(document.createElement('span'), { textContent: '停止' }),
         Object.assign(document.createElement('small'), { textContent: 'Stop', lang: 'en' })]
      : [Object.assign(document.createElement('span'), { textContent: '再玩' }),
         Object.assign(document.createElement('small'), { textContent: 'Again', lang: 'en' })]));
    if (isRunning) {
      stopKey.setAttribute('aria-label', '停止 Stop (Ctrl+C)');
      stopKey.setAttribute('aria-keyshortcuts', 'Control+C');
    } else {
      stopKey.removeAttribute('aria-label');  // named by its text
      stopKey.removeAttribute('aria-keyshortcuts');
    }
  }

  // ---- Called by the host (web_host.cpp) ---------------------------------------------

  const page = {
    showRow,
    showCursor,
    nextKey() {
      if (breakFlag) return Promise.resolve(NO_KEY);
      if (keys.length > 0) {
        page.keysTaken++;
        return Promise.resolve(keys.shift());
      }
      announce();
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
    // The content the game has drawn, with its English (companion_json.cpp).
    showContent(content) { window.polityCompanion?.show(content); },
    // Wakes at `deadline` (performance.now() time). Timers fire up to several ms late, so
    // a timer wakes the page a little before, and the rest is waited out in short tasks:
    // a beep's waits keep the tick clock's pace, and the page stays responsive.
    async sleepUntil(deadline) {
      const early = deadline - performance.now() - TIMER_EARLY_MS;
      if (early > 0) await new Promise((resolve) => setTimeout(resolve, early));
      while (performance.now() < deadline) await nextTask();
    },
    // `startsAt` is performance.now() time. Tones close together share one mapping to the
    // audio clock, so their spacing is the game's, not the audio clock's step. Muted, the
    // beep is silent and its waits stay as they are.
    startTone(frequency, seconds, startsAt) {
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
    },
    // For tools and tests: whether the game waits for a key with none typed ahead, how
    // many keys it has taken since the page was opened, and whether the program runs.
    get waitingForKey() { return wakeGame !== null && keys.length === 0; },
    keysTaken: 0,
    get running() { return running; },
    lastStatus: null,
  };

  let module = null;
  // The screen font, loaded after the first paint (loader.js) or failed, leaving local
  // fonts, before anything is measured.
  const fontReady = window.polityLoader.afterFirstPaint
    .then(() => document.fonts.load(`16px ${getComputedStyle(screen).fontFamily}`, '國a'))
    .catch(() => {}).then(measureWithScreenFont);

  async function run() {
    showRunning(true);
    endNote.textContent = '';
    keys.length = 0;
    breakFlag = false;
    drawn = false;
    running = true;
    let note;
    try {
      const [loaded] = await Promise.all([module || window.polityLoader.loadPolity(page), fontReady]);
      module = loaded;
      // The program's start, apart from the loading task (instantiation): two short tasks
      // for a phone, not one long one.
      await nextTask();
      const status = await module.ccall('polity_run', 'number', [], [], { async: true });
      page.lastStatus = status;
      note = status === 0 ? '程式已結束 The program has ended.' : `程式已結束 The program has ended (status ${status}).`;
    } catch (error) {
      console.error(error);
      page.lastStatus = null;
      note = window.polityLoader.failureNote(error);
      module = null;  // its state is unknown: load it afresh for the next run
    }
    running = false;
    wakeGame = null;
    cursor.hidden = true;
    loading.hidden = true;
    announce();
    showRunning(false);
    endNote.textContent = note;
    // Enter or Space now starts again, from whichever of the two is shown.
    (keypad.hidden ? againButton : stopKey).focus({ preventScroll: true });
  }

  window.polityPage = page;
  fit();  // once set up, keypad placed: the first paint shows the grid fitted
  focusGrid();
  run();
})();
