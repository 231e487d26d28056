// Turns the compiled page into what is published: scripts and style minified, the icons
// and the web application manifest, a service worker that caches exactly this build, and
// polity.html, the whole game in one file that plays from disk.
// Usage: node make_site.mjs --from COMPILED_DIR --icons ICON_DIR --out OUT_DIR
import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { transform } from 'esbuild';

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

// The published files, name -> bytes.
const files = new Map();
for (const name of readdirSync(opts.from)) files.set(name, read(opts.from, name));
for (const name of PAGE_SCRIPTS) files.set(name, read(here, name));
for (const name of ICONS) files.set(name, read(opts.icons, name));
for (const [name, bytes] of files) {
  if (/\.(js|css)$/.test(name)) files.set(name, Buffer.from(await minify(name, bytes.toString('utf8'))));
}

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
  let html = files.get('index.html').toString('utf8');
  const base64 = (name) => files.get(name).toString('base64');
  const scriptText = (name) => files.get(name).toString('utf8').replace(/<\/(script)/gi, '<\\/$1');
  const hashes = { script: [], style: [] };
  const inline = (tag, text, attributes = '') => {
    hashes[tag].push(`'sha256-${sha256(text, 'base64')}'`);
    return `<${tag}${attributes}>${text}</${tag}>`;
  };
  const licence = files.get(FONT_LICENCE)?.toString('utf8')
    .replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  const style = files.get('style.css').toString('utf8')
    .replace(/url\((["']?)screen-font\.woff2\1\)/g, `url(data:font/woff2;base64,${base64(FONT)})`) +
    '.font-licence{color:#888;font:12px/1.4 monospace;margin:1em;white-space:pre-wrap}';
  // Links only the served folder has: preloads, the manifest, the icon files, the worker.
  html = html.replace(/<link rel="(preload|manifest|apple-touch-icon)"[^>]*>\n?/g, '')
    .replace(/<link rel="icon"[^>]*>/, `<link rel="icon" href="data:image/svg+xml;base64,${base64('icon.svg')}">`)
    .replace(/<link rel="stylesheet" href="([\w.-]+\.css)">/g, (_, name) => {
      if (!files.has(name)) throw new Error(`make_site: index.html names ${name}, which is not built`);
      return inline('style', name === 'style.css' ? style : files.get(name).toString('utf8'));
    })
    .replace(/<script src="offline\.js"><\/script>\n?/, '')
    .replace(/<script src="([\w.-]+\.js)"><\/script>/g, (_, name) => {
      if (!files.has(name)) throw new Error(`make_site: index.html names ${name}, which is not built`);
      const wasm = name === 'loader.js'
        ? `<script type="application/wasm;base64" id="polity-wasm">${base64('polity.wasm')}</script>\n` : '';
      return wasm + inline('script', scriptText(name));
    });
  if (licence) {
    html = html.replace('</body>', `<details class="font-licence"><summary>字型授權 Font licence</summary>${licence}</details>\n</body>`);
  }
  const policy = [
    "default-src 'none'", `script-src ${hashes.script.join(' ')} 'wasm-unsafe-eval'`, `style-src ${hashes.style.join(' ')}`,
    'font-src data:', 'img-src data:', "base-uri 'none'", "form-action 'none'",
  ].join('; ');
  html = html.replace('<meta charset="utf-8">', `<meta charset="utf-8">\n<meta http-equiv="Content-Security-Policy" content="${policy}">`);
  for (const left of [/<script src=/, /<link rel="stylesheet"/, /href="[\w-]+\.(js|css|wasm|woff2)"/]) {
    if (left.test(html)) throw new Error(`make_site: polity.html still refers to a file (${left})`);
  }
  return Buffer.from(html);
}
files.set('polity.html', oneFile());

rmSync(opts.out, { recursive: true, force: true });
mkdirSync(opts.out, { recursive: true });
for (const [name, bytes] of files) writeFileSync(join(opts.out, name), bytes);
if (!existsSync(join(opts.out, 'index.html'))) throw new Error('make_site: no index.html');
console.log(`web: build ${version}, ${cached.length} files cached by the service worker`);
