// Copying from the page as from the desktop window: the chart for a report as a picture, the
// same pixels as Ctrl+S saves, by its context menu or by the copy key once a click has given it
// the focus.

import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { click, decodePng, launchBrowser, needs, openProgram, selector, startSite, typeInto } from './harness.mjs';

let site;
let browser;
let downloads;

// Reading the clipboard back needs a permission that only a person gives, but where the driver
// grants it; what is copied is held against what is saved.
const clipboard = needs('clipboard', 'downloads');

before(async () => {
  if (clipboard.skip)
    return;
  site = await startSite();
  downloads = mkdtempSync(path.join(os.tmpdir(), 'operator-reliability-downloads-'));
  browser = await launchBrowser({ language: 'en-US', downloads, clipboard: new URL(site.url).origin });
});

after(async () => {
  await browser?.close();
  await site?.close();
  if (downloads)
    rmSync(downloads, { recursive: true, force: true });
});

// The picture Ctrl+S saves, as RGB rows.
async function savedPicture(page) {
  await page.focus(selector('Edit1'));
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyS');
  await page.keyboard.up('Control');
  const file = path.join(downloads, 'График.png');
  for (let tries = 0; tries < 100; ++tries) {
    const files = readdirSync(downloads);
    if (files.includes('График.png') && !files.some((name) => name.endsWith('.crdownload'))) {
      const picture = decodePng(readFileSync(file));
      rmSync(file);
      return picture;
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error('no download of График.png');
}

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

test('the chart\'s context menu copies the picture Ctrl+S saves, pixel for pixel', clipboard, async () => {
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
  const saved = await savedPicture(page);
  assert.deepEqual([picture.width, picture.height], [saved.width, saved.height]);
  assert.ok(picture.rgb.equals(saved.rgb), 'the same pixels as the saved picture');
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

test('Ctrl+C copies the same picture once a click has given the chart the focus, and only then', clipboard, async () => {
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
  const saved = await savedPicture(page);
  assert.ok(picture && picture.width === saved.width && picture.rgb.equals(saved.rgb));
  await page.close();
});
