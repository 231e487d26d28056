// SPDX-License-Identifier: MIT
// The page's static server (serve.mjs) under hostile requests, run as its own process
// with a low limit of open files: a table of raw requests and the answers expected,
// then many downloads abandoned halfway, then an ordinary request that must still work
// with no descriptor left open; then, on a server of its own, more slow clients than it
// takes at once.
// Usage: node test/serve_test.mjs   (exit 77, skipped, without the server's npm packages)
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, rmSync, symlinkSync, utimesSync, writeFileSync } from 'node:fs';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';

try { import.meta.resolve('send'); } catch {
  console.log('serve test skipped: its npm packages are not installed (scripts/install-web-deps)');
  process.exit(77);
}
const { HEADERS_TIMEOUT_MS, MAX_CONNECTIONS, MAX_HEAD_BYTES, MAX_TARGET_LENGTH, overflowStatus } = await import('../serve.mjs');

const FILE_LIMIT = 64;
const ABORTED = 200;

// The fixture: the served folder, a sibling whose name shares its prefix, a link out.
const base = mkdtempSync(join(tmpdir(), 'polity-serve-'));
const site = join(base, 'web');
mkdirSync(join(site, 'sub'), { recursive: true });
mkdirSync(join(base, 'web-test'));
const page = '<!DOCTYPE html><title>t</title>' + 'polity '.repeat(200);
writeFileSync(join(site, 'index.html'), page);
// The build's precompressed copies; one older than its file, which must not be sent.
writeFileSync(join(site, 'index.html.br'), brotliCompressSync(page));
writeFileSync(join(site, 'index.html.gz'), gzipSync(page));
writeFileSync(join(site, 'stale.txt'), 'new');
writeFileSync(join(site, 'stale.txt.br'), brotliCompressSync('old'));
utimesSync(join(site, 'stale.txt.br'), new Date(2000, 0, 1), new Date(2000, 0, 1));
writeFileSync(join(site, '.hidden'), 'hidden');
writeFileSync(join(site, 'sub', 'index.html'), 'sub');
writeFileSync(join(site, 'a b.txt'), 'spaced');
const ownPolicy = '<!DOCTYPE html><meta http-equiv="Content-Security-Policy" content="script-src \'sha256-x\'"><script>1</script>';
writeFileSync(join(site, 'own.html'), ownPolicy);
const digits = '0123456789'.repeat(10);
writeFileSync(join(site, 'digits.txt'), digits);
// Big enough that a download abandoned after its first bytes is still being read.
const big = Buffer.alloc(8 << 20, 7);
writeFileSync(join(site, 'big.bin'), big);
writeFileSync(join(base, 'web-test', 'secret.txt'), 'secret');
writeFileSync(join(base, 'secret.txt'), 'secret');
symlinkSync(join(base, 'secret.txt'), join(site, 'link.txt'));
// A compressed copy that is a link out of the folder.
writeFileSync(join(site, 'shown.txt'), 'shown');
writeFileSync(join(base, 'secret.txt.br'), brotliCompressSync('secret'));
symlinkSync(join(base, 'secret.txt.br'), join(site, 'shown.txt.br'));

// One raw request on its own connection; resolves with status, headers and body bytes.
function ask(text, to = port) {
  return new Promise((resolve, reject) => {
    const socket = connect(to, '127.0.0.1');
    const chunks = [];
    socket.on('data', (c) => chunks.push(c));
    socket.on('error', reject);
    socket.on('close', () => {
      const all = Buffer.concat(chunks);
      const split = all.indexOf('\r\n\r\n');
      if (split < 0) { resolve({ status: null, headers: {}, body: all }); return; }
      const [statusLine, ...lines] = all.subarray(0, split).toString('latin1').split('\r\n');
      const headers = {};
      for (const line of lines) {
        const colon = line.indexOf(':');
        headers[line.slice(0, colon).toLowerCase()] = line.slice(colon + 1).trim();
      }
      resolve({ status: Number(statusLine.split(' ')[1]), headers, body: all.subarray(split + 4) });
    });
    socket.write(text);
  });
}
const get = (target, headers = {}, method = 'GET', to = port) => ask(`${method} ${target} HTTP/1.1\r\nHost: 127.0.0.1:${to}\r\nConnection: close\r\n` +
  Object.entries(headers).map(([k, v]) => `${k}: ${v}\r\n`).join('') + '\r\n', to);

