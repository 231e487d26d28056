// SPDX-License-Identifier: MIT
// Loads the game for the host (host.js): its script (polity.js, fetched beside the WebAssembly; the
// one-file edition carries it) and its WebAssembly, compiled while it downloads when the
// host sends it as application/wasm, from its bytes when a host sends another type, from
// the page itself in the one-file edition. A failure becomes one sentence, in Chinese and
// English, saying what went wrong and what to do; the technical detail goes to the console.

const WASM = 'polity.wasm';
const SCRIPT = 'polity.js';
const FIRST_PAINT_WAIT_MS = 1000;
// A load that makes no progress for this long (no byte of the WebAssembly, no file done)
// has stalled: it is given up and said, with the way to try again.
const STALL_MS = 15000;

// What the first paint does not need and nothing waits for (the application's icon and
// manifest, offline.js) is put in place once that paint is on the screen. A page opened
// hidden paints nothing until shown, so it goes on at once; so does a browser that does
// not report paints, and any page after a second at the latest.
const afterFirstPaint = new Promise((resolve) => {
  if (document.visibilityState === 'hidden' || typeof PerformanceObserver !== 'function' ||
      !PerformanceObserver.supportedEntryTypes?.includes('paint')) {
    resolve();
    return;
  }
  new PerformanceObserver((_, observer) => {
    observer.disconnect();
    resolve();
  }).observe({ type: 'paint', buffered: true });
  setTimeout(resolve, FIRST_PAINT_WAIT_MS);
});

const SENTENCES = {
  offline: '沒有網絡連線，遊戲未能下載：請連上網絡，然後按「再玩」。第一次開啟後，本頁離線也可使用。 ' +
    'There is no network connection, so the game could not be downloaded: connect, then press Start again. ' +
    'Once opened, the page also works offline.',
  network: '遊戲檔案未能下載：請檢查網絡連線，然後按「再玩」或重新載入本頁。 ' +
    'The game could not be downloaded: check the network connection, then press Start again or reload the page.',
  missing: (file) => `遊戲檔案 ${file} 不見了：請把整個資料夾重新複製到網站，或改用單一檔案版 polity.html。 ` +
    `The game file ${file} is missing: copy the whole folder to the site again, or use the one-file polity.html.`,
  notWasm: '伺服器送來的 polity.wasm 不是遊戲程式：請確定網站把檔案原樣送出（類型 application/wasm），或改用單一檔案版 polity.html。 ' +
    'The server sent something other than the game as polity.wasm: make sure the site serves the file unchanged (type application/wasm), or use the one-file polity.html.',
  mixed: '遊戲檔案來自兩個不同版本：請重新載入本頁；若仍然如此，請把整個資料夾重新複製。 ' +
    'The game files come from two different builds: reload the page; if this persists, copy the whole folder again.',
  fromFile: '這一頁要經網頁伺服器開啟：請改為開啟同一資料夾內的 polity.html，它不用伺服器。 ' +
    'This page needs a web server: open polity.html from the same folder instead, which needs none.',
  unsupported: '這個瀏覽器不能執行遊戲（不支援 WebAssembly）：請改用較新的 Chrome、Edge、Firefox 或 Safari。 ' +
    'This browser cannot run the game (no WebAssembly): use a recent Chrome, Edge, Firefox or Safari.',
  stalled: '遊戲檔案下載停頓，遊戲未能載入：請檢查網絡連線，然後按「再玩」再試，或重新載入本頁。 ' +
    'The game could not be loaded: its download stopped. Check the network connection, then press Start again to retry, or reload the page.',
  failed: '程式出錯，未能繼續：請重新載入本頁。 The program failed and cannot go on: reload the page.',
};

class LoadFailure extends Error {}
const offline = () => navigator.onLine === false;
const unreachable = () => new LoadFailure(offline() ? SENTENCES.offline : SENTENCES.network);

