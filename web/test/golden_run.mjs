// The command line of a test that plays a golden file in the browser:
// --site DIR --golden FILE --out DIR. Without chromium the test is skipped (status 77).
import { mkdirSync, readFileSync } from 'node:fs';
import { parseArgs } from 'node:util';

import { findChromium } from './browser.mjs';
import { parseGolden } from './golden.mjs';

const SKIP = 77;

export function goldenRun(testName) {
  const { values: opts } = parseArgs({
    options: { site: { type: 'string' }, golden: { type: 'string' }, out: { type: 'string' } },
  });
  const chromiumPath = findChromium();
  if (!chromiumPath) {
    console.log(`${testName} skipped: no chromium on the path (Debian package chromium)`);
    process.exit(SKIP);
  }
  mkdirSync(opts.out, { recursive: true });
  return { opts, chromiumPath, golden: parseGolden(readFileSync(opts.golden, 'utf8')) };
}
