// SPDX-License-Identifier: MIT
// The command line of a browser test that plays golden files: --site DIR and the test's
// own options. Without chromium the test is skipped (status 77).
import { mkdirSync, readFileSync } from 'node:fs';
import { parseArgs } from 'node:util';

import { findChromium } from './browser.mjs';
import { parseGolden } from './golden.mjs';

const SKIP = 77;

export function browserRun(testName, options) {
  const { values: opts } = parseArgs({ options: { site: { type: 'string' }, ...options } });
  const chromiumPath = findChromium();
  if (!chromiumPath) {
    console.log(`${testName} skipped: no chromium on the path (Debian package chromium)`);
    process.exit(SKIP);
  }
  return { opts, chromiumPath };
}

// A test of one golden file: --site DIR --golden FILE --out DIR; the output folder made.
export function goldenRun(testName) {
  const { opts, chromiumPath } = browserRun(testName, { golden: { type: 'string' }, out: { type: 'string' } });
  mkdirSync(opts.out, { recursive: true });
  return { opts, chromiumPath, golden: parseGolden(readFileSync(opts.golden, 'utf8')) };
}
