// SPDX-License-Identifier: MIT
// axe-core on an open page: every violation printed, and none allowed.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';

const axeSource = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

export async function axe(page, where) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ path: axeSource });
  const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
  const lines = result.violations.map((v) => `  ${v.id} (${v.impact}): ${v.help}; ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  console.log(`# axe ${where}: ${result.violations.length} violations, ${result.passes.length} rules passed`);
  assert.equal(result.violations.length, 0, `axe ${where}: violations\n${lines.join('\n')}`);
}
