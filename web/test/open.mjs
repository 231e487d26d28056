// SPDX-License-Identifier: MIT
// A page of the suite's site in a context of its own, with what the page tests share: the
// phone and desktop they emulate, the console errors checked when the page is done, and
// the game brought to its first chart.
import { assertNoErrors, consoleErrors, waitForRead } from './play.mjs';

export const PHONE = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
export const DESKTOP = { viewport: { width: 1280, height: 800 } };

// open(contextOptions, { beforeLoad, path }) -> { context, page, done(where) }, in the
// browser of `suite` (browserSuite).
export function opener(suite) {
  return async function open(options, { beforeLoad, path = '' } = {}) {
    // bypassCSP: axe is injected into the page as a script of its own.
    const context = await suite.browser.newContext({ ...options, bypassCSP: true });
    const page = await context.newPage();
    page.setDefaultTimeout(5000);
    const errors = consoleErrors(page);
    if (beforeLoad) await beforeLoad(page);
    await page.goto(`${suite.url}${path}`);
    const done = async (where) => {
      assertNoErrors(errors, where);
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
