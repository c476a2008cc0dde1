// The pictures of the page on a phone for docs/, taken in headless Chromium's emulation of a
// phone in Russian (a mobile viewport with touch, at a device pixel ratio of 2): upright with
// two curves, with the readout a finger dragged along the chart left there, on its side, and the
// error box for an empty k box.
//
//   node tests/web/phone-screenshots.mjs [DIRECTORY]      (default docs/; the site must be built)

import path from 'node:path';

import { launchBrowser, nextFrame, projectRoot, selector, startSite, waitForProgram } from './harness.mjs';

const output = path.resolve(process.argv[2] || path.join(projectRoot, 'docs'));
const site = await startSite();
const browser = await launchBrowser({ language: 'ru-RU' });

async function phone(width, height) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await page.goto(site.url);
  await waitForProgram(page);
  return page;
}

async function type(page, name, value) {
  await page.tap(selector(name));
  await page.$eval(selector(name), (box) => box.select());
  await page.keyboard.press('Backspace');
  await page.keyboard.type(value);
}

async function curves(page) {
  await type(page, 'Edit1', '0,5');
  await type(page, 'Edit2', '2');
  await type(page, 'Edit3', '3');
  await page.tap(selector('Button1'));
  for (const k of ['1', '2']) {
    await type(page, 'Edit1', k);
    await page.tap(selector('Button1'));
  }
  await page.evaluate(() => document.activeElement.blur());
  await nextFrame(page);
}

try {
  const upright = await phone(360, 740);
  await curves(upright);
  await upright.screenshot({ path: path.join(output, 'web-phone.png') });
  // A finger from the chart's left along it to t = 15, lifted there.
  const chart = await upright.$eval(selector('Image1'), (canvas) => canvas.getBoundingClientRect().toJSON());
  const y = chart.top + chart.height * 0.7;
  await upright.touchscreen.touchStart(chart.left + 4, y);
  for (let step = 1; step <= 8; ++step)
    await upright.touchscreen.touchMove(chart.left + 4 + (chart.width * 0.145) * step / 8, y);
  await upright.touchscreen.touchEnd();
  await nextFrame(upright);
  await upright.screenshot({ path: path.join(output, 'web-phone-readout.png') });
  const side = await phone(740, 360);
  await curves(side);
  await side.screenshot({ path: path.join(output, 'web-phone-landscape.png') });
  const error = await phone(360, 740);
  await error.tap(selector('Button1'));
  await error.waitForSelector('dialog.message-box[open]');
  await error.screenshot({ path: path.join(output, 'web-phone-error.png') });
  console.log(`web-phone.png, web-phone-readout.png, web-phone-landscape.png and web-phone-error.png in ${output}`);
} finally {
  await browser.close();
  await site.close();
}
