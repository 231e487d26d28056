// SPDX-License-Identifier: MIT
// The static server for the built page, on 127.0.0.1 only.
// Usage: node web/serve.mjs FOLDER [PORT]; also imported by the browser tests.
//
// `send` answers for the files themselves: validators and 304, byte ranges with If-Range,
// HEAD, and every file it opens closed however the response ends. This wrapper keeps
// what is ours: the loopback address, GET and HEAD only, a strict request target that
// must name a file inside the folder, the security headers and the page's own policy,
// the build's precompressed copies, and bounds on slow and idle clients.
import { realpathSync } from 'node:fs';
import { open, realpath, stat } from 'node:fs/promises';
import { createServer, STATUS_CODES } from 'node:http';
import { extname, isAbsolute, join, relative, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import send from 'send';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.woff2': 'font/woff2',
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};
// Types worth compressing; the build writes NAME.br and NAME.gz beside each such file.
export const COMPRESSIBLE = new Set(['.html', '.css', '.js', '.mjs', '.json', '.webmanifest', '.wasm', '.txt', '.svg']);
const SUFFIX = { br: '.br', gzip: '.gz' };

// A browser opens six connections to a host; a few tabs, the service worker and a test's
// pages stay far below this. Past it a new connection is closed at once.
export const MAX_CONNECTIONS = 128;
// A request whose headers are not in by then is answered 408 and closed (checked every
// second); a connection that moves no byte for IDLE_MS, a reader that stopped reading
// included, is closed.
export const HEADERS_TIMEOUT_MS = 10_000;
const IDLE_MS = 30_000;
// A longer request target is answered 414; the whole head (request line and headers) is
// bounded by the parser's limit, past which a head whose request line never ended is
// answered 414 and any other 431. Every URL of the page is far shorter than either.
export const MAX_TARGET_LENGTH = 8000;
export const MAX_HEAD_BYTES = 16 * 1024;

// What the page needs and nothing more: its own scripts, WebAssembly compiled from them,
// its own styles, font, icons, manifest and service worker.
export const CONTENT_SECURITY_POLICY = [
  "default-src 'self'", "script-src 'self' 'wasm-unsafe-eval'", "style-src 'self'", "img-src 'self'",
  "font-src 'self'", "connect-src 'self'", "worker-src 'self'", "manifest-src 'self'",
  "object-src 'none'", "base-uri 'none'", "form-action 'none'", "frame-ancestors 'none'",
].join('; ');

const COMMON_HEADERS = {
  'x-content-type-options': 'nosniff',
  'content-security-policy': CONTENT_SECURITY_POLICY,
  'referrer-policy': 'no-referrer',
};

// A page with a policy of its own keeps from the folder's only what a page cannot set itself.
const OWN_POLICY_HEADERS = { ...COMMON_HEADERS, 'content-security-policy': "frame-ancestors 'none'" };

async function carriesPolicy(file) {
  const handle = await open(file, 'r');
  try {
    const { buffer, bytesRead } = await handle.read({ buffer: Buffer.alloc(2048), position: 0 });
    return /<meta http-equiv="Content-Security-Policy"/i.test(buffer.toString('utf8', 0, bytesRead));
  } finally {
    await handle.close();
  }
}

class Refusal extends Error {
  constructor(status, message) { super(message); this.status = status; }
}

// The origin-form target of `target`: itself, or for an absolute-form target naming this
// server (http, the loopback host, this port), its path and query; any other refused.
const ABSOLUTE_FORM = /^http:\/\/(127\.0\.0\.1|localhost)(?::(\d*))?([/?].*)?$/is;
export function originForm(target, port) {
  // A fragment is the client's own and never part of a request.
  if (target.includes('#')) throw new Refusal(400, 'a fragment in the request target');
  if (target.startsWith('/')) return target;
  const m = ABSOLUTE_FORM.exec(target);
  if (!m || Number(m[2] || 80) !== port) throw new Refusal(400, 'not a request target of this server');
  const rest = m[3] ?? '';
  return rest.startsWith('/') ? rest : `/${rest}`;
}