function decoded(reply) {
  const enc = reply.headers['content-encoding'];
  return enc === 'br' ? brotliDecompressSync(reply.body) : enc === 'gzip' ? gunzipSync(reply.body) : reply.body;
}

// Starts serve.mjs on a free port, under `fileLimit` if given; resolves with the child and port.
function startServer(fileLimit) {
  const serveJs = join(dirname(fileURLToPath(import.meta.url)), '..', 'serve.mjs');
  const limit = fileLimit ? `ulimit -n ${fileLimit} && ` : '';
  const child = spawn('sh', ['-c', `${limit}exec "$0" "$@"`, process.execPath, serveJs, site, '0'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (c) => {
      out += c;
      const m = /127\.0\.0\.1:(\d+)/.exec(out);
      if (m) resolve({ child, port: Number(m[1]) });
    });
    child.on('exit', (code) => reject(new Error(`server exited with ${code} before it listened`)));
  });
}

const openFiles = (pid) => readdirSync(`/proc/${pid}/fd`).length;

let child;
let port;
let exited = null;
before(async () => {
  ({ child, port } = await startServer(FILE_LIMIT));
  child.on('exit', (code, signal) => { exited = `${code ?? signal}`; });
});
after(() => {
  child?.kill();
  rmSync(base, { recursive: true, force: true });
});

const ok = (body) => (r) => r.status === 200 && decoded(r).toString() === body;
const status = (n) => (r) => r.status === n;
// A request of /digits.txt (or `target`) with these header lines for its Host, none for none.
const withHosts = (hosts, { target = '/digits.txt', version = '1.1' } = {}) =>
  ask(`GET ${target} HTTP/${version}\r\n${hosts.map((host) => `Host: ${host}\r\n`).join('')}Connection: close\r\n\r\n`);
