// SPDX-License-Identifier: MIT
// Turns the compiled page into what is published: scripts and style minified, the icons
// and the web application manifest, a service worker that caches exactly this build, and
// polity.html, the whole game in one file that plays from disk.
// Usage: node make_site.mjs --from COMPILED_DIR --icons ICON_DIR --out OUT_DIR
import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, extname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { brotliCompressSync, constants as zlib, gzipSync } from 'node:zlib';
import { transform } from 'esbuild';

import { COMPRESSIBLE, CONTENT_SECURITY_POLICY } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const { values: opts } = parseArgs({
  options: { from: { type: 'string' }, icons: { type: 'string' }, out: { type: 'string' } },
});
for (const name of ['from', 'icons', 'out']) {
  if (!opts[name]) throw new Error(`make_site: --${name} is required`);
}

const THEME = '#000000';
const FONT = 'screen-font.woff2';
const FONT_LICENCE = 'screen-font-OFL.txt';
const ICONS = ['icon.svg', 'icon-192.png', 'icon-512.png'];
// Scripts of the page beside the compiled ones; offline.js registers the service worker.
const PAGE_SCRIPTS = ['loader.js', 'offline.js'];

const sha256 = (bytes, encoding = 'hex') => createHash('sha256').update(bytes).digest(encoding);
const read = (dir, name) => readFileSync(join(dir, name));

async function minify(name, text) {
  const loader = name.endsWith('.css') ? 'css' : 'js';
  const { code } = await transform(text, { loader, minify: true, legalComments: 'none', target: loader === 'js' ? 'es2020' : 'chrome90' });
  return code;
}

// The compiled and added files, name -> bytes.
const files = new Map();
for (const name of readdirSync(opts.from)) files.set(name, read(opts.from, name));
for (const name of PAGE_SCRIPTS) files.set(name, read(here, name));
for (const name of ICONS) files.set(name, read(opts.icons, name));
for (const [name, bytes] of files) {
  if (/\.(js|css)$/.test(name)) files.set(name, Buffer.from(await minify(name, bytes.toString('utf8'))));
}
// What both editions are made from; `files` becomes the served folder's list.
const built = new Map(files);

// The page's stylesheets and scripts written into its HTML, each named by its hash for the
// page's policy. `style` may rewrite a stylesheet; `before` adds markup before a script
// (given `inline` for any script of its own). Returns the page, the hashes and the names taken in.
function inlinePage(html, { style = (name, text) => text, before = () => '' } = {}) {
  const hashes = { script: [], style: [] };
  const taken = new Set();
  const inline = (tag, text, attributes = '') => {
    hashes[tag].push(`'sha256-${sha256(text, 'base64')}'`);
    return `<${tag}${attributes}>${text}</${tag}>`;
  };
  const text = (name) => {
    if (!built.has(name)) throw new Error(`make_site: index.html names ${name}, which is not built`);
    taken.add(name);
    return built.get(name).toString('utf8');
  };
  const scriptText = (name) => text(name).replace(/<\/(script)/gi, '<\\/$1');
  html = html
    .replace(/<link rel="stylesheet" href="([\w.-]+\.css)">/g, (_, name) => inline('style', style(name, text(name))))
    .replace(/<script src="([\w.-]+\.js)"><\/script>/g, (_, name) => before(name, inline, scriptText) + inline('script', scriptText(name)));
  for (const left of [/<script src=/, /<link rel="stylesheet"/]) {
    if (left.test(html)) throw new Error(`make_site: a page still refers to a script or style file (${left})`);
  }
  return { html, hashes, taken };
}
const withPolicy = (html, policy) =>
  html.replace('<meta charset="utf-8">', `<meta charset="utf-8">\n<meta http-equiv="Content-Security-Policy" content="${policy}">`);
const source = built.get('index.html').toString('utf8');

// The served page: its style and scripts inside, so that its first paint needs no request
// but the page's own; the game's script, WebAssembly and font follow (loader.js). Its
// policy is the folder's (serve.mjs) with the inline parts named; frame-ancestors, which
// a page cannot set for itself, stays the server's.
function servedPage() {
  const { html, hashes, taken } = inlinePage(source);
  const policy = CONTENT_SECURITY_POLICY.split('; ').filter((d) => !d.startsWith('frame-ancestors ')).map((d) => {
    if (d.startsWith('script-src ')) return `script-src 'self' ${hashes.script.join(' ')} 'wasm-unsafe-eval'`;
    if (d.startsWith('style-src ')) return `style-src ${hashes.style.join(' ')}`;
    return d;
  }).join('; ');
  return { html: Buffer.from(withPolicy(html, policy)), taken };
}
const served = servedPage();
files.set('index.html', served.html);
// Files now inside the page are not published on their own.
for (const name of served.taken) files.delete(name);

