// Results out of the page for a report, and the helps around the boxes: the chart with its axis
// texts saved as a PNG file (a download on a page), the curves' table copied for a spreadsheet,
// the tooltips, the locked boxes' readable text, and the focus back in k after a clear.

import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  canvasPixels, click, decodePng, launchBrowser, needs, openProgram, projectRoot, runDriver, selector, startSite,
  typeInto,
} from './harness.mjs';
import { readLayout } from './layout.mjs';

const layout = readLayout();
const chartRow = layout.rows.find((row) => row.kind === 'Image');

// The part of the window the picture shows, from the layout's header: "{224, 14, 707 - 224, ...}".
function pictureArea() {
  const header = readFileSync(path.join(projectRoot, 'ui/MainWindowLayout.h'), 'utf8');
  const [, fields] = header.match(/ChartWithAxisTexts\{([^}]*)\}/);
  const value = (expression) => expression.split('-').map((term) => Number(term.trim())).reduce((a, b) => a - b);
  const [left, top, width, height] = fields.split(',').map(value);
  return { left, top, width, height };
}

let site;
let browser;
let downloads;

before(async () => {
  site = await startSite();
  downloads = mkdtempSync(path.join(os.tmpdir(), 'operator-reliability-downloads-'));
  const origin = new URL(site.url).origin;
  browser = await launchBrowser({ language: 'en-US', downloads, clipboard: needs('clipboard').skip ? undefined : origin });
});

after(async () => {
  await browser?.close();
  await site?.close();
  if (downloads)
    rmSync(downloads, { recursive: true, force: true });
});

async function pageWithCurve(options) {
  const page = await openProgram(browser, site.url, options);
  await typeInto(page, 'Edit1', '1');
  await typeInto(page, 'Edit2', '1');
  await typeInto(page, 'Edit3', '2');
  await click(page, 'Button1');
  return page;
}

async function press(page, ...keys) {
  for (const key of keys.slice(0, -1))
    await page.keyboard.down(key);
  await page.keyboard.press(keys.at(-1));
  for (const key of keys.slice(0, -1).reverse())
    await page.keyboard.up(key);
}

