// The program in one file, opened from a disk (file://) as from a USB stick or a mail
// attachment: it starts, draws the Linux edition's raster, shows the error box, starts again
// after the exit, and asks nothing of any host.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import {
  calculate, canvasPixels, click, differences, driverRaster, launchBrowser, needs, openProgram,
  sameInEveryEngine, singleFilePath, text, waitForErrorBox, waitForProgram,
} from './harness.mjs';

const url = pathToFileURL(singleFilePath).href;
let browser;

before(async () => {
  browser = await launchBrowser({ language: 'en-US' });
});

after(async () => {
  await browser?.close();
});

test('from the disk the program starts, and draws exactly the Linux raster', async () => {
  const expected = driverRaster(['set Edit1 2', 'set Edit2 5', 'set Edit3 5', 'click Button1']);
  const page = await openProgram(browser, url);
  assert.equal(await page.evaluate(() => location.protocol), 'file:');
  await calculate(page, '2', '5', '5');
  assert.equal(await text(page, 'Label19'), '10');
  const diff = differences(await canvasPixels(page), expected.rgb, expected.width);
  assert.equal(diff.count, 0, `${diff.count} pixels differ, first ${diff.found.join('; ')}`);
  await page.close();
});

test('the error box, the exit and a new start, from the one compiled module', async () => {
  const page = await openProgram(browser, url);
  await calculate(page, 'abc', '5', '5');
  assert.equal((await waitForErrorBox(page)).text, "'abc' is not a valid floating point value.");
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !document.querySelector('dialog.message-box'));
  await click(page, 'Button3');
  await page.click('#restart');
  await waitForProgram(page);
  assert.equal(await text(page, 'Edit1'), '');
  await page.close();
});

test('its policy lets in nothing from anywhere: no host, nothing inline but by its hash', sameInEveryEngine, () => {
  const html = readFileSync(singleFilePath, 'utf8');
  const [, policy] = html.match(/<meta http-equiv="Content-Security-Policy" content="([^"]*)">/);
  const directives = Object.fromEntries(policy.split(';').map((d) => d.trim().split(/\s+/)).map(([n, ...v]) => [n, v]));
  assert.deepEqual(directives['default-src'], ["'none'"]);
  for (const [name, sources] of Object.entries(directives)) {
    for (const source of sources)
      assert.match(source, /^('none'|'sha256-[A-Za-z0-9+/]+=*'|'wasm-unsafe-eval'|data:)$/, `${name} ${source}`);
  }
  assert.doesNotMatch(html, /\s(src|href)="(?!data:)/, 'nothing referred to by address');
});

test('the page asks for nothing but itself', needs('requests'), async () => {
  const page = await browser.newPage();
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  await page.goto(url);
  await waitForProgram(page);
  await calculate(page, '2', '5', '5');
  // Firefox reports no request for a file:// page at all, Chromium the page's own.
  assert.deepEqual(requests.filter((address) => address !== url && !address.startsWith('data:')), []);
  await page.close();
});