// A refusal whose body is one line giving its reason.
const refusedSaying = (n, reason) => (r) => r.status === n && reason.test(r.body.toString()) && /^[^\n]*\n$/.test(r.body.toString());
const cases = [
  // What may be served.
  ['the index', () => get('/'), ok(page)],
  ['a file by name, query ignored', () => get('/index.html?x=1'), ok(page)],
  ['a folder\'s index', () => get('/sub/'), ok('sub')],
  ['a folder without its slash is redirected', () => get('/sub'), (r) => r.status === 301 && r.headers.location === '/sub/'],
  ['a folder with a query is redirected with its query', () => get('/sub?x=1&y=/'),
    (r) => r.status === 301 && r.headers.location === '/sub/?x=1&y=/'],
  // An absolute-form target names this server only: http, the loopback host, this port.
  ['an absolute-form target of this server', () => get(`http://127.0.0.1:${port}/index.html`), ok(page)],
  ['an absolute-form target by the loopback name, any case', () => get(`HTTP://LocalHost:${port}/digits.txt?x`), ok(digits)],
  ['an absolute-form target of this server\'s root', () => get(`http://127.0.0.1:${port}`), ok(page)],
  ['an absolute-form target of a folder: the redirect is origin-form', () => get(`http://127.0.0.1:${port}/sub?x=1`),
    (r) => r.status === 301 && r.headers.location === '/sub/?x=1'],
  ['an absolute-form target keeps the path\'s rules', () => get(`http://127.0.0.1:${port}/../secret.txt`), status(400)],
  // The Host: one, valid, naming the loopback (a page on a rebound name sends its own).
  ...[['127.0.0.1 without the port', '127.0.0.1'], ['localhost, any case', () => `LocalHost:${port}`],
    ['[::1]', () => `[::1]:${port}`], ['the loopback by a forwarded port', 'localhost:9999']]
    .map(([what, host]) => [`a Host of ${what}`, () => withHosts([typeof host === 'function' ? host() : host]), ok(digits)]),
  ['HTTP/1.0 without a Host', () => withHosts([], { version: '1.0' }), ok(digits)],
  ['HTTP/1.1 without a Host', () => withHosts([]), refusedSaying(400, /no Host/)],
  ['two Hosts, both the loopback\'s', () => withHosts(['127.0.0.1', '127.0.0.1']), refusedSaying(400, /more than one Host/)],
  ...[['a space inside', 'a b'], ['nothing', ''], ['a bracket unclosed', '[::1'], ['a port of letters', '127.0.0.1:http']]
    .map(([what, host]) => [`a Host of ${what}`, () => withHosts([host]), refusedSaying(400, /invalid Host/)]),
  ...[['another name', 'evil.example'], ['another name and this port', () => `evil.example:${port}`],
    ['a name that starts as the loopback', '127.0.0.1.example'], ['the loopback name with a final dot', 'localhost.'],
    ['another loopback address', '127.0.0.2'], ['a name that ends as the loopback', 'evil-localhost']]
    .map(([what, host]) => [`a Host of ${what}`, () => withHosts([typeof host === 'function' ? host() : host]),
      refusedSaying(400, /127\.0\.0\.1, localhost/)]),
  ['an absolute-form target of this server under another Host: the target names the server',
    () => withHosts(['evil.example'], { target: `http://127.0.0.1:${port}/digits.txt` }), ok(digits)],
  ['an absolute-form target with two Hosts', () => withHosts(['a', 'b'], { target: `http://127.0.0.1:${port}/digits.txt` }), status(400)],
  // A fragment is never part of a request.
  ...[['a file', '/digits.txt#x'], ['a query', '/digits.txt?x#y'], ['an absolute-form target', () => `http://127.0.0.1:${port}/digits.txt#x`]]
    .map(([what, target]) => [`a fragment after ${what}`, () => get(typeof target === 'function' ? target() : target),
      refusedSaying(400, /fragment/)]),
  ['an escaped space', () => get('/a%20b.txt'), ok('spaced')],
  ['a page with its own policy is sent without the folder\'s, framing still refused', () => get('/own.html'),
    (r) => ok(ownPolicy)(r) && r.headers['content-security-policy'] === "frame-ancestors 'none'" && r.headers['x-content-type-options'] === 'nosniff'],
  ['HEAD: headers, no body', () => get('/digits.txt', {}, 'HEAD'),
    (r) => r.status === 200 && r.headers['content-length'] === '100' && r.body.length === 0],
  // What may not.
  ['a malformed escape', () => get('/%ZZ'), status(400)],
  ['a lone percent sign', () => get('/%'), status(400)],
  ['an encoded slash into the sibling folder', () => get('/..%2Fweb-test/secret.txt'), status(400)],
  ['an encoded backslash', () => get('/..%5Csecret.txt'), status(400)],
  ['a dot-dot segment', () => get('/../secret.txt'), status(400)],
  ['an encoded dot-dot segment', () => get('/%2e%2e/secret.txt'), status(400)],
  ['a dot segment', () => get('/./index.html'), status(400)],
  ['an encoded NUL', () => get('/index.html%00.txt'), status(400)],
  ['an empty segment', () => get('//index.html'), status(400)],
  ...[['another host', 'http://t/index.html'], ['another port', () => `http://127.0.0.1:${port + 1}/index.html`],
    ['the default port', 'http://127.0.0.1/index.html'], ['https', () => `https://127.0.0.1:${port}/index.html`],
    ['user information', () => `http://u@127.0.0.1:${port}/index.html`],
    ['a host that starts as the loopback', () => `http://127.0.0.1.example:${port}/index.html`],
    ['a host that starts as the loopback and this port', () => `http://127.0.0.1:${port}.example/index.html`],
    ['no scheme', () => `127.0.0.1:${port}/index.html`]]
    .map(([what, target]) => [`an absolute-form target of ${what}`, () => get(typeof target === 'function' ? target() : target), status(400)]),
  // Too long: the target, told apart from headers too large, whether the parser saw the
  // whole head or not.
  ['a target of the longest length', () => get(`/digits.txt?${'x'.repeat(MAX_TARGET_LENGTH - 12)}`), ok(digits)],
  ['a target one longer', () => get(`/digits.txt?${'x'.repeat(MAX_TARGET_LENGTH - 11)}`), status(414)],
  ['a target longer than the whole head may be', () => get(`/${'x'.repeat(MAX_HEAD_BYTES)}`), status(414)],
  ['a header longer than the head may be', () => get('/digits.txt', { 'x-long': 'x'.repeat(MAX_HEAD_BYTES) }), status(431)],
  ['a target too long and headers that take the head past its limit: the target is judged first',
    () => get(`/${'x'.repeat(12000)}`, { 'x-long': 'x'.repeat(6000) }), status(414)],
  ['a target of the longest length and headers past the head\'s limit', () => get(`/${'x'.repeat(MAX_TARGET_LENGTH - 1)}`,
    { 'x-long': 'x'.repeat(MAX_HEAD_BYTES - MAX_TARGET_LENGTH) }), status(431)],
  ['headers longer together than the head may be', () => get('/digits.txt',
    Object.fromEntries(Array.from({ length: 40 }, (_, i) => [`x-${i}`, 'x'.repeat(MAX_HEAD_BYTES / 32)]))), status(431)],
  ['a link leading out of the folder', () => get('/link.txt'), status(404)],
  ['a missing file, the refusal not kept', () => get('/nothing.js'), (r) => r.status === 404 && r.headers['cache-control'] === 'no-store'],
  ['a hidden file', () => get('/.hidden'), status(404)],
  ['a request line the parser refuses', () => ask('GET /\x01 HTTP/1.1\r\n\r\n'), status(400)],
  ['POST', () => get('/index.html', {}, 'POST'), (r) => r.status === 405 && r.headers.allow === 'GET, HEAD' && !r.body.includes('polity')],
  ['DELETE', () => get('/index.html', {}, 'DELETE'), status(405)],
  ['PUT', () => get('/index.html', {}, 'PUT'), status(405)],
  // Ranges.
  ['a range', () => get('/digits.txt', { range: 'bytes=10-19' }),
    (r) => r.status === 206 && r.body.toString() === digits.slice(10, 20) && r.headers['content-range'] === 'bytes 10-19/100'],
  ['an open range', () => get('/digits.txt', { range: 'bytes=95-' }), (r) => r.status === 206 && r.body.toString() === '56789'],
  ['a suffix range', () => get('/digits.txt', { range: 'bytes=-3' }), (r) => r.status === 206 && r.body.toString() === '789'],
  ['a range past the end is cut to it', () => get('/digits.txt', { range: 'bytes=98-500' }),
    (r) => r.status === 206 && r.body.toString() === '89'],
  ['a range beyond the file', () => get('/digits.txt', { range: 'bytes=100-' }),
    (r) => r.status === 416 && r.headers['content-range'] === 'bytes */100'],
  ['several ranges: the whole file', () => get('/digits.txt', { range: 'bytes=0-1,5-6' }), ok(digits)],
  ['a range of another unit: the whole file', () => get('/digits.txt', { range: 'lines=1-2' }), ok(digits)],
  // A resumed download names the version it holds; a range of any other is never sent.
  ['If-Range of the current entity tag: the range', async () => get('/digits.txt',
    { range: 'bytes=10-19', 'if-range': (await get('/digits.txt')).headers.etag }), (r) => r.status === 206 && r.body.toString() === digits.slice(10, 20)],
  ['If-Range of the current date: the range', async () => get('/digits.txt',
    { range: 'bytes=10-19', 'if-range': (await get('/digits.txt')).headers['last-modified'] }), (r) => r.status === 206],
  ['If-Range of a stale entity tag: the whole file', () => get('/digits.txt', { range: 'bytes=10-19', 'if-range': '"0-0"' }), ok(digits)],
  ['If-Range of a stale date: the whole file', () => get('/digits.txt', { range: 'bytes=10-19', 'if-range': 'Sat, 01 Jan 2000 00:00:00 GMT' }), ok(digits)],
  ['If-Range of a date later than the file\'s: the whole file', async () => get('/digits.txt', { range: 'bytes=10-19',
    'if-range': new Date(Date.parse((await get('/digits.txt')).headers['last-modified']) + 86400e3).toUTCString() }), ok(digits)],
  ['If-Range of a weak tag, even the current one: the whole file', async () => get('/digits.txt',
    { range: 'bytes=10-19', 'if-range': `W/${(await get('/digits.txt')).headers.etag}` }), ok(digits)],
  // Only one strong tag or one HTTP date is a validator; anything else, even holding the
  // current tag or naming the current time, is none.
  ...[['a list holding the current tag', (tag) => `"0-0", ${tag}`], ['the current tag and more', (tag) => `${tag} x`],
    ['the current tag unquoted', (tag) => tag.slice(1, -1)], ['the current date in ISO form', (_, date) => new Date(date).toISOString()],
    ['the current date\'s seconds', (_, date) => String(Date.parse(date) / 1000)], ['an empty value', () => '']]
    .map(([what, value]) => [`If-Range of ${what}: the whole file`, async () => {
      const { etag, 'last-modified': date } = (await get('/digits.txt')).headers;
      return get('/digits.txt', { range: 'bytes=10-19', 'if-range': value(etag, date) });
    }, ok(digits)]),
  // HTTP's two older date forms name the current date as well as its preferred one.
  ...[['RFC 850', (d) => `${['Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday'][d.getUTCDay()]}, ` +
      `${d.toUTCString().slice(5, 16).replace(/ /g, '-').replace(/-(\d\d)(\d\d)$/, '-$2')} ${d.toUTCString().slice(17)}`],
    ['asctime', (d) => `${d.toUTCString().slice(0, 3)} ${d.toUTCString().slice(8, 11)} ${String(d.getUTCDate()).padStart(2)} ` +
      `${d.toUTCString().slice(17, 25)} ${d.getUTCFullYear()}`]]
    .map(([form, write]) => [`If-Range of the current date in the ${form} form: the range`, async () => get('/digits.txt',
      { range: 'bytes=10-19', 'if-range': write(new Date((await get('/digits.txt')).headers['last-modified'])) }),
    (r) => r.status === 206 && r.body.toString() === digits.slice(10, 20)]),
  // Compression and validators.
  ['Brotli when asked', () => get('/index.html', { 'accept-encoding': 'gzip, deflate, br' }),
    (r) => r.headers['content-encoding'] === 'br' && ok(page)(r) && r.body.length < page.length / 4],
  ['Brotli for any encoding', () => get('/index.html', { 'accept-encoding': '*' }),
    (r) => r.headers['content-encoding'] === 'br' && ok(page)(r)],
  ['gzip when Brotli is not asked', () => get('/index.html', { 'accept-encoding': 'gzip' }),
    (r) => r.headers['content-encoding'] === 'gzip' && ok(page)(r)],
  ['no encoding refused with q=0', () => get('/index.html', { 'accept-encoding': 'br;q=0, gzip;q=0' }),
    (r) => !r.headers['content-encoding'] && ok(page)(r)],
  ['a range of a compressible file: of the file itself', () => get('/index.html', { 'accept-encoding': 'br', range: 'bytes=0-14' }),
    (r) => r.status === 206 && !r.headers['content-encoding'] && r.body.toString() === page.slice(0, 15)],
  ['a compressed copy that is a link out of the folder is passed over', () => get('/shown.txt', { 'accept-encoding': 'br' }),
    ok('shown')],
  ['a precompressed copy older than its file is passed over', () => get('/stale.txt', { 'accept-encoding': 'br' }),
    ok('new')],
  ['an already compressed type as it is', () => get('/big.bin', { 'accept-encoding': 'br', range: 'bytes=0-3' }),
    (r) => r.status === 206 && !r.headers['content-encoding']],
];

