// The chart on dense screens: at a device pixel ratio of 1, 2 or 3 the canvas still holds the
// Linux raster exactly, and the screen shows each of its pixels as a sharp square block of
// that colour, never smoothed.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  canvasPixels, click, decodePng, differences, driverRaster, launchBrowser, needs, openProgram, selector, startSite,
  typeInto,
} from './harness.mjs';

let site;
let browser;
let reference;

before(async () => {
  site = await startSite();
  browser = await launchBrowser({ language: 'en-US' });
  reference = driverRaster(['set Edit1 2', 'set Edit2 5', 'set Edit3 5', 'click Button1', 'set Edit1 0.5', 'click Button1',
                            'set Edit1 1', 'click Button1']);
});

after(async () => {
  await browser?.close();
  await site?.close();
});

for (const ratio of [1, 2, 3]) {
  const what = `at a device pixel ratio of ${ratio} every chart pixel is a ${ratio} x ${ratio} block of its colour`;
  test(what, needs(...(ratio === 1 ? [] : ['pixel-ratio'])), async () => {
    const page = await openProgram(browser, site.url, { deviceScaleFactor: ratio });
    await typeInto(page, 'Edit1', '2');
    await typeInto(page, 'Edit2', '5');
    await typeInto(page, 'Edit3', '5');
    await click(page, 'Button1');
    for (const k of ['0.5', '1']) {
      await typeInto(page, 'Edit1', k);
      await click(page, 'Button1');
    }
    // Off the chart, so that no focus ring or pointer lies over it.
    await page.focus(selector('Edit1'));

    const { width, height, rgb } = reference;
    const held = differences(await canvasPixels(page), rgb, width);
    assert.equal(held.count, 0, `the canvas holds other pixels: ${held.found.join('; ')}`);

    const box = await page.$eval(selector('Image1'), (canvas) => {
      const r = canvas.getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height };
    });
    assert.deepEqual([box.width, box.height], [width, height], 'one raster pixel per CSS pixel');
    const shot = decodePng(await page.screenshot({ clip: box, type: 'png' }));
    assert.deepEqual([shot.width, shot.height], [width * ratio, height * ratio]);

    // The screenshot scaled back by taking each block's top-left pixel, and every pixel of each
    // block against it.
    const scaled = Buffer.alloc(width * height * 3);
    let blurred = 0;
    for (let y = 0; y < shot.height; ++y) {
      for (let x = 0; x < shot.width; ++x) {
        const at = (y * shot.width + x) * 3;
        const corner = ((y - (y % ratio)) * shot.width + (x - (x % ratio))) * 3;
        if (shot.rgb.compare(shot.rgb, corner, corner + 3, at, at + 3) !== 0)
          ++blurred;
        if (x % ratio === 0 && y % ratio === 0)
          shot.rgb.copy(scaled, ((y / ratio) * width + x / ratio) * 3, at, at + 3);
      }
    }
    assert.equal(blurred, 0, 'every block is one colour');
    const shown = differences(scaled, rgb, width);
    assert.equal(shown.count, 0, `the screen shows other pixels: ${shown.found.join('; ')}`);
    await page.close();
  });
}
