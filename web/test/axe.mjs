// SPDX-License-Identifier: MIT
// axe-core on an open page: every violation printed, and none allowed.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';

const axeSource = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

// skip: rules left out, each named in the log line.
export async function axe(page, where, { skip = [] } = {}) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ path: axeSource });
  const rules = Object.fromEntries(skip.map((id) => [id, { enabled: false }]));
  const result = await page.evaluate((r) => window.axe.run(document, { resultTypes: ['violations'], rules: r }), rules);
  const lines = result.violations.map((v) => `  ${v.id} (${v.impact}): ${v.help}; ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  console.log(`# axe ${where}: ${result.violations.length} violations, ${result.passes.length} rules passed` +
              (skip.length ? ` (left out: ${skip.join(', ')})` : ''));
  assert.equal(result.violations.length, 0, `axe ${where}: violations\n${lines.join('\n')}`);
}
