// SPDX-License-Identifier: MIT
// A small static server for the built page, on 127.0.0.1 only.
// Usage: node web/serve.mjs FOLDER [PORT]; also imported by the browser tests.
//
// It answers as a careful static host would: only files inside the folder, GET and HEAD
// only, validators and 304, one byte range, gzip or Brotli where the client asks, and
// every file it opens closed however the response ends.
import { createReadStream, realpathSync } from 'node:fs';
import { open, readdir, readFile, realpath, stat } from 'node:fs/promises';
import { createServer, STATUS_CODES } from 'node:http';
import { extname, isAbsolute, join, relative, resolve, sep } from 'node:path';
import { pipeline } from 'node:stream';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { brotliCompress, constants as zlib, gzip } from 'node:zlib';

const brotliAsync = promisify(brotliCompress);
const gzipAsync = promisify(gzip);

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
// Already compressed formats are sent as they are.
const COMPRESSIBLE = new Set(['.html', '.css', '.js', '.mjs', '.json', '.webmanifest', '.wasm', '.txt', '.svg']);
const COMPRESS_LIMIT = 16 << 20;  // larger files go out uncompressed, streamed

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

async function carriesPolicy(handle) {
  const { buffer, bytesRead } = await handle.read({ buffer: Buffer.alloc(2048), position: 0 });
  return /<meta http-equiv="Content-Security-Policy"/i.test(buffer.toString('utf8', 0, bytesRead));
}

class Refusal extends Error {
  constructor(status, message) { super(message); this.status = status; }
}

