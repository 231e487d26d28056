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
import { advanceLookup, rowsMarkup } from './predraw.mjs';
import { STUDY_ADDRESS } from './src/study/address.js';
import { MARK_ADDRESSED, STUDY_END_LINK, afterView, chartsPage, studyMarkup } from './study_page.mjs';
import { PRACTICE_PREFIX, PRACTICE_START_CLASS } from './src/practice_address.js';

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
// The served page's font in two (split_font.py): the first screen's glyphs, written into
// the page, and the rest, fetched from the start.
const FIRST_FONT = 'screen-font-first.woff2';
const REST_FONT = 'screen-font-rest.woff2';
// The game's first screen (first_screen.cpp) and its glyphs' advances (split_font.py).
const FIRST_SCREEN = 'first-screen.json';
const FIRST_SCREEN_FONT = 'first-screen-font.json';
const ICONS = ['icon.svg', 'icon-192.png', 'icon-512.png'];
// What the compiled folder holds for the site; the font is left out by a build without fontTools.
const COMPILED = ['index.html', 'style.css', 'polity.js', 'polity.wasm'];
const COMPILED_IF_BUILT = [FONT, FONT_LICENCE, FIRST_FONT, REST_FONT];
// The study view's screens (study_data.cpp) and their glyphs' advances (study_advances.py).
const STUDY_DATA = 'study-data.json';
const STUDY_FONT = 'study-font.json';
const CHARTS = 'charts.html';
// polity.html's first paint, at such an address, waits for the view, which comes after
// the game's part, and its mark of the part addressed (study_page.mjs), as charts.html's does.
const WAIT_FOR_STUDY = `if(/${STUDY_ADDRESS}/i.test(location.hash))document.write('${STUDY_END_LINK}')`;
// The page's script, one bundle per edition: the served page's has the installable
// application's parts (offline.js), polity.html's has not.
const BUNDLES = { served: 'src/served.js', oneFile: 'src/one_file.js', study: 'src/study/charts_page.js' };
// Where index.html takes the style and the page's script.
const STYLE_MARK = '<!-- polity:style -->';
const SCRIPT_MARK = '<!-- polity:script -->';
// What the first paint waits for: a mark after the scripts that lay the page out, which
// come after every other part of it (an element of its own: a script's is there before
// its text has come and run).
const LAID_OUT = 'laid-out';
// Where the first screen's part of the page ends: the grid and its loading sign.
const GRID_END = '</main>';

// A start at a level played alone hides the game's first screen from the first paint: a
// few bytes of script in the head set the class style.css hides it by.
const PRACTICE_START_SCRIPT = `location.hash.startsWith(${JSON.stringify(PRACTICE_PREFIX)})&&` +
  `document.documentElement.classList.add(${JSON.stringify(PRACTICE_START_CLASS)})`;
// The served page's one script before its grid: a chart's link (an address of the study
// view, a screen's chart=KEY or its index's, as the view reads them) goes to the study view
// before anything else of the page loads, and a practice start is marked.
// The address passed in as `h`, once, which keeps it under the few characters the head
// allows and leaves the page no global of its own.
const HEAD_ADDRESS = `(h=>/${STUDY_ADDRESS}/i.test(h)?location.replace('${CHARTS}'+h):` +
  `h.startsWith(${JSON.stringify(PRACTICE_PREFIX)})&&document.documentElement.classList.add(${JSON.stringify(PRACTICE_START_CLASS)}))(location.hash)`;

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

