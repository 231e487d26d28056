// SPDX-License-Identifier: MIT
// The study view's addresses, read as a teacher may type or be sent them: #index, and
// #chart=NAME with `&questions` for a level's question chart. Lenient where the meaning
// is clear: percent-encoded, any case, unknown `&…` parts ignored. Self-contained: the
// page's first script carries its source (study_page.mjs), so the view is shown by the
// same reading before any module has run.

// Whether an address is the view's at all, case-insensitive, before decoding: the pages'
// head scripts send such an address to the view ("=" may come encoded).
export const STUDY_ADDRESS = '^#(chart(=|%3d)|index($|&))';

// {key, questions} | {index} | {unknown} | null (not a study address). isKnown(key): the
// catalogue's names; a name it does not know is {unknown}. An empty name is the index.
export function parseStudyAddress(hash, isKnown) {
  let text = String(hash).replace(/^#/, '');
  try { text = decodeURIComponent(text); } catch { /* a stray "%": as it is */ }
  const [head, ...rest] = text.split('&');
  const lower = head.toLowerCase();
  if (lower === 'index') return { index: true };
  if (!lower.startsWith('chart=')) return null;
  const key = lower.slice('chart='.length).trim();
  if (key === '') return { index: true };
  if (!/^[a-z0-9-]+$/.test(key) || (isKnown && !isKnown(key))) return { unknown: head.slice('chart='.length) };
  return { key, questions: rest.some((part) => part.trim().toLowerCase() === 'questions') };
}

// The address's own form of a part: what a link to it reads.
export function canonicalStudyAddress(part) {
  if (!part) return null;
  if (part.key) return `#chart=${part.key}${part.questions ? '&questions' : ''}`;
  return '#index';
}
