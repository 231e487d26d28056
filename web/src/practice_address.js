// SPDX-License-Identifier: MIT
// The address of a level played alone (#practice=KEY), shared with the build: a start at
// such an address hides the game's first screen, drawn into the page, from the first
// paint, by a class the head's script sets on <html> (style.css).
export const PRACTICE_PREFIX = '#practice=';
export const PRACTICE_START_CLASS = 'practice-start';

// The level the address names to practise, or null for the game.
export function practiceKey(hash) {
  if (!hash.startsWith(PRACTICE_PREFIX)) return null;
  const written = hash.slice(PRACTICE_PREFIX.length);
  try {
    return decodeURIComponent(written);
  } catch {
    return written;  // not a valid escape: a key no level has, said as it was written
  }
}

export const practiceAddress = (key) => PRACTICE_PREFIX + encodeURIComponent(key);
