// Results out of the page for a report, and the helps around the boxes: the chart for a report
// (its raster by whole pixels, its axis texts where the window shows them, the last one whole,
// and a legend of the curves) saved as a PNG file or an SVG file (downloads on a page) and
// printed, the curves' table copied for a spreadsheet, the tooltips, the locked boxes' readable
// text, and the focus back in k after a clear. The Linux edition's picture is the reference: the
// same size, raster and bars, and the same SVG file byte for byte.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  calculate, canvasPixels, click, decodePng, launchBrowser, needs, openProgram, runDriver, selector, startSite, typeInto,
} from './harness.mjs';
import { readLayout } from './layout.mjs';
import { driverReport, inkBox, rasterDifferences } from './report.mjs';

const layout = readLayout();
const chartRow = layout.rows.find((row) => row.kind === 'Image');
const rowOf = (name) => layout.rows.find((row) => row.name === name);

let site;
let browser;
let downloads;
// Three curves whose last axis value, 33.3333333333333, is wider than the window leaves it.
let reference;
const curves = [['0.5', '1', '2'], ['1'], ['2']];

before(async () => {
  site = await startSite();
  downloads = mkdtempSync(path.join(os.tmpdir(), 'operator-reliability-downloads-'));
  const origin = new URL(site.url).origin;
  browser = await launchBrowser({ language: 'en-US', downloads, clipboard: needs('clipboard').skip ? undefined : origin });
  reference = driverReport(curves.flatMap(([k, t1, t2]) => [`set Edit1 ${k}`, ...(t1 ? [`set Edit2 ${t1}`, `set Edit3 ${t2}`] : []),
                                                            'click Button1']));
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

async function pageWithCurves(options) {
  const page = await openProgram(browser, site.url, options);
  for (const [k, t1, t2] of curves)
    await calculate(page, k, t1, t2);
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

// The picture's corner in the window: where the layout puts the chart, less where the picture
// puts its raster.
const pictureOrigin = () => ({ left: chartRow.bounds.left - reference.layout.raster.left,
                               top: chartRow.bounds.top - reference.layout.raster.top });

// The window's label whose text the picture shows at this place: the same left edge, the
// baseline within its line.
function labelOf(text) {
  const origin = pictureOrigin();
  return layout.rows.find((row) => row.kind === 'Label' && row.bounds.left - origin.left === text.left
                                   && text.baseline - (row.bounds.top - origin.top) >= 0
                                   && text.baseline - (row.bounds.top - origin.top) < row.bounds.height);
}

describe('the chart for a report', () => {
  test('the chart\'s menu: copy, the table, the picture as PNG and as SVG, and print, with their keys', async () => {
    const page = await pageWithCurve();
    await page.click(selector('Image1'), { button: 'right' });
    const items = await page.$$eval('.context-menu [role="menuitem"]', (found) => found.map((item) => [
      item.firstChild.textContent, item.querySelector('.short-cut')?.textContent ?? '']));
    assert.deepEqual(items, [['Копировать', 'Ctrl+C'], ['Копировать таблицу значений', 'Ctrl+Shift+C'],
                             ['Сохранить рисунок…', 'Ctrl+S'], ['Сохранить рисунок SVG…', ''], ['Печать…', 'Ctrl+P']]);
    await page.keyboard.press('Escape');
    await page.close();
  });

  const ways = [
    { name: 'by Ctrl+S', save: (page) => press(page, 'Control', 'KeyS') },
    { name: 'by the chart\'s menu', save: (page) => menuCommand(page, 'Сохранить рисунок…') },
  ];
  for (const ratio of [1, 2]) {
    for (const way of ways) {
      const what = `${way.name} at a device pixel ratio of ${ratio}: a PNG file of the Linux edition's picture at ${ratio}x, `
                   + 'its raster by whole pixels, its texts where the window shows them, the last axis value whole';
      test(what, needs('downloads', ...(ratio === 1 ? [] : ['pixel-ratio'])), async () => {
        const page = await pageWithCurves({ deviceScaleFactor: ratio });
        await page.focus(selector('Edit1'));
        await way.save(page);
        const picture = decodePng(await downloaded('График.png'));
        assert.deepEqual([picture.width, picture.height], [reference.png.width * ratio, reference.png.height * ratio]);

        const { width, height } = chartRow.bounds;
        assert.deepEqual(rasterDifferences(picture, await canvasPixels(page), width, height, reference.layout.raster, ratio), [],
                         'the chart\'s raster, each pixel a block');
        for (const bar of reference.layout.bars) {
          const area = { left: bar.left * ratio, top: bar.top * ratio, width: bar.width * ratio, height: bar.height * ratio };
          for (let y = area.top; y < area.top + area.height; ++y)
            for (let x = area.left; x < area.left + area.width; ++x)
              assert.deepEqual([...picture.rgb.subarray((y * picture.width + x) * 3, (y * picture.width + x) * 3 + 3)], bar.colour,
                               `the legend's bar at (${bar.left}, ${bar.top}), pixel (${x}, ${y})`);
        }

        // Each text of a label drawn where the screen draws the label's: the same ink, to a
        // device pixel, beside the chart as on the screen (no focus ring, no readout there).
        await page.mouse.move(0, 0);
        await page.focus(selector('Edit1'));
        const client = await page.$eval('.form:not([hidden]) .client', (element) => {
          const box = element.getBoundingClientRect();
          return { x: box.left, y: box.top };
        });
        const shot = decodePng(await page.screenshot({
          clip: { x: client.x, y: client.y, width: layout.form.clientWidth, height: layout.form.clientHeight }, type: 'png',
        }));
        const origin = pictureOrigin();
        const labelled = reference.layout.texts.filter(labelOf);
        assert.ok(labelled.length >= 15, 'the ticks, the titles and the axis values are labels of the window');
        for (const text of labelled) {
          const row = labelOf(text);
          const width = Math.min(row.bounds.width + 6, layout.form.clientWidth - row.bounds.left);
          const onScreen = inkBox(shot, { left: row.bounds.left * ratio, top: row.bounds.top * ratio, width: width * ratio,
                                          height: row.bounds.height * ratio });
          const inPicture = inkBox(picture, { left: (row.bounds.left - origin.left) * ratio, top: (row.bounds.top - origin.top) * ratio,
                                              width: width * ratio, height: row.bounds.height * ratio });
          // A glyph's edge pixel may be lighter on the white page than on the window's grey: one
          // edge a pixel off at most, where a text moved by a pixel moves two.
          const off = onScreen && inPicture ? onScreen.map((edge, i) => Math.abs(edge - inPicture[i])) : [2];
          assert.ok(Math.max(...off) <= 1 && off.filter((by) => by > 0).length <= 1,
                    `${row.name} «${text.text}»: ${JSON.stringify(inPicture)} in the picture, ${JSON.stringify(onScreen)} on the screen`);
        }

        // The legend's lines, each from its place; the last axis value to its end, which the
        // window cuts at its edge, and white after it.
        for (const text of reference.layout.texts.filter((one) => !labelOf(one))) {
          const ink = inkBox(picture, { left: text.left * ratio, top: (text.baseline - 11) * ratio, width: 200 * ratio, height: 14 * ratio });
          assert.ok(ink && ink[0] <= 2 * ratio, `the legend's «${text.text}» from its place: ${JSON.stringify(ink)}`);
        }
        const last = reference.layout.texts.find((text) => labelOf(text)?.name === 'Label19');
        assert.equal(last.text, '33.3333333333333');
        const advance = await page.$eval(selector('Label19'), (label, caption) => {
          const context = document.createElement('canvas').getContext('2d');
          context.font = getComputedStyle(label).font;
          return context.measureText(caption).width;
        }, last.text);
        const right = (rowOf('Label19').bounds.left - origin.left) * ratio
                      + inkBox(picture, { left: (rowOf('Label19').bounds.left - origin.left) * ratio, top: (last.baseline - 11) * ratio,
                                          width: picture.width, height: 14 * ratio })[2];
        assert.ok(right >= (last.left + advance - 2) * ratio && right < picture.width - ratio,
                  `the last axis value's ink ends at ${right} of ${picture.width}, its text ${advance.toFixed(1)} pixels wide`);
        assert.ok(last.left + advance > layout.form.clientWidth - origin.left, 'wider than the window leaves it');
        await page.close();
      });
    }
  }

  test('«Сохранить рисунок SVG…» in the chart\'s menu downloads График.svg: the Linux edition\'s file, byte for byte',
       needs('downloads'), async () => {
    const page = await pageWithCurves();
    await menuCommand(page, 'Сохранить рисунок SVG…');
    const svg = await downloaded('График.svg');
    assert.ok(svg.equals(reference.svg), `${svg.length} bytes against the Linux edition's ${reference.svg.length}`);
    // A person's Ctrl+S downloads the PNG: a page has no dialog to choose the format in.
    await page.focus(selector('Edit1'));
    await press(page, 'Control', 'KeyS');
    assert.ok(decodePng(await downloaded('График.png')));
    await page.close();
  });
});

describe('the chart printed', () => {
  // The page for the printer as the browser's own Print makes it, and as the program's print
  // command had it when it opened the browser's print dialog, which a test cannot answer: the
  // dialog is replaced by a record of that page.
  const printed = (page) => page.evaluate(() => {
    const record = { markup: [] };
    window.operatorReliabilityPrinted = record;
    addEventListener('beforeprint', () => {
      record.markup.push(document.querySelector('.print-report')?.outerHTML ?? null);
    });
    window.print = () => {
      const page = document.querySelector('.print-report');
      record.dialog = page && { markup: page.outerHTML, shown: getComputedStyle(page).display,
                                texts: Array.from(page.querySelectorAll('text'), (text) => text.textContent) };
    };
  });

  const poppler = (tool, ...args) => {
    const run = spawnSync(tool, args, { encoding: 'latin1', maxBuffer: 64 << 20 });
    if (run.status !== 0)
      throw new Error(`${tool}: ${run.stderr}`);
    return run.stdout;
  };

  test('the browser\'s own Print: the picture alone on one white A4 page, its texts as text, its pixels as squares, '
       + 'the curves in their colours', needs('print'), async () => {
    const page = await pageWithCurves();
    const scratch = mkdtempSync(path.join(os.tmpdir(), 'operator-reliability-print-'));
    try {
      const file = path.join(scratch, 'page.pdf');
      writeFileSync(file, await page.pdf({ format: 'a4' }));
      assert.match(poppler('pdfinfo', file), /^Pages:\s+1$/m);
      const words = Buffer.from(poppler('pdftotext', '-enc', 'UTF-8', file, '-'), 'latin1').toString('utf8');
      for (const text of reference.layout.texts) {
        // pdftotext reads a line of text as its words, however they were spaced.
        assert.ok(words.replace(/\s+/g, ' ').includes(text.text.trim().replace(/\s+/g, ' ')), `«${text.text}» in ${JSON.stringify(words)}`);
      }
      for (const row of layout.rows.filter((one) => one.kind === 'Button'))
        assert.ok(!words.includes(row.text), `no button: «${row.text}» printed`);
      assert.ok(!words.includes(layout.form.caption), 'no title bar');
      // No picture in the file, which a printer would enlarge: the raster is squares.
      assert.deepEqual(poppler('pdfimages', '-list', file).trim().split('\n').slice(2), []);

      poppler('pdftoppm', '-r', '150', '-png', '-singlefile', file, path.join(scratch, 'page'));
      const render = decodePng(readFileSync(path.join(scratch, 'page.png')));
      const colours = new Set();
      for (let i = 0; i < render.rgb.length; i += 3)
        colours.add(render.rgb.readUIntBE(i, 3));
      for (const bar of reference.layout.bars) {
        const colour = (bar.colour[0] << 16) | (bar.colour[1] << 8) | bar.colour[2];
        assert.ok(colours.has(colour), `#${colour.toString(16).padStart(6, '0')} printed`);
      }
      for (const [x, y] of [[0, 0], [render.width - 1, 0], [0, render.height - 1], [render.width - 1, render.height - 1]])
        assert.equal(render.rgb.readUIntBE((y * render.width + x) * 3, 3), 0xFFFFFF, `white at (${x}, ${y})`);
      // The page for the printer goes when the print is over.
      assert.equal(await page.$('.print-report'), null);
    } finally {
      rmSync(scratch, { recursive: true, force: true });
    }
    await page.close();
  });

  for (const way of [
    { name: 'Ctrl+P', print: (page) => press(page, 'Control', 'KeyP') },
    { name: 'the chart\'s «Печать…»', print: (page) => menuCommand(page, 'Печать…') },
  ]) {
    test(`${way.name} opens the browser's print dialog for the picture's page, never shown on the screen, `
         + 'the page the browser\'s own Print prints', async () => {
      const page = await pageWithCurves();
      await printed(page);
      await page.focus(selector('Edit1'));
      await way.print(page);
      const record = await page.evaluate(() => window.operatorReliabilityPrinted);
      assert.ok(record.dialog, 'the print dialog opened');
      assert.equal(record.dialog.shown, 'none');
      assert.deepEqual(record.dialog.texts, reference.layout.texts.map((text) => text.text));
      if (!needs('print').skip) {
        await page.pdf({ format: 'a4' });
        const again = await page.evaluate(() => window.operatorReliabilityPrinted.markup);
        assert.deepEqual(again, [record.dialog.markup]);
      }
      await page.close();
    });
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

    // Contrast as the accessibility guidelines compute it, of the text against the box, and of
    // the grey one step lighter: the program gives the lightest grey that reads at 7 : 1
    // (ReadableLockedText), for the field the style sheet gives the box.
    const [ratio, lighter] = await page.$eval(selector('Edit2'), (box) => {
      const channels = (colour) => colour.match(/\d+(\.\d+)?/g).slice(0, 3).map(Number);
      const luminance = (rgb) => {
        const [r, g, b] = rgb.map((c) => c / 255).map((c) => (c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4));
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
      };
      const contrast = (a, b) => (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
      const style = getComputedStyle(box);
      const text = channels(style.webkitTextFillColor || style.color);
      const field = luminance(channels(style.backgroundColor));
      return [contrast(luminance(text), field), contrast(luminance(text.map((c) => c + 1)), field)];
    });
    assert.ok(ratio >= 7, `contrast ${ratio.toFixed(2)} : 1`);
    assert.ok(lighter < 7, `one step lighter still reads at ${lighter.toFixed(2)} : 1`);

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