// The path's segments, decoded one by one: a segment that does not decode, that decodes
// to a separator or NUL, or that is a dot segment refuses the request; so does an empty
// segment inside the path. A final slash names the folder's index.html.
export function segmentsOf(target) {
  if (!target.startsWith('/')) throw new Refusal(400, 'not an origin-form request target');
  const path = target.replace(/[?#].*$/s, '');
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

const inside = (root, file) => {
  const rel = relative(root, file);
  return rel !== '' && !rel.startsWith(`..${sep}`) && rel !== '..' && !isAbsolute(rel);
};

// bytes=FIRST-LAST, bytes=FIRST- or bytes=-SUFFIX; anything else (several ranges, other
// units, bad syntax) is ignored and the whole file sent. null: none; 'unsatisfiable'.
export function parseRange(header, size) {
  const m = /^bytes=(\d*)-(\d*)$/.exec(header.trim());
  if (!m || (m[1] === '' && m[2] === '')) return null;
  let start, end;
  if (m[1] === '') {
    const suffix = Number(m[2]);
    if (suffix === 0) return 'unsatisfiable';
    start = Math.max(0, size - suffix);
    end = size - 1;
  } else {
    start = Number(m[1]);
    end = m[2] === '' ? size - 1 : Math.min(Number(m[2]), size - 1);
    if (m[2] !== '' && Number(m[2]) < start) return null;
  }
  if (start >= size) return 'unsatisfiable';
  return { start, end };
}

// The encoding to send: Brotli before gzip, each only when asked for with q > 0.
export function chooseEncoding(header = '') {
  const accepted = new Map();
  for (const part of header.split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    if (!name) continue;
    const q = params.map((p) => /^\s*q=([\d.]+)\s*$/.exec(p)).find(Boolean);
    accepted.set(name, q ? Number(q[1]) : 1);
  }
  const wants = (name) => (accepted.get(name) ?? accepted.get('*') ?? 0) > 0;
  return wants('br') ? 'br' : wants('gzip') ? 'gzip' : null;
}

const matchesTag = (header, etag) =>
  header.split(',').some((t) => { const tag = t.trim().replace(/^W\//, ''); return tag === '*' || tag === etag; });

export function serve(folder, port = 0) {
  const root = realpathSync(resolve(folder));
  // "encoding file" -> { key, body }: a static host's precompressed copies, made once per
  // version of a file (key: its size and time), off the event loop. `read` gives the
  // file's bytes; it is called only when no copy of this version is kept.
  const compressed = new Map();

  function compress(file, encoding, key, read) {
    const cacheKey = `${encoding} ${file}`;
    const hit = compressed.get(cacheKey);
    if (hit && hit.key === key) return hit.body;
    const body = read().then((bytes) => (encoding === 'br'
      ? brotliAsync(bytes, { params: { [zlib.BROTLI_PARAM_QUALITY]: 11, [zlib.BROTLI_PARAM_SIZE_HINT]: bytes.length } })
      : gzipAsync(bytes, { level: 9 })));
    compressed.set(cacheKey, { key, body });
    body.catch(() => compressed.delete(cacheKey));
    return body;
  }

  const versionKey = (stats) => `${stats.size.toString(16)}-${Math.floor(stats.mtimeMs).toString(16)}`;

  // Every compressible file of the folder compressed ahead, as a host that publishes
  // precompressed copies would; the first request for each need not wait.
  async function precompress(dir) {
    for (const entry of await readdir(dir, { withFileTypes: true })) {
      const file = join(dir, entry.name);
      if (entry.isDirectory()) await precompress(file);
      if (!entry.isFile() || !COMPRESSIBLE.has(extname(file))) continue;
      const stats = await stat(file);
      if (stats.size > COMPRESS_LIMIT) continue;
      const bytes = readFile(file);
      await Promise.all(['br', 'gzip'].map((encoding) => compress(file, encoding, versionKey(stats), () => bytes)));
    }
  }

  function refuse(response, status, extra = {}) {
    const text = `${STATUS_CODES[status].toLowerCase()}\n`;
    response.writeHead(status, { ...COMMON_HEADERS, 'content-type': 'text/plain; charset=utf-8',
      'content-length': Buffer.byteLength(text), 'cache-control': 'no-store', ...extra });
    response.end(text);
  }

  async function answer(request, response) {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      refuse(response, 405, { allow: 'GET, HEAD' });
      return;
    }
    let segments;
    try { segments = segmentsOf(request.url); } catch (error) {
      if (error instanceof Refusal) { refuse(response, error.status); return; }
      throw error;
    }
    // The real file must lie inside the real folder, segment by segment (no sibling
    // folder sharing a prefix, no link leading out).
    let file;
    try { file = await realpath(join(root, ...segments)); } catch { refuse(response, 404); return; }
    if (!inside(root, file)) { refuse(response, 404); return; }

    let handle;
    try { handle = await open(file, 'r'); } catch (error) {
      if (error.code === 'EMFILE' || error.code === 'ENFILE') refuse(response, 503, { 'retry-after': '1' });
      else refuse(response, 404);
      return;
    }
    let streaming = false;
    try {
      const stats = await handle.stat();
      if (stats.isDirectory()) {
        const location = `${request.url.replace(/[?#].*$/s, '')}/`;
        refuse(response, 301, { location });
        return;
      }
      if (!stats.isFile()) { refuse(response, 404); return; }
      const ext = extname(file);
      const key = versionKey(stats);
      const range = request.headers.range ? parseRange(request.headers.range, stats.size) : null;
      const encoding = !range && COMPRESSIBLE.has(ext) && stats.size <= COMPRESS_LIMIT
        ? chooseEncoding(request.headers['accept-encoding']) : null;
      const etag = `"${key}${encoding ? `-${encoding}` : ''}"`;
      // A page that carries its own policy (index.html and polity.html, their scripts inline
      // and named by their hashes) is sent without the folder's, which would refuse them.
      const ownPolicy = ext === '.html' && await carriesPolicy(handle);
      const headers = {
        ...(ownPolicy ? OWN_POLICY_HEADERS : COMMON_HEADERS),
        'content-type': TYPES[ext] || 'application/octet-stream',
        // The names carry no content hash, so every use revalidates (a cheap 304).
        'cache-control': 'public, max-age=0, must-revalidate',
        etag,
        'last-modified': stats.mtime.toUTCString(),
        'accept-ranges': 'bytes',
        ...(COMPRESSIBLE.has(ext) ? { vary: 'Accept-Encoding' } : {}),
      };
      const noneMatch = request.headers['if-none-match'];
      const modifiedSince = Date.parse(request.headers['if-modified-since'] ?? '');
      if (noneMatch ? matchesTag(noneMatch, etag) : modifiedSince >= Math.floor(stats.mtimeMs / 1000) * 1000) {
        response.writeHead(304, headers);
        response.end();
        return;
      }
      if (range === 'unsatisfiable') {
        refuse(response, 416, { 'content-range': `bytes */${stats.size}` });
        return;
      }
      if (encoding) {
        const body = await compress(file, encoding, key, () => handle.readFile());
        response.writeHead(200, { ...headers, 'content-encoding': encoding, 'content-length': body.length });
        response.end(request.method === 'HEAD' ? undefined : body);
        return;
      }
      const { start, end } = range ?? { start: 0, end: stats.size - 1 };
      const length = Math.max(0, end - start + 1);
      response.writeHead(range ? 206 : 200, {
        ...headers, 'content-length': length,
        ...(range ? { 'content-range': `bytes ${start}-${end}/${stats.size}` } : {}),
      });
      if (request.method === 'HEAD' || length === 0) { response.end(); return; }
      // The stream owns the descriptor from here; pipeline destroys it, and so closes the
      // file, when the response finishes, fails or the client goes away.
      const stream = createReadStream(null, { fd: handle, start, end, autoClose: true });
      streaming = true;
      pipeline(stream, response, () => {});
    } finally {
      if (!streaming) await handle.close();
    }
  }

  const server = createServer((request, response) => {
    answer(request, response).catch((error) => {
      console.error(`serve: ${request.method} ${request.url}: ${error.message}`);
      if (!response.headersSent) refuse(response, 500);
      else response.destroy();
    });
  });
  // A request the HTTP parser cannot read: 400, then the connection closes.
  server.on('clientError', (error, socket) => {
    if (socket.writable && !socket.bytesWritten) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\n\r\n');
    else socket.destroy();
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => {
      server.off('error', fail);
      // A connection refused for want of descriptors is that connection's loss, not the server's.
      server.on('error', (error) => console.error(`serve: ${error.message}`));
      server.precompressed = precompress(root).catch((error) => console.error(`serve: ${error.message}`));
      done(server);
    });
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [folder = 'build/web', port = '8080'] = process.argv.slice(2);
  const server = await serve(folder, Number(port));
  console.log(`polity: http://127.0.0.1:${server.address().port}/  (Ctrl+C stops the server)`);
}
