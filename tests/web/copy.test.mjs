// Copying from the page as from the desktop window: the chart as a picture, pixel for pixel, by
// its context menu or by the copy key once a click has given it the focus.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  canvasPixels, click, decodePng, launchBrowser, needs, openProgram, selector, startSite, typeInto,
} from './harness.mjs';

let site;
let browser;

// Reading the clipboard back needs a permission that only a person gives, but where the driver
// grants it.
const clipboard = needs('clipboard');

before(async () => {
  if (clipboard.skip)
    return;
  site = await startSite();
  browser = await launchBrowser({ language: 'en-US', clipboard: new URL(site.url).origin });
});

after(async () => {
  await browser?.close();
  await site?.close();
});

// The picture on the clipboard, as RGB rows; null when there is none.
async function clipboardPicture(page) {
  const bytes = await page.evaluate(async () => {
    for (const item of await navigator.clipboard.read()) {
      if (item.types.includes('image/png'))
        return Array.from(new Uint8Array(await (await item.getType('image/png')).arrayBuffer()));
    }
    return null;
  });
  return bytes && decodePng(Buffer.from(bytes));
}

async function clearClipboard(page) {
  await page.evaluate(() => navigator.clipboard.writeText('nothing yet'));
}

async function pageWithCurve() {
  const page = await openProgram(browser, site.url);
  await typeInto(page, 'Edit1', '2');
  await typeInto(page, 'Edit2', '5');
  await typeInto(page, 'Edit3', '5');
  await click(page, 'Button1');
  await clearClipboard(page);
  return page;
}

async function waitForPicture(page) {
  for (let tries = 0; tries < 100; ++tries) {
    const picture = await clipboardPicture(page);
    if (picture)
      return picture;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return null;
}

test('the chart\'s context menu copies the chart, pixel for pixel', clipboard, async () => {
  const page = await pageWithCurve();
  await page.click(selector('Image1'), { button: 'right' });
  const items = await page.$$eval('.context-menu [role="menuitem"]', (found) => found.map((item) => ({
    text: item.textContent, enabled: !item.disabled, focused: item === document.activeElement,
  })));
  assert.deepEqual(items[0], { text: 'КопироватьCtrl+C', enabled: true, focused: true });
  await page.keyboard.press('Enter');
  assert.equal(await page.$('.context-menu'), null, 'the menu closes');

  const picture = await waitForPicture(page);
  assert.ok(picture, 'a picture on the clipboard');
  assert.deepEqual([picture.width, picture.height], [401, 201]);
  assert.ok(picture.rgb.equals(await canvasPixels(page)), 'the same pixels as the chart');
  await page.close();
});

test('Escape or a click elsewhere closes the menu without copying', clipboard, async () => {
  const page = await pageWithCurve();
  for (const close of [() => page.keyboard.press('Escape'), () => page.mouse.click(5, 5)]) {
    await page.click(selector('Image1'), { button: 'right' });
    assert.notEqual(await page.$('.context-menu'), null);
    await close();
    assert.equal(await page.$('.context-menu'), null);
  }
  assert.equal(await clipboardPicture(page), null);
  await page.close();
});

test('Ctrl+C copies the chart once a click has given it the focus, and only then', clipboard, async () => {
  const page = await pageWithCurve();
  await page.focus(selector('Edit1'));
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyC');
  await page.keyboard.up('Control');
  await new Promise((resolve) => setTimeout(resolve, 200));
  assert.equal(await clipboardPicture(page), null, 'not from the k box');

  await page.click(selector('Image1'));
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyC');
  await page.keyboard.up('Control');
  const picture = await waitForPicture(page);
  assert.ok(picture && picture.rgb.equals(await canvasPixels(page)));
  await page.close();
});