for (const [name, request, expect] of cases) {
  test(name, async () => {
    const reply = await request();
    assert.ok(expect(reply), `got ${reply.status} ${JSON.stringify(reply.headers)} ${JSON.stringify(reply.body.subarray(0, 60).toString())}`);
  });
}

// A head over the limit as the parser hands it over: the read that overflowed, the whole
// head when the client sent it at once, else its last piece.
test('a head over the limit: 414 for its request line, 431 for its headers', () => {
  const long = 'x'.repeat(MAX_HEAD_BYTES);
  for (const [what, bytes, expected] of [
    ['a request line that never ended', `GET /${long}`, 414],
    ['a request line past the limit, headers after it', `GET /${long} HTTP/1.1\r\nHost: t\r\n`, 414],
    ['a short request line, a long header', `GET / HTTP/1.1\r\nX: ${long}`, 431],
    ['a target past its own limit, then a long header', `GET /${'x'.repeat(MAX_TARGET_LENGTH)} HTTP/1.1\r\nX: ${long}`, 414],
    ['a target at its limit, then a long header', `GET /${'x'.repeat(MAX_TARGET_LENGTH - 1)} HTTP/1.1\r\nX: ${long}`, 431],
    ['a target past its limit without a version', `GET /${'x'.repeat(MAX_TARGET_LENGTH)}\r\nX: ${long}`, 414],
    ['a later piece of a header sent bit by bit', long, 431],
    ['nothing', undefined, 431],
  ]) assert.equal(overflowStatus(bytes === undefined ? undefined : Buffer.from(bytes, 'latin1')), expected, what);
});