// The served page's first layout (src/first_layout.js), a script of its own: all that runs
// before the first paint.
async function firstLayoutBundle() {
  const { outputFiles } = await build({
    stdin: { contents: "import { layOutFirst } from './first_layout.js';\nlayOutFirst();\n", resolveDir: join(here, 'src') },
    bundle: true, format: 'iife', minify: true, legalComments: 'none', target: target.js, write: false, logLevel: 'error',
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
const scripts = {};
for (const [edition, entry] of Object.entries(BUNDLES)) scripts[edition] = await bundle(entry);
scripts.firstLayout = await firstLayoutBundle();

// The first screen drawn into a page, as the page's grid draws it (src/grid.js) from the
// rows the game's host gives it, so that the game's first frame changes nothing. Only
// with the screen font's advances: without the font (a build without fontTools) the page
// measures local fonts, which the build cannot know, and draws the screen itself.
const firstScreen = existsSync(join(opts.from, FIRST_SCREEN_FONT))
  ? { ...JSON.parse(read(opts.from, FIRST_SCREEN)), font: JSON.parse(read(opts.from, FIRST_SCREEN_FONT)) }
  : null;
function predrawn(html) {
  if (!firstScreen) return { html, style: '' };
  const { rows, cursor: [row, column, visible], font } = firstScreen;
  const markup = rowsMarkup(rows, advanceLookup(font.advances, 'the first screen'), 'the first screen');
  const screenTag = /(<div id="screen"[^>]*>)(<\/div>)/;
  if (!screenTag.test(html)) throw new Error('make_site: index.html has no empty <div id="screen">');
  html = html.replace(screenTag, (_, open, close) => `${open}${markup}<div id="cursor"${visible ? '' : ' hidden'}></div>${close}`)
    .replace('<p id="loading" role="status">', '<p id="loading" role="status" hidden>');
  return { html, style: `#cursor{--row:${row - 1};--col:${column - 1}}` };
}

// Code points as a unicode-range: runs of consecutive ones as ranges.
function unicodeRange(points) {
  const ranges = [];
  for (const p of [...points].sort((a, b) => a - b)) {
    const last = ranges.at(-1);
    if (last && p === last[1] + 1) last[1] = p; else ranges.push([p, p]);
  }
  return ranges.map(([a, b]) => (a === b ? `U+${a.toString(16)}` : `U+${a.toString(16)}-${b.toString(16)}`)).join(',');
}
const FONT_FACE = /@font-face\{[^}]*screen-font\.woff2[^}]*\}/;

// `html` with `mark`, which it must hold once, replaced by `text`.
function fill(html, mark, text) {
  const parts = html.split(mark);
  if (parts.length !== 2) throw new Error(`make_site: index.html must hold ${mark} once (found ${parts.length - 1})`);
  return parts[0] + text + parts[1];
}

// The page with its stylesheet and scripts written in at the marks, each named by its
// hash for the page's policy. A script is its text, or { markup } written as it is (the
// WebAssembly's carrier, which is never run), all before the mark the first paint waits
// for (LAID_OUT); `modules`, run once the page is parsed, follow it. Returns the page and
// the hashes.
function inlinePage(html, { style, scripts: pageScripts, modules = [], afterStyle = [], beforeStyle = [] }) {
  const hashes = { script: [], style: [] };
  const inline = (tag, text, attributes = '') => {
    hashes[tag].push(`'sha256-${sha256(text, 'base64')}'`);
    return `<${tag}${attributes}>${text}</${tag}>`;
  };
  const script = (text, attributes) => inline('script', text.replace(/<\/(script)/gi, '<\\/$1'), attributes);
  html = fill(html, STYLE_MARK, [
    ...beforeStyle.map((part) => ('style' in part ? inline('style', part.style) : script(part.script))),
    inline('style', style), ...afterStyle.map((s) => script(s))].join('\n'));
  html = fill(html, SCRIPT_MARK, [
    ...pageScripts.map((s) => (typeof s === 'string' ? script(s) : s.markup)),
    `<template id="${LAID_OUT}"></template>`,
    ...modules.map((s) => script(s, ' type="module"')),
  ].join('\n'));
  if (!html.includes(`<link rel="expect" href="#${LAID_OUT}" blocking="render">`)) {
    throw new Error(`make_site: index.html's first paint does not wait for #${LAID_OUT}`);
  }
  return { html, hashes };
}
const withPolicy = (html, policy) =>
  html.replace('<meta charset="utf-8">', `<meta charset="utf-8">\n<meta http-equiv="Content-Security-Policy" content="${policy}">`);
const source = built.get('index.html').toString('utf8');

// A script that lays out, unseen and before the page's body has come, a copy of the text
// around the grid (the how-to line, the keypad, shown, the controls, the version line)
// and takes it out again: the browser keeps its look-ups of the system faces for each
// family, size and language, so the first frame's layout no longer waits on them.
function fontWarming(html) {
  const part = (pattern, what) => {
    const found = pattern.exec(html)?.[0];
    if (!found) throw new Error(`make_site: index.html has no ${what} to lay out ahead`);
    return found;
  };
  const markup = [
    part(/<header id="header">[\s\S]*?<\/header>/, 'header'),
    part(/<section id="keypad"[\s\S]*?<\/section>/, 'keypad').replace(/^(<section[^>]*?) hidden>/, '$1>'),
    part(/<div id="controls">[\s\S]*?<\/div>/, 'controls'),
    part(/<footer id="version">[\s\S]*?<\/footer>/, 'version line'),
  ].join('').replace(/\n\s*/g, '');
  return `{const w=document.createElement('div');w.id='font-warm';w.innerHTML=${JSON.stringify(markup)};` +
    'document.documentElement.append(w);w.offsetWidth;w.remove()}';
}

// The served page: its style, script, the game's first screen and that screen's glyphs
// inside, so that its first paint needs no request but the page's own; the game's script,
// WebAssembly in its head, the script and the rest of the font right after the grid. Its
// policy is the folder's (serve.mjs) with the inline parts named; frame-ancestors, which
// a page cannot set for itself, stays the server's.
function servedPage() {
  const drawn = predrawn(source);
  let style = built.get('style.css').toString('utf8') + drawn.style;
  const early = [];
  const beforeStyle = [];
  let preloads = ['<link rel="preload" href="polity.wasm" as="fetch" type="application/wasm" crossorigin>',
    '<link rel="preload" href="polity.js" as="script">'];
  if (firstScreen && built.has(FIRST_FONT)) {
    // The whole font's face first, the first screen's after it: for a character both hold,
    // the face defined last is tried first, so the first screen needs no download.
    if (!FONT_FACE.test(style)) throw new Error('make_site: style.css has no @font-face for the screen font');
    style = style.replace(FONT_FACE, (face) => face.replace(FONT, REST_FONT) +
      face.replace(`url(${FONT})`, `url(data:font/woff2;base64,${built.get(FIRST_FONT).toString('base64')})`)
        .replace(/\}$/, `;unicode-range:${unicodeRange(firstScreen.font.first)}}`));
    if (style.includes(`url(${FONT})`)) throw new Error('make_site: the screen font is still named whole in style.css');
    // The page's own rules ahead of the faces, whose inline glyphs are most of the head's
    // bytes: while those arrive, the text around the grid is laid out once unseen, so
    // that the first frame finds its system faces and sizes already matched.
    const ANY_FACE = /@font-face\{[^}]*\}/g;
    const faces = style.match(ANY_FACE).join('');
    beforeStyle.push({ style: style.replace(ANY_FACE, '') }, { script: fontWarming(source) });
    style = faces;
    preloads.push(`<link rel="preload" href="${REST_FONT}" as="font" type="font/woff2" crossorigin>`);
    // The inline face is otherwise asked for at the page's first style, once the whole
    // grid has come, and its decoding then holds the first paint; asked for as soon as its
    // rule is in, it is decoded while the rest of the page arrives. It alone has a range
    // of its own: the other face's, the whole range, would start its download too.
    early.push("for(const f of document.fonts)if(f.family.includes('Polity Screen')&&f.unicodeRange!=='U+0-10FFFF')f.load().catch(()=>{})");
  } else if (built.has(FONT)) {
    preloads.push(`<link rel="preload" href="${FONT}" as="font" type="font/woff2" crossorigin>`);
  }
  // The WebAssembly, the longest download and compile before the first key, is asked for
  // first; the game's script and the rest of the font once the first screen has come:
  // asked for with it, they would share the connection with the page and hold its first
  // paint back.
  const [wasm, ...rest] = preloads;
  const page = fill(fill(drawn.html, STYLE_MARK, `${wasm}\n${STYLE_MARK}`), GRID_END, `${GRID_END}\n${rest.join('\n')}`);
  // The first paint waits for the first layout alone; the page's modules come after it.
  const inlined = inlinePage(page, { style, beforeStyle, afterStyle: early, scripts: [scripts.firstLayout], modules: [scripts.served] });
  const { hashes } = inlined;
  // A link to a chart goes to the study view before anything else of the page loads.
  hashes.script.unshift(`'sha256-${sha256(HEAD_ADDRESS, 'base64')}'`);
  const html = inlined.html.replace('<meta charset="utf-8">', `<meta charset="utf-8">\n<script>${HEAD_ADDRESS}</script>`);
  const policy = CONTENT_SECURITY_POLICY.split('; ').filter((d) => !d.startsWith('frame-ancestors ')).map((d) => {
    if (d.startsWith('script-src ')) return `script-src 'self' ${hashes.script.join(' ')} 'wasm-unsafe-eval'`;
    if (d.startsWith('style-src ')) return `style-src ${hashes.style.join(' ')}`;
    // The first screen's glyphs come inside the page.
    if (d.startsWith('font-src ')) return `${d} data:`;
    return d;
  }).join('; ');
  return Buffer.from(withPolicy(html, policy));
}
files.set('index.html', servedPage());

