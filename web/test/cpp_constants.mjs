// SPDX-License-Identifier: MIT
// Named constants read from a C++ header of the game, so that a test on the page's side
// takes them from their one source: `inline constexpr TYPE NAME = VALUE;` and
// `inline constexpr TYPE NAME{A, B, C};`. A name the header lacks is an error.
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');

// Every constant of `header` (a path under src/), name -> number or list of numbers.
export function cppConstants(header) {
  const text = readFileSync(join(root, 'src', header), 'utf8');
  const found = new Map();
  for (const m of text.matchAll(/^\s*inline constexpr [\w:]+ (\w+)\s*(?:= *(-?\d+)|\{([-\d, ]+)\});/gm)) {
    found.set(m[1], m[2] !== undefined ? Number(m[2]) : m[3].split(',').map(Number));
  }
  return new Proxy(found, {
    get(map, name) {
      if (!map.has(name)) throw new Error(`${header} has no constant ${String(name)}`);
      return map.get(name);
    },
  });
}
