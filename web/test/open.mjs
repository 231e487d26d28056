// SPDX-License-Identifier: MIT
// A page of the site in a context of its own, with what the page tests share: the phone
// and desktop they emulate, the console errors checked when the page is done, and the
// game brought to its first chart.
import { consoleErrors, waitForRead } from './play.mjs';

export const PHONE = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
export const DESKTOP = { viewport: { width: 1280, height: 800 } };

// open(browser, url, contextOptions, { beforeLoad }) -> { context, page, done(where) }.
export function opener(check) {
  return async function open(browser, url, options, { beforeLoad } = {}) {
    // bypassCSP: axe is injected into the page as a script of its own.
    const context = await browser.newContext({ ...options, bypassCSP: true });
    const page = await context.newPage();
    page.setDefaultTimeout(5000);
    const errors = consoleErrors(page);
    if (beforeLoad) await beforeLoad(page);
    await page.goto(url);
    // One case's end, passed or not: its console errors, its context closed.
    const done = async (where) => {
      check(errors.length === 0, `${where}: console errors:\n  ${errors.join('\n  ')}`);
      await context.close();
    };
    return { context, page, done };
  };
}

export const keysTaken = (page) => page.evaluate(() => window.polityPage.keysTaken);
export const tapKey = (page, key) => page.locator(`#keypad [data-key="${key}"]`).tap();
export const focused = (page) => page.evaluate(() => document.activeElement?.id || document.activeElement?.dataset.key ||
  document.activeElement?.tagName);

// The preface passed by Enter: the first chart waits for its first answer.
export async function toFirstChart(page) {
  await waitForRead(page, 0);
  await page.evaluate(() => document.getElementById('screen').focus());
  await page.keyboard.press('Enter');
  await waitForRead(page, 1);
}

// Runs one case of a table; an exception is that case's failure, and the table goes on.
export async function tryCase(failures, where, body) {
  try { await body(); } catch (error) { failures.push(`${where}: ${error.message.split('\n')[0]}`); }
}