// The study view: every screen of the catalogue drawn in, as the first screen is; without
// the font's advances (a build without fontTools), every glyph a unit of its own, which
// its cells size whatever the font.
const studyScreens = JSON.parse(read(opts.from, STUDY_DATA)).screens;
const studyAdvance = existsSync(join(opts.from, STUDY_FONT))
  ? advanceLookup(JSON.parse(read(opts.from, STUDY_FONT)).advances, 'a study screen')
  : () => -1;
// The view's print style after its screen style, which it overrides on paper.
const studyStyle = await minify('study.css', ['study.css', 'study_print.css'].map((name) => read(here, name).toString('utf8')).join('\n'));
const studyView = (links) => studyMarkup(studyScreens, studyAdvance, links);
function servedCharts() {
  const face = built.has(FONT) ? FONT_FACE.exec(built.get('style.css').toString('utf8'))?.[0] : null;
  if (built.has(FONT) && !face) throw new Error('make_site: style.css has no @font-face for the screen font');
  const style = (face ?? '') + studyStyle;
  const hashOf = (text) => `'sha256-${sha256(text, 'base64')}'`;
  const policyOf = (hashes) => CONTENT_SECURITY_POLICY.split('; ').filter((d) => !d.startsWith('frame-ancestors ')).map((d) => {
    if (d.startsWith('script-src ')) return `script-src 'self' ${hashes.script.join(' ')}`;
    if (d.startsWith('style-src ')) return `style-src ${hashes.style.join(' ')}`;
    return d;
  }).join('; ');
  return Buffer.from(chartsPage({
    markup: studyView({ play: 'index.html', practice: (key) => `index.html#practice=${key}` }),
    style, script: scripts.study, font: built.has(FONT) ? FONT : null, policyOf, hashOf,
  }));
}
files.set(CHARTS, servedCharts());
// The style is inside the page, not published on its own; the whole font is the study
// view's (and polity.html's), the game's page has it in two.
files.delete('style.css');
files.delete(FIRST_FONT);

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
  const drawn = predrawn(source);
  let html = drawn.html.replace(/(<!--[^>]*-->\n)?<template id="app-links">[^]*?<\/template>\n?/, '')
    .replace(/<link rel="icon"[^>]*>/, `<link rel="icon" href="data:image/svg+xml;base64,${base64('icon.svg')}">`);
  const style = built.get('style.css').toString('utf8')
    .replace(/url\((["']?)screen-font\.woff2\1\)/g, `url(data:font/woff2;base64,${base64(FONT)})`) + drawn.style + studyStyle;
  // The game's WebAssembly and script, ahead of the page's script that looks for them.
  const inlined = inlinePage(html, { style, afterStyle: [PRACTICE_START_SCRIPT], scripts: [
    { markup: `<script type="application/wasm;base64" id="polity-wasm">${base64('polity.wasm')}</script>` },
    built.get('polity.js').toString('utf8'),
    scripts.oneFile,
  ] });
  // The study view after the game's part, and what holds the first paint for it.
  html = inlined.html.replace('</body>', `${studyView({ play: '', practice: (key) => `#practice=${key}`, resume: '#' })}\n${afterView()}\n</body>`);
  html = html.replace('<meta charset="utf-8">', `<meta charset="utf-8">\n<script>${WAIT_FOR_STUDY}</script>`);
  inlined.hashes.script.unshift(`'sha256-${sha256(WAIT_FOR_STUDY, 'base64')}'`, `'sha256-${sha256(MARK_ADDRESSED, 'base64')}'`);
  if (licence) {
    // Among the controls, which every layout shows: open, the text lies over the page
    // (style.css), so the grid keeps its size either way.
    html = html.replace('<p id="end-note"', `<details class="font-licence"><summary>字型授權 <span lang="en">Font licence</span></summary>` +
      `<div class="licence-text" role="region" aria-label="字型授權 Font licence" tabindex="0" lang="en">${licence}</div></details>\n  <p id="end-note"`);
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