// A redirect followed as a browser follows it lands on the page at once: a rule that put
// the slash after the query would send the client round for ever.
test('a folder with a query: one redirect, then the folder\'s index', async () => {
  const seen = [];
  let target = '/sub?x=1';
  for (let hops = 0; hops < 5; hops++) {
    const reply = await get(target);
    seen.push(`${reply.status} ${target}`);
    if (reply.status !== 301) {
      assert.ok(ok('sub')(reply), seen.join(', '));
      assert.deepEqual(seen, ['301 /sub?x=1', '200 /sub/?x=1']);
      return;
    }
    target = new URL(reply.headers.location, 'http://t/').pathname + new URL(reply.headers.location, 'http://t/').search;
  }
  assert.fail(`still redirected after ${seen.length}: ${seen.join(', ')}`);
});

// Headers every file carries, and the validators that answer with 304.
test('headers every file carries; entity tags and dates answered with 304', async () => {
  const first = await get('/index.html', { 'accept-encoding': 'br' });
  for (const [header, expected] of [['x-content-type-options', 'nosniff'], ['content-type', 'text/html; charset=utf-8'],
    ['vary', 'Accept-Encoding'], ['cache-control', 'public, max-age=0, must-revalidate']]) {
    assert.equal(first.headers[header], expected, `/index.html: ${header}`);
  }
  assert.ok(/script-src 'self' 'wasm-unsafe-eval'/.test(first.headers['content-security-policy'] ?? ''),
    `/index.html: content-security-policy ${first.headers['content-security-policy']}`);
  const etag = first.headers.etag;
  assert.ok(etag && etag !== (await get('/index.html', { 'accept-encoding': 'gzip' })).headers.etag,
    'each encoding has its own entity tag');
  const revalidated = await get('/index.html', { 'accept-encoding': 'br', 'if-none-match': etag });
  assert.ok(revalidated.status === 304 && revalidated.body.length === 0, `If-None-Match ${etag}: ${revalidated.status}`);
  const since = await get('/index.html', { 'if-modified-since': first.headers['last-modified'] });
  assert.ok(since.status === 304, `If-Modified-Since: ${since.status}`);
  const changed = await get('/index.html', { 'if-none-match': '"other"' });
  assert.ok(changed.status === 200, `If-None-Match of another version: ${changed.status}`);
});