function fromBase64(text) {
  const binary = atob(text.replace(/\s+/g, ''));
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// A compile error means the bytes are not the game; any other error, that they did not arrive.
const compileFailure = (error) => (error instanceof WebAssembly.CompileError ? new LoadFailure(SENTENCES.notWasm) : unreachable());

// The response with each chunk of its body counted as progress.
function counted(response, progress) {
  if (!response.body || typeof TransformStream !== 'function') return response;
  const body = response.body.pipeThrough(new TransformStream({
    transform(chunk, controller) {
      progress();
      controller.enqueue(chunk);
    },
  }));
  return new Response(body, { status: response.status, statusText: response.statusText, headers: response.headers });
}

async function compile(signal, progress) {
  const inline = document.getElementById('polity-wasm');
  if (inline) return WebAssembly.compile(fromBase64(inline.textContent));
  let response;
  try {
    response = await fetch(WASM, { credentials: 'same-origin', signal });
  } catch (error) {
    console.error(error);
    throw location.protocol === 'file:' ? new LoadFailure(SENTENCES.fromFile) : unreachable();
  }
  if (!response.ok) {
    console.error(`${WASM}: ${response.status} ${response.statusText}`);
    throw new LoadFailure(SENTENCES.missing(WASM));
  }
  progress();
  response = counted(response, progress);
  const type = (response.headers.get('content-type') || '').split(';')[0].trim().toLowerCase();
  try {
    if (type === 'application/wasm') return await WebAssembly.compileStreaming(response);
    return await WebAssembly.compile(await response.arrayBuffer());
  } catch (error) {
    console.error(error);
    throw compileFailure(error);
  }
}

// The game's script, unless the page carries it. A retry asks by an address of its own: a
// browser hands a new script of the same address the request that hung.
let scriptTries = 0;
function loadScript() {
  if (typeof createPolity === 'function') return Promise.resolve();
  scriptTries++;
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = scriptTries === 1 ? SCRIPT : `${SCRIPT}?retry=${scriptTries - 1}`;
    script.onload = resolve;
    script.onerror = () => {
      console.error(`${SCRIPT} could not be loaded`);
      reject(offline() ? unreachable() : new LoadFailure(SENTENCES.missing(SCRIPT)));
    };
    document.head.append(script);
  });
}

// Settles when the first load has ended, whichever way (offline.js waits for it).
let markLoaded;
const loaded = new Promise((resolve) => { markLoaded = resolve; });

// Resolves with the game's module, given the page's side of the host; fails when the
// load makes no progress for STALL_MS.
function loadPolity(page) {
  const controller = new AbortController();
  let fail;
  const stalled = new Promise((resolve, reject) => { fail = reject; });
  let timer = null;
  const progress = () => {
    clearTimeout(timer);
    timer = setTimeout(() => {
      controller.abort();
      fail(new LoadFailure(SENTENCES.stalled));
    }, STALL_MS);
  };
  progress();
  const steps = (promise) => promise.then((value) => { progress(); return value; });
  const loading = Promise.race([load(page, controller.signal, progress, steps), stalled]).finally(() => clearTimeout(timer));
  loading.finally(markLoaded).catch(() => {});
  return loading;
}

async function load(page, signal, progress, steps) {
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.compile !== 'function') {
    throw new LoadFailure(SENTENCES.unsupported);
  }
  // Both downloads at once, from the start (the served page asked for both before its
  // first paint, by preload links); the WebAssembly's failure is the one to tell (from
  // disk, only it fails).
  const script = steps(loadScript());
  script.catch(() => {});
  const compiled = await steps(compile(signal, progress));
  await script;
  if (typeof createPolity !== 'function') throw new LoadFailure(SENTENCES.missing(SCRIPT));
  let refuse;
  const refused = new Promise((resolve, reject) => { refuse = reject; });
  const ready = createPolity({
    polityPage: page,
    instantiateWasm(imports, receive) {
      // Imports or exports that do not match: a polity.js and a polity.wasm of different builds.
      WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled))
        .catch((error) => { console.error(error); refuse(new LoadFailure(SENTENCES.mixed)); });
      return {};
    },
  });
  return Promise.race([ready, refused]);
}

// The sentence to show for an error thrown while loading or running the game.
function failureNote(error) {
  return error instanceof LoadFailure ? error.message : SENTENCES.failed;
}

export { loadPolity, failureNote, loaded, afterFirstPaint };
