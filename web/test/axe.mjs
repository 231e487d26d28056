// SPDX-License-Identifier: MIT
// axe-core on an open page: every violation printed and counted as a failure by `check`.
import { createRequire } from 'node:module';

const axeSource = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

// skip: rules left out, each named in the log line.
export function axeChecker(check) {
  return async function axe(page, where, { skip = [] } = {}) {
    if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ path: axeSource });
    const rules = Object.fromEntries(skip.map((id) => [id, { enabled: false }]));
    const result = await page.evaluate((r) => window.axe.run(document, { resultTypes: ['violations'], rules: r }), rules);
    const lines = result.violations.map((v) => `  ${v.id} (${v.impact}): ${v.help}; ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
    console.log(`axe ${where}: ${result.violations.length} violations, ${result.passes.length} rules passed` +
                (skip.length ? ` (left out: ${skip.join(', ')})` : '') +
                (lines.length ? `\n${lines.join('\n')}` : ''));
    check(result.violations.length === 0, `axe ${where}: ${result.violations.length} violations`);
  };
}
