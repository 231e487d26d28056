// SPDX-License-Identifier: MIT
// Debian's chromium, headless, with the switches that keep it off the network.
import { accessSync, constants } from 'node:fs';
import { delimiter, join } from 'node:path';
import { chromium } from 'playwright-core';

const QUIET = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run', '--disable-quic'];

export function findChromium() {
  if (process.env.POLITY_CHROMIUM) return process.env.POLITY_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      try {
        accessSync(join(dir, name), constants.X_OK);
        return join(dir, name);
      } catch { /* not here */ }
    }
  }
  return null;
}

export function launch(executablePath) {
  return chromium.launch({ executablePath, headless: true, args: QUIET });
}
