// SPDX-License-Identifier: MIT
// Turns the compiled page into what is published: the page's script bundled from src/,
// scripts and style minified, the icons and the web application manifest, a service
// worker that caches exactly this build, and polity.html, the whole game in one file that
// plays from disk.
// Usage: node make_site.mjs --from COMPILED_DIR --icons ICON_DIR --out OUT_DIR
import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, extname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { brotliCompressSync, constants as zlib, gzipSync } from 'node:zlib';
import { build, transform } from 'esbuild';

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
// What the compiled folder holds for the site; the font is left out by a build without fontTools.
const COMPILED = ['index.html', 'style.css', 'polity.js', 'polity.wasm'];
const COMPILED_IF_BUILT = [FONT, FONT_LICENCE];
// The page's script, one bundle per edition: the served page's has the installable
// application's parts (offline.js), polity.html's has not.
const BUNDLES = { served: 'src/served.js', oneFile: 'src/one_file.js' };
// Where index.html takes the style and the page's script.
const STYLE_MARK = '<!-- polity:style -->';
const SCRIPT_MARK = '<!-- polity:script -->';

const sha256 = (bytes, encoding = 'hex') => createHash('sha256').update(bytes).digest(encoding);
const read = (dir, name) => readFileSync(join(dir, name));
const target = { js: 'es2020', css: 'chrome90' };

async function minify(name, text) {
  const loader = name.endsWith('.css') ? 'css' : 'js';
  const { code } = await transform(text, { loader, minify: true, legalComments: 'none', target: target[loader] });
  return code;
}

async function bundle(entry) {
  const { outputFiles } = await build({
    entryPoints: [join(here, entry)], bundle: true, format: 'iife', minify: true, legalComments: 'none',
    target: target.js, write: false, logLevel: 'error',
  });
  return outputFiles[0].text;
}

// The compiled and added files, name -> bytes.
const files = new Map();
for (const name of COMPILED) files.set(name, read(opts.from, name));
for (const name of COMPILED_IF_BUILT) if (existsSync(join(opts.from, name))) files.set(name, read(opts.from, name));
for (const name of ICONS) files.set(name, read(opts.icons, name));
for (const [name, bytes] of files) {
  if (/\.(js|css)$/.test(name)) files.set(name, Buffer.from(await minify(name, bytes.toString('utf8'))));
}
// What both editions are made from; `files` becomes the served folder's list.
const built = new Map(files);
const scripts = Object.fromEntries(await Promise.all(Object.entries(BUNDLES).map(async ([edition, entry]) => [edition, await bundle(entry)])));

// `html` with `mark`, which it must hold once, replaced by `text`.
function fill(html, mark, text) {
  const parts = html.split(mark);
  if (parts.length !== 2) throw new Error(`make_site: index.html must hold ${mark} once (found ${parts.length - 1})`);
  return parts[0] + text + parts[1];
}

// The page with its stylesheet and scripts written in, each named by its hash for the
// page's policy. Returns the page and the hashes.
function inlinePage(html, { style, scripts: pageScripts }) {
  const hashes = { script: [], style: [] };
  const inline = (tag, text) => {
    hashes[tag].push(`'sha256-${sha256(text, 'base64')}'`);
    return `<${tag}>${text}</${tag}>`;
  };
  const script = (text) => inline('script', text.replace(/<\/(script)/gi, '<\\/$1'));
  html = fill(html, STYLE_MARK, inline('style', style));
  html = fill(html, SCRIPT_MARK, pageScripts.map((s) => (typeof s === 'string' ? script(s) : s.markup)).join('\n'));
  return { html, hashes };
}
const withPolicy = (html, policy) =>
  html.replace('<meta charset="utf-8">', `<meta charset="utf-8">\n<meta http-equiv="Content-Security-Policy" content="${policy}">`);
const source = built.get('index.html').toString('utf8');

// The served page: its style and script inside, so that its first paint needs no request
// but the page's own; the game's script, WebAssembly and font follow (loader.js). Its
// policy is the folder's (serve.mjs) with the inline parts named; frame-ancestors, which
// a page cannot set for itself, stays the server's.
function servedPage() {
  const { html, hashes } = inlinePage(source, { style: built.get('style.css').toString('utf8'), scripts: [scripts.served] });
  const policy = CONTENT_SECURITY_POLICY.split('; ').filter((d) => !d.startsWith('frame-ancestors ')).map((d) => {
    if (d.startsWith('script-src ')) return `script-src 'self' ${hashes.script.join(' ')} 'wasm-unsafe-eval'`;
    if (d.startsWith('style-src ')) return `style-src ${hashes.style.join(' ')}`;
    return d;
  }).join('; ');
  return Buffer.from(withPolicy(html, policy));
}
files.set('index.html', servedPage());
// The style is inside the page, not published on its own.
files.delete('style.css');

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
    .replace(/<link rel="icon"[^>]*>/, `<link rel="icon" href="data:image/svg+xml;base64,${base64('icon.svg')}">`);
  const style = built.get('style.css').toString('utf8')
    .replace(/url\((["']?)screen-font\.woff2\1\)/g, `url(data:font/woff2;base64,${base64(FONT)})`);
  // The game's WebAssembly and script, ahead of the page's script that looks for them.
  const inlined = inlinePage(html, { style, scripts: [
    { markup: `<script type="application/wasm;base64" id="polity-wasm">${base64('polity.wasm')}</script>` },
    built.get('polity.js').toString('utf8'),
    scripts.oneFile,
  ] });
  html = inlined.html;
  if (licence) {
    // On the version line, whose room the page already gives it: open, the text lies over
    // the page (style.css), so the grid keeps its size either way.
    html = html.replace('</footer>', ` <details class="font-licence"><summary>字型授權 Font licence</summary>` +
      `<div class="licence-text" tabindex="0" lang="en">${licence}</div></details></footer>`);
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