files.set('manifest.webmanifest', Buffer.from(`${JSON.stringify({
  name: '政制 polity',
  short_name: '政制',
  description: '香港公民常識問答遊戲（1990） A Hong Kong civics quiz game from 1990',
  lang: 'zh-Hant',
  start_url: './',
  scope: './',
  display: 'standalone',
  background_color: THEME,
  theme_color: THEME,
  icons: [
    { src: 'icon.svg', sizes: 'any', type: 'image/svg+xml' },
    { src: 'icon-192.png', sizes: '192x192', type: 'image/png' },
    { src: 'icon-512.png', sizes: '512x512', type: 'image/png' },
  ],
}, null, 2)}\n`));

// The service worker names every file with its content hash; the build's version is the
// hash of that list, so any changed file makes a new worker and a new cache.
// polity.html is the other edition, not a file of this page: it is not fetched for it.
const cached = [...files.keys()].filter((name) => name !== 'polity.html').sort();
const listing = cached.map((name) => [name, sha256(files.get(name))]);
const version = sha256(JSON.stringify(listing)).slice(0, 16);
const worker = read(here, 'sw.js').toString('utf8')
  .replace('self.POLITY_BUILD', JSON.stringify({ version, files: Object.fromEntries(listing) }));
files.set('sw.js', Buffer.from(await minify('sw.js', worker)));

// The one-file edition: every script, the style, the font and the WebAssembly inside the
// page, allowed by a policy that names each inline script and style by its hash.
function oneFile() {
  const base64 = (name) => built.get(name).toString('base64');
  const licence = built.get(FONT_LICENCE)?.toString('utf8')
    .replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  // Links only the served folder has (the manifest, the icon files, the worker) go; the
  // icon is drawn from the page itself.
  let html = source.replace(/(<!--[^>]*-->\n)?<template id="app-links">[^]*?<\/template>\n?/, '')
    .replace(/<link rel="icon"[^>]*>/, `<link rel="icon" href="data:image/svg+xml;base64,${base64('icon.svg')}">`)
    .replace(/<script src="offline\.js"><\/script>\n?/, '');
  const style = (name, text) => (name !== 'style.css' ? text : text
    .replace(/url\((["']?)screen-font\.woff2\1\)/g, `url(data:font/woff2;base64,${base64(FONT)})`) +
    '.font-licence{color:#888;font:12px/1.4 monospace;margin:1em;white-space:pre-wrap}');
  // The game's WebAssembly and script, ahead of the loader that looks for them.
  const before = (name, inline, scriptText) => (name !== 'loader.js' ? '' :
    `<script type="application/wasm;base64" id="polity-wasm">${base64('polity.wasm')}</script>\n${inline('script', scriptText('polity.js'))}\n`);
  const inlined = inlinePage(html, { style, before });
  html = inlined.html;
  if (licence) {
    html = html.replace('</body>', `<details class="font-licence"><summary>字型授權 Font licence</summary>${licence}</details>\n</body>`);
  }
  const { script, style: styles } = inlined.hashes;
  const policy = [
    "default-src 'none'", `script-src ${script.join(' ')} 'wasm-unsafe-eval'`, `style-src ${styles.join(' ')}`,
    'font-src data:', 'img-src data:', "base-uri 'none'", "form-action 'none'",
  ].join('; ');
  html = withPolicy(html, policy);
  if (/href="[\w-]+\.(js|css|wasm|woff2)"/.test(html)) throw new Error('make_site: polity.html still refers to a file');
  return Buffer.from(html);
}
files.set('polity.html', oneFile());

rmSync(opts.out, { recursive: true, force: true });
mkdirSync(opts.out, { recursive: true });
for (const [name, bytes] of files) writeFileSync(join(opts.out, name), bytes);
// Compressed copies for the server to send as they are (serve.mjs), written after the
// files they copy, which they must not be older than.
for (const [name, bytes] of files) {
  if (!COMPRESSIBLE.has(extname(name))) continue;
  writeFileSync(join(opts.out, `${name}.br`), brotliCompressSync(bytes, { params: {
    [zlib.BROTLI_PARAM_QUALITY]: zlib.BROTLI_MAX_QUALITY, [zlib.BROTLI_PARAM_SIZE_HINT]: bytes.length } }));
  writeFileSync(join(opts.out, `${name}.gz`), gzipSync(bytes, { level: 9 }));
}
if (!existsSync(join(opts.out, 'index.html'))) throw new Error('make_site: no index.html');
console.log(`web: build ${version}, ${cached.length} files cached by the service worker`);