// The Host header (RFC 9112 3.2): one, of a valid value, and required of HTTP/1.1. A page
// on another name rebound to this address would send its own name, so only the loopback's
// names are served, with any port (a forwarded port keeps the client's). An absolute-form
// target names the server itself, which is then checked instead of the Host's name.
const LOOPBACK_HOST = /^(?:127\.0\.0\.1|localhost|\[::1\])(?::\d*)?$/i;
const HOST_VALUE = /^(?:\[[\w.:%~-]+\]|[\w.%!$&'()*+,;=~-]*)(?::\d*)?$/;
export function checkHost(rawHeaders, httpVersion, absoluteForm) {
  const hosts = [];
  for (let i = 0; i < rawHeaders.length; i += 2) {
    if (rawHeaders[i].toLowerCase() === 'host') hosts.push(rawHeaders[i + 1]);
  }
  if (hosts.length > 1) throw new Refusal(400, 'more than one Host header');
  if (hosts.length === 0) {
    if (httpVersion !== '1.0') throw new Refusal(400, 'no Host header');
    return;
  }
  const [host] = hosts;
  if (host === '' || !HOST_VALUE.test(host)) throw new Refusal(400, 'an invalid Host header');
  if (!absoluteForm && !LOOPBACK_HOST.test(host)) {
    throw new Refusal(400, 'this server answers for 127.0.0.1, localhost and [::1] only');
  }
}

// The path's segments, decoded one by one: a segment that does not decode, that decodes
// to a separator or NUL, or that is a dot segment refuses the request; so does an empty
// segment inside the path. A final slash names the folder's index.html. Only a target
// already in its plain form is served, so no later normalising can change what it names.
export function segmentsOf(target) {
  if (!target.startsWith('/')) throw new Refusal(400, 'not an origin-form request target');
  const path = target.replace(/\?.*$/s, '');
  const raw = path.slice(1).split('/');
  if (raw.at(-1) === '') raw[raw.length - 1] = 'index.html';
  return raw.map((segment) => {
    let decoded;
    try { decoded = decodeURIComponent(segment); } catch { throw new Refusal(400, 'malformed escape'); }
    if (decoded === '' || decoded === '.' || decoded === '..' || /[/\\\0]/.test(decoded)) {
      throw new Refusal(400, 'path segment refused');
    }
    return decoded;
  });
}

// If-Range (RFC 9110 13.1.5): the range is sent only when the validator is one strong
// entity tag equal to the file's, or an HTTP date equal to its Last-Modified. A weak tag,
// a list, or anything else is no validator of this file: the whole file is sent.
const STRONG_TAG = /^"[\x21\x23-\x7e\x80-\xff]*"$/;
const DAY = '(?:Mon|Tue|Wed|Thu|Fri|Sat|Sun)';
const MONTH = '(?:Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)';
const TIME = '\\d\\d:\\d\\d:\\d\\d';
const HTTP_DATE = new RegExp(`^(?:${DAY}, \\d\\d ${MONTH} \\d{4} ${TIME} GMT` +
  `|(?:Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday), \\d\\d-${MONTH}-\\d\\d ${TIME} GMT` +
  `|${DAY} ${MONTH} [ \\d]\\d ${TIME} \\d{4})$`);
export function rangeStillValid(ifRange, tag, lastModified) {
  if (STRONG_TAG.test(ifRange)) return ifRange === tag;
  if (HTTP_DATE.test(ifRange)) return Date.parse(ifRange) === Date.parse(lastModified);
  return false;
}

// The encoding to send: Brotli before gzip, each only when asked for with q > 0.
export function chooseEncodings(header = '') {
  const accepted = new Map();
  for (const part of header.split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    if (!name) continue;
    const q = params.map((p) => /^\s*q=([\d.]+)\s*$/.exec(p)).find(Boolean);
    accepted.set(name, q ? Number(q[1]) : 1);
  }
  return ['br', 'gzip'].filter((name) => (accepted.get(name) ?? accepted.get('*') ?? 0) > 0);
}

// A head over the parser's limit: 414 when the request line never ended or its target is
// over the target's limit, 431 otherwise. Read from the bytes of the read that overflowed, which hold the whole
// head when the client sent it at once, as clients do; a later piece of a head sent bit
// by bit, which begins with no method, is taken for a header's.
export function overflowStatus(bytes) {
  const text = bytes ? bytes.toString('latin1') : '';
  const method = /^[!#$%&'*+.^_`|~\w-]+ /.exec(text);
  if (!method) return 431;
  const lineEnd = text.search(/[\r\n]/);
  if (lineEnd < 0) return 414;
  // The target's own limit is judged first: a long target with long headers is 414.
  const target = text.slice(method[0].length, lineEnd).replace(/ [^ ]*$/, '');
  return target.length > MAX_TARGET_LENGTH ? 414 : 431;
}

// Entity tags of the file's size and time, strong: a file's bytes are its representation,
// and a resumed download must be able to name them in If-Range.
const entityTag = (stats) => `"${stats.size.toString(16)}-${Math.floor(stats.mtimeMs).toString(16)}"`;

export function serve(folder, listenPort = 0) {
  const root = realpathSync(resolve(folder));
  // The port listened on, which an absolute-form target must name.
  let port = listenPort;
  // The real file, when it lies inside the real folder (no sibling folder sharing a
  // prefix, no link leading out); null otherwise.
  const confined = async (path) => {
    let real;
    try { real = await realpath(path); } catch { return null; }
    const rel = relative(root, real);
    return rel !== '' && !rel.startsWith(`..${sep}`) && rel !== '..' && !isAbsolute(rel) ? real : null;
  };

  // The build's compressed copy of `file` to send, if the client takes its encoding and
  // the copy is no older than the file.
  async function precompressed(file, fileStats, acceptEncoding) {
    for (const encoding of chooseEncodings(acceptEncoding)) {
      const copy = await confined(file + SUFFIX[encoding]);
      if (!copy) continue;
      const copyStats = await stat(copy);
      if (copyStats.isFile() && copyStats.mtimeMs >= fileStats.mtimeMs) return { encoding, copy };
    }
    return null;
  }

  function refuse(response, status, extra = {}, reason = '') {
    const text = `${STATUS_CODES[status].toLowerCase()}${reason ? `: ${reason}` : ''}\n`;
    for (const name of response.getHeaderNames()) response.removeHeader(name);
    response.writeHead(status, { ...COMMON_HEADERS, 'content-type': 'text/plain; charset=utf-8',
      'content-length': Buffer.byteLength(text), 'cache-control': 'no-store', ...extra });
    response.end(text);
  }

  async function answer(request, response) {
    try {
      checkHost(request.rawHeaders, request.httpVersion, !request.url.startsWith('/'));
    } catch (error) {
      if (error instanceof Refusal) { refuse(response, error.status, {}, error.message); return; }
      throw error;
    }
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      refuse(response, 405, { allow: 'GET, HEAD' });
      return;
    }
    let target;
    let segments;
    try {
      target = originForm(request.url, port);
      if (target.length > MAX_TARGET_LENGTH) throw new Refusal(414, 'request target too long');
      segments = segmentsOf(target);
    } catch (error) {
      if (error instanceof Refusal) { refuse(response, error.status, {}, error.message); return; }
      throw error;
    }
    const file = await confined(join(root, ...segments));
    if (!file) { refuse(response, 404); return; }
    const stats = await stat(file);
    if (stats.isDirectory()) {
      // The folder's own name with its slash, the query kept, as other servers do. The
      // slash goes after the path, never after the query, or the redirect would name the
      // same folder again.
      const [, path, query] = /^([^?#]*)(\?[^#]*)?/s.exec(target);
      refuse(response, 301, { location: `${path}/${query ?? ''}` });
      return;
    }
    if (!stats.isFile()) { refuse(response, 404); return; }

    const ext = extname(file);
    // A page that carries its own policy (index.html and polity.html, their scripts inline
    // and named by their hashes) is sent without the folder's, which would refuse them.
    const ownPolicy = ext === '.html' && await carriesPolicy(file);
    const headers = {
      ...(ownPolicy ? OWN_POLICY_HEADERS : COMMON_HEADERS),
      'content-type': TYPES[ext] || 'application/octet-stream',
      // The names carry no content hash, so every use revalidates (a cheap 304).
      'cache-control': 'public, max-age=0, must-revalidate',
      ...(COMPRESSIBLE.has(ext) ? { vary: 'Accept-Encoding' } : {}),
    };
    for (const [name, value] of Object.entries(headers)) response.setHeader(name, value);
    // `send` takes a list, a weak tag or any later date as a match too, and would splice
    // a range of a file replaced since onto the client's older copy.
    const ifRange = request.headers['if-range'];
    if (ifRange !== undefined && !rangeStillValid(ifRange, entityTag(stats), stats.mtime.toUTCString())) {
      delete request.headers.range;
    }
    // A range is a range of the file itself, never of a compressed copy.
    const copy = COMPRESSIBLE.has(ext) && !request.headers.range
      ? await precompressed(file, stats, request.headers['accept-encoding']) : null;
    if (copy) response.setHeader('content-encoding', copy.encoding);

    const sent = relative(root, copy ? copy.copy : file).split(sep).map(encodeURIComponent).join('/');
    send(request, `/${sent}`, { root, index: false, dotfiles: 'ignore', cacheControl: false })
      .on('headers', (res, path, fileStats) => res.setHeader('etag', entityTag(fileStats)))
      .on('error', (error) => {
        if (response.headersSent) { response.destroy(); return; }
        if (error.code === 'EMFILE' || error.code === 'ENFILE') refuse(response, 503, { 'retry-after': '1' });
        else refuse(response, error.status ?? 500, error.headers ?? {});
      })
      .pipe(response);
  }

  // The Host is checked by checkHost, which says why it refuses one.
  const server = createServer({ headersTimeout: HEADERS_TIMEOUT_MS, requestTimeout: 2 * HEADERS_TIMEOUT_MS, requireHostHeader: false,
    connectionsCheckingInterval: 1000, maxHeaderSize: MAX_HEAD_BYTES }, (request, response) => {
    answer(request, response).catch((error) => {
      console.error(`serve: ${request.method} ${request.url}: ${error.message}`);
      if (!response.headersSent) refuse(response, error.code === 'EMFILE' || error.code === 'ENFILE' ? 503 : 500);
      else response.destroy();
    });
  });
  server.maxConnections = MAX_CONNECTIONS;
  server.timeout = IDLE_MS;
  // A request the parser cannot read, whose head is too large, or whose headers did not
  // come in time: 400, 414 or 431, or 408, then the connection is closed whole, whether or
  // not the client reads the answer.
  server.on('clientError', (error, socket) => {
    if (!socket.writable || socket.bytesWritten) { socket.destroy(); return; }
    const status = error.code === 'ERR_HTTP_REQUEST_TIMEOUT' ? 408
      : error.code === 'HPE_HEADER_OVERFLOW' ? overflowStatus(error.rawPacket) : 400;
    socket.end(`HTTP/1.1 ${status} ${STATUS_CODES[status]}\r\nConnection: close\r\nContent-Length: 0\r\n\r\n`,
      () => socket.destroy());
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(listenPort, '127.0.0.1', () => {
      server.off('error', fail);
      port = server.address().port;
      // A connection refused for want of descriptors is that connection's loss, not the server's.
      server.on('error', (error) => console.error(`serve: ${error.message}`));
      done(server);
    });
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [folder = 'build/web', port = '8080'] = process.argv.slice(2);
  const server = await serve(folder, Number(port));
  console.log(`polity: http://127.0.0.1:${server.address().port}/  (Ctrl+C stops the server)`);
}
