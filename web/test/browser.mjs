// SPDX-License-Identifier: MIT
// Debian's chromium, headless, with the switches that keep it off the network.
import { accessSync, constants, mkdirSync, writeFileSync } from 'node:fs';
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

// A browser of its own whose profile (in `profileDir`) holds `preferences`, as a user's
// settings page writes them (such as {webkit: {webprefs: {minimum_font_size: 24}}}); a
// context of it with `options`.
export function launchWithPreferences(executablePath, profileDir, preferences, options) {
  mkdirSync(join(profileDir, 'Default'), { recursive: true });
  writeFileSync(join(profileDir, 'Default', 'Preferences'), JSON.stringify(preferences));
  return chromium.launchPersistentContext(profileDir, { executablePath, headless: true, args: QUIET, ...options });
}
