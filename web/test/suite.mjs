// SPDX-License-Identifier: MIT
// The frame of a browser test file on node:test: its command line (each option with a
// default for a tree built by `make web`, so that `npm test` needs none), the site
// served and one headless Chromium shared by the file's cases. Without chromium the
// file is skipped (status 77, which ctest reads as skipped).
import { existsSync, mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

import { serve } from '../serve.mjs';
import { findChromium, launch } from './browser.mjs';

const SKIP = 77;
const root = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');

// Where `make web` leaves what the tests read.
export const DEFAULTS = {
  site: join(root, 'build', 'web'),
  golden: join(root, 'tests', 'game', 'golden'),
  out: join(root, 'build', 'web-test'),
  compiled: join(root, 'build-web', 'site'),
  icons: join(root, 'build-web', 'icons'),
  'font-chars': join(root, 'build-web', 'src', 'host', 'web', 'screen-font-chars.txt'),
};

// `options` names the file's own options beyond --site, each to a default (a path under
// the tree, or null for none). Returns the options and `browser`, whose `browser` and
// `url` are set before the first case runs.
export function browserSuite(name, options = {}) {
  const spec = { site: { type: 'string', default: DEFAULTS.site } };
  for (const [option, fallback] of Object.entries(options)) {
    spec[option] = fallback === null ? { type: 'string' } : { type: 'string', default: fallback };
  }
  const { values: opts } = parseArgs({ options: spec });
  const chromiumPath = findChromium();
  if (!chromiumPath) {
    console.log(`${name} skipped: no chromium on the path (Debian package chromium)`);
    process.exit(SKIP);
  }
  if (!existsSync(join(opts.site, 'index.html'))) {
    console.log(`${name}: no site in ${opts.site}; build it with \`make web\` or name it with --site`);
    process.exit(1);
  }
  if (opts.out) mkdirSync(opts.out, { recursive: true });
  const shared = { opts, browser: null, url: null };
  let server;
  before(async () => {
    server = await serve(opts.site);
    shared.url = `http://127.0.0.1:${server.address().port}/`;
    shared.browser = await launch(chromiumPath);
  });
  after(async () => {
    await shared.browser?.close();
    server?.close();
  });
  return shared;
}