// Downloads abandoned after their first bytes, a batch at a time: each file must be
// closed, or the server runs out of descriptors long before the last.
test(`${ABORTED} abandoned downloads under ulimit -n ${FILE_LIMIT} leave no file open`, async () => {
  const openBefore = openFiles(child.pid);
  function abandon() {
    return new Promise((resolve) => {
      const socket = connect(port, '127.0.0.1');
      socket.once('data', () => socket.destroy());
      socket.on('close', resolve);
      socket.on('error', resolve);
      socket.write(`GET /big.bin HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\n\r\n`);
    });
  }
  for (let done = 0; done < ABORTED; done += 20) await Promise.all(Array.from({ length: 20 }, abandon));
  let openAfter = openFiles(child.pid);
  for (let i = 0; i < 50 && openAfter > openBefore; i++) {
    await new Promise((r) => setTimeout(r, 20));
    openAfter = openFiles(child.pid);
  }
  assert.ok(openAfter <= openBefore, `${openAfter} descriptors open, ${openBefore} before`);
  const whole = await get('/big.bin');
  assert.ok(whole.status === 200 && whole.body.equals(big), `after the abandoned downloads: ${whole.status}, ${whole.body.length} bytes`);
  assert.ok(exited === null, `the server exited (${exited})`);
});