// The file the page offered as a download, once it is complete.
async function downloaded(name) {
  for (let tries = 0; tries < 100; ++tries) {
    const files = readdirSync(downloads);
    // Chromium and Firefox write a partial file under another name until the download is done.
    if (files.includes(name) && !files.some((file) => file.endsWith('.crdownload') || file.endsWith('.part'))) {
      const bytes = readFileSync(path.join(downloads, name));
      rmSync(path.join(downloads, name));
      return bytes;
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`no download ${name}: ${readdirSync(downloads)}`);
}

async function menuCommand(page, caption) {
  await page.click(selector('Image1'), { button: 'right' });
  const items = await page.$$('.context-menu [role="menuitem"]');
  for (const item of items) {
    if ((await item.evaluate((element) => element.firstChild.textContent)) === caption) {
      await item.click();
      return;
    }
  }
  throw new Error(`no menu command ${caption}`);
}

describe('the chart saved as a picture', () => {
  const area = pictureArea();
  const ways = [
    { name: 'by Ctrl+S', save: (page) => press(page, 'Control', 'KeyS') },
    { name: 'by the chart\'s menu', save: (page) => menuCommand(page, 'Сохранить рисунок…') },
  ];

  for (const ratio of [1, 2]) {
    for (const way of ways) {
      const what = `${way.name} at a device pixel ratio of ${ratio}: the window's part as the screen shows it, the chart exact`;
      test(what, needs('downloads', ...(ratio === 1 ? [] : ['pixel-ratio'])), async () => {
        const page = await pageWithCurve({ deviceScaleFactor: ratio });
        await page.focus(selector('Edit1'));
        await way.save(page);
        const picture = decodePng(await downloaded('График.png'));
        assert.deepEqual([picture.width, picture.height], [area.width * ratio, area.height * ratio]);

        // The chart's raster, each pixel a ratio x ratio block at the chart's place.
        const raster = await canvasPixels(page);
        let chartDiffers = 0;
        for (let y = 0; y < chartRow.bounds.height * ratio; ++y) {
          for (let x = 0; x < chartRow.bounds.width * ratio; ++x) {
            const from = (Math.floor(y / ratio) * chartRow.bounds.width + Math.floor(x / ratio)) * 3;
            const to = (((chartRow.bounds.top - area.top) * ratio + y) * picture.width + (chartRow.bounds.left - area.left) * ratio + x) * 3;
            if (raster.compare(picture.rgb, to, to + 3, from, from + 3) !== 0)
              ++chartDiffers;
          }
        }
        assert.equal(chartDiffers, 0, 'the chart in the picture is its raster');

        // The rest as the screen shows it: the texts drawn by the same engine, so all but a few
        // edge pixels of the glyphs alike. The picture has no focus ring and no readout; the
        // screen then neither, with the pointer off the chart.
        await page.mouse.move(0, 0);
        await page.focus(selector('Edit1'));
        const box = await page.$eval('.form:not([hidden]) .client', (client) => {
          const r = client.getBoundingClientRect();
          return { x: r.left, y: r.top };
        });
        const shot = decodePng(await page.screenshot({
          clip: { x: box.x + area.left, y: box.y + area.top, width: area.width, height: area.height }, type: 'png',
        }));
        let differ = 0;
        for (let i = 0; i < shot.rgb.length; i += 3)
          differ += shot.rgb.compare(picture.rgb, i, i + 3, i, i + 3) !== 0 ? 1 : 0;
        const share = differ / (shot.rgb.length / 3);
        assert.ok(share < (ratio === 1 ? 0.002 : 0.01), `${(share * 100).toFixed(2)} % of the pixels differ from the screen`);

        // Dark text beside the chart: the axis values and ticks are in the picture.
        const label = layout.rows.find((row) => row.name === 'Label19');
        let dark = 0;
        for (let y = label.bounds.top - area.top; y < label.bounds.top - area.top + 13; ++y)
          for (let x = label.bounds.left - area.left; x < area.width; ++x)
            dark += picture.rgb[((y * ratio) * picture.width + x * ratio) * 3] < 100 ? 1 : 0;
        assert.ok(dark > 0, 'the last axis value is drawn');
        await page.close();
      });
    }
  }
});

describe('the values table', () => {
  // The table of k = 1, t1 = 1, t2 = 2 as the Linux edition's numbers and formatting give it,
  // under t1 and t2 as the boxes show them and the curve's k.
  let expected;
  before(() => {
    const rows = runDriver(['curve 1 1 2', 'table']).filter((line) => line !== 'ok' && line !== '');
    assert.equal(rows.length, 100);
    const cells = rows.map((line) => line.split(' '));
    const formatted = runDriver(cells.flatMap(([, u, x]) => [`format ${x}`, `format ${u}`])).map((line) => line.replace(/^ok /, ''));
    expected = 't1 = 1\tt2 = 2\nt\tt/(t1+t2)\tU (k = 1)\n'
      + cells.map(([t], i) => `${t}\t${formatted[2 * i]}\t${formatted[2 * i + 1]}\n`).join('');
  });

  const clipboard = (page) => page.evaluate(() => navigator.clipboard.readText());

  for (const way of [
    { name: 'by Ctrl+Shift+C', copy: (page) => press(page, 'Control', 'Shift', 'KeyC') },
    { name: 'by the chart\'s menu', copy: (page) => menuCommand(page, 'Копировать таблицу значений') },
  ]) {
    test(`${way.name}: the curve's table under its t1, t2 and k, tab-separated, as a spreadsheet takes it`, needs('clipboard'), async () => {
      const page = await pageWithCurve();
      await page.evaluate(() => navigator.clipboard.writeText('before'));
      await page.focus(selector('Edit1'));
      await way.copy(page);
      await page.waitForFunction(() => navigator.clipboard.readText().then((text) => text !== 'before'), { timeout: 5000 });
      assert.equal(await clipboard(page), expected);
      await page.close();
    });
  }
});

describe('around the boxes', () => {
  const hint = (page, name) => page.$eval(selector(name), (element) => element.title);

  test('the locked boxes say why in their tooltips, readably; a clear unlocks them and puts the focus in k', async () => {
    const page = await pageWithCurve();
    for (const name of ['Edit2', 'Edit3'])
      assert.equal(await hint(page, name), 't1 и t2 не меняются до нажатия «Очистить»');
    assert.equal(await hint(page, 'Edit1'), '');

    // Contrast as the accessibility guidelines compute it, of the text against the box.
    const ratio = await page.$eval(selector('Edit2'), (box) => {
      const channels = (colour) => colour.match(/\d+(\.\d+)?/g).slice(0, 3).map(Number);
      const luminance = (colour) => {
        const [r, g, b] = channels(colour).map((c) => c / 255).map((c) => (c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4));
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
      };
      const style = getComputedStyle(box);
      const a = luminance(style.webkitTextFillColor || style.color);
      const b = luminance(style.backgroundColor);
      return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
    });
    assert.ok(ratio >= 7, `contrast ${ratio.toFixed(2)} : 1`);

    await page.focus(selector('Button2'));
    await click(page, 'Button2');
    assert.equal(await page.evaluate(() => document.activeElement?.dataset?.name), 'Edit1');
    for (const name of ['Edit2', 'Edit3'])
      assert.equal(await hint(page, name), '');
    await page.close();
  });

  test('the axis values and the chart have their whole text as tooltips', async () => {
    const page = await pageWithCurve();
    const values = [];
    for (const name of ['Label16', 'Label17', 'Label18', 'Label19'])
      values.push(await hint(page, name));
    assert.deepEqual(values, ['8.33333333333333', '16.6666666666667', '25', '33.3333333333333']);
    assert.match(await hint(page, 'Image1'), /^Кривых: 1; t1 = 1; t2 = 2\. Чёрная: k = 1\./);
    await page.close();
  });
});
