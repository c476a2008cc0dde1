// The decimal separator is the browser's language's: "," in a Russian browser, "." in an English
// one, read at start and again when the browser announces a change of its languages.

import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import {
  calculate, click, errorBox, launchBrowser, needs, openProgram, selector, startSite, text, waitForErrorBox,
} from './harness.mjs';

let site;
before(async () => {
  site = await startSite();
});
after(async () => {
  await site?.close();
});

async function axisValues(page) {
  const values = [];
  for (const label of ['Label16', 'Label17', 'Label18', 'Label19'])
    values.push(await text(page, label));
  return values;
}

const languages = [
  { language: 'ru-RU', separator: ',', other: '.' },
  { language: 'en-US', separator: '.', other: ',' },
];

for (const { language, separator, other } of languages) {
  describe(`a browser in ${language}`, () => {
    let browser;
    before(async () => {
      browser = await launchBrowser({ language });
    });
    after(async () => {
      await browser?.close();
    });

    test(`reads and writes numbers with "${separator}"`, async () => {
      const page = await openProgram(browser, site.url);
      await calculate(page, `2${separator}0`, `2${separator}5`, `10${separator}`);
      assert.equal(await errorBox(page), null);
      assert.deepEqual(await axisValues(page), ['2', '4', '6', '8']);
      await click(page, 'Button2');
      await calculate(page, '2', '5', '5');
      assert.deepEqual(await axisValues(page), [`2${separator}5`, '5', `7${separator}5`, '10']);
      await page.close();
    });

    test(`refuses "${other}"`, async () => {
      const page = await openProgram(browser, site.url);
      await calculate(page, `2${other}5`, '5', '5');
      assert.equal((await waitForErrorBox(page))?.text, `'2${other}5' is not a valid floating point value.`);
      await page.close();
    });

    test(`the keypad's decimal key types "${separator}"`, async () => {
      const page = await openProgram(browser, site.url);
      await page.focus(selector('Edit1'));
      await page.keyboard.type('2');
      // The key as an English keyboard layout sends it, whatever the separator.
      await page.keyboard.press('NumpadDecimal');
      await page.keyboard.type('5');
      assert.equal(await text(page, 'Edit1'), `2${separator}5`);
      await page.close();
    });
  });
}

test('a change of the browser\'s languages changes the separator', needs('language-change'), async () => {
  const browser = await launchBrowser({ language: 'ru-RU' });
  try {
    const page = await openProgram(browser, site.url);
    await calculate(page, '2', '5', '5');
    assert.deepEqual(await axisValues(page), ['2,5', '5', '7,5', '10']);

    // The languages as the browser's settings would give them; the browser then tells every page.
    const session = await page.createCDPSession();
    await session.send('Emulation.setUserAgentOverride', { userAgent: await browser.userAgent(), acceptLanguage: 'en-GB,en' });
    await page.evaluate(() => window.dispatchEvent(new Event('languagechange')));
    await calculate(page, '2');
    assert.deepEqual(await axisValues(page), ['2.5', '5', '7.5', '10']);

    // Whatever one character the language has: Arabic's decimal separator, U+066B.
    await session.send('Emulation.setUserAgentOverride', { userAgent: await browser.userAgent(), acceptLanguage: 'ar-EG' });
    await page.evaluate(() => window.dispatchEvent(new Event('languagechange')));
    await calculate(page, '2');
    assert.deepEqual(await axisValues(page), ['2\u066b5', '5', '7\u066b5', '10']);
    await page.close();
  } finally {
    await browser.close();
  }
});