// Slow clients, more than the server takes at once, each sending its headers a byte a
// second: those past the bound are closed at once, the rest when the header time runs
// out, and the server is then free for an ordinary request. Loopback only, bounded in
// count and time; a server of its own, without the low file limit.
const SLOW = MAX_CONNECTIONS + 172;
test(`${SLOW} slow clients: at most ${MAX_CONNECTIONS} held, none past the header time`, async () => {
  const slowServer = await startServer();
  try {
    const idle = openFiles(slowServer.child.pid);
    const started = Date.now();
    const answers = [];
    const slow = Array.from({ length: SLOW }, () => new Promise((resolve) => {
      const socket = connect(slowServer.port, '127.0.0.1');
      let timer;
      let answer = '';
      socket.on('data', (c) => { answer += c.toString('latin1'); });
      socket.on('end', () => answers.push(answer.split('\r\n')[0]));
      socket.on('connect', () => {
        socket.write(`GET / HTTP/1.1\r\nHost: 127.0.0.1:${slowServer.port}\r\n`);
        timer = setInterval(() => socket.write('x'), 1000);
      });
      socket.on('close', () => { clearInterval(timer); resolve(Date.now() - started); });
      socket.on('error', () => {});
      setTimeout(() => socket.destroy(), HEADERS_TIMEOUT_MS + 8000);
    }));
    // The server's own count of descriptors says what it holds, and until when.
    let held = 0;
    let longest = 0;
    const sampler = setInterval(() => {
      const now = openFiles(slowServer.child.pid) - idle;
      held = Math.max(held, now);
      if (now > 0) longest = Date.now() - started;
    }, 50);
    const closedAfter = await Promise.all(slow);
    clearInterval(sampler);
    console.log(`# ${SLOW} slow clients: ${held} held at once, the last let go after ${longest} ms`);
    assert.ok(held <= MAX_CONNECTIONS + 2, `${held} connections held at once, bound ${MAX_CONNECTIONS}`);
    assert.ok(longest <= HEADERS_TIMEOUT_MS + 2000, `the server held one ${longest} ms after they came`);
    // Those held were answered that they were too slow; those past the bound, not at all.
    const answered = answers.filter((line) => line !== '');
    assert.ok(answered.length >= MAX_CONNECTIONS / 2 && answered.every((line) => line === 'HTTP/1.1 408 Request Timeout'),
      `the slow clients' answers: ${answered.length}, ${[...new Set(answered)].join(', ')}`);
    const closedAtOnce = closedAfter.filter((ms) => ms < 2000).length;
    assert.ok(closedAtOnce >= SLOW - MAX_CONNECTIONS, `${closedAtOnce} closed at once, expected ${SLOW - MAX_CONNECTIONS}`);
    const afterSlow = await get('/digits.txt', {}, 'GET', slowServer.port);
    assert.equal(afterSlow.status, 200, 'an ordinary request after the slow clients');
  } finally {
    slowServer.child.kill();
  }
});
