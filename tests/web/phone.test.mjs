// The page on phones and in narrow or zoomed windows: the same controls laid out anew for the
// screen (boxes and buttons for a finger, text that a phone need not zoom, nothing cut, nothing
// overlapping, no sideways scroll), the chart the Linux raster exactly, by whole device pixels
// where the screen allows; the error box inside the screen; a tap for a hint and a long press
// for the chart's menu; a screen reader told what each calculation drew. At the window's width
// and above, on a screen that holds it, nothing changes. Phones are emulated by Chromium's own
// device emulation (touch, a mobile viewport, the device pixel ratio).

import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  decodePng, driverRaster, launchBrowser, needs, nextFrame, selector, startSite, waitForErrorBox, waitForProgram,
} from './harness.mjs';
import { readLayout } from './layout.mjs';
import { driverReport, rasterDifferences } from './report.mjs';

const layout = readLayout();
const boxesAndButtons = layout.rows.filter((row) => row.kind === 'Edit' || row.kind === 'Button').map((row) => row.name);
const cycle = layout.rows.filter((row) => row.tabOrder >= 0).sort((a, b) => a.tabOrder - b.tabOrder).map((row) => row.name);
const legend = ['Label25', 'Label1', 'Label24', 'Label2', 'Label26', 'Label3', 'Label27', 'Label15', 'Label28', 'Label29'];

// The screens laid out anew: phones held upright and on their side (touch), and windows too
// narrow for the window, a desktop's 1280 pixels at 400 % and 200 % zoom (`zoom`: emulated as
// a mobile screen without touch, since Chromium's desktop emulation of a pixel ratio scales
// the page's picture up instead of laying it out at that ratio, as a zoom does; its overlay
// scroll bars take no room, where a zoomed desktop's 15 device pixels take 3.75 CSS pixels at
// 400 %). `wholeBlocks`: 300 pixels or more of the chart fit by whole device pixels for each
// raster pixel there.
const screens = [
  { name: 'a phone of 360 x 740, upright', width: 360, height: 740, ratio: 3, touch: true },
  { name: 'a phone of 390 x 844, upright', width: 390, height: 844, ratio: 3, touch: true },
  { name: 'a phone of 360 x 740 on its side', width: 740, height: 360, ratio: 3, touch: true, wholeBlocks: true },
  { name: 'a phone of 390 x 844 on its side', width: 844, height: 390, ratio: 3, touch: true, wholeBlocks: true },
  { name: 'a window of 320 x 640 (1280 at 400 %)', width: 320, height: 640, ratio: 4, touch: false, zoom: true },
  { name: 'a window of 640 x 400 (1280 at 200 %)', width: 640, height: 400, ratio: 2, touch: false, zoom: true },
];

let site;
let browser;
let reference;  // the Linux raster of the curves drawn below
let report;     // and the Linux picture for a report of them
// Phones are Chromium's emulation; the other engines' drivers have none.
const emulated = needs('device-emulation');

before(async () => {
  if (emulated.skip)
    return;
  site = await startSite();
  browser = await launchBrowser({ language: 'ru-RU' });
  const curves = ['set Edit1 0.5', 'set Edit2 1', 'set Edit3 2', 'click Button1', 'set Edit1 2', 'click Button1'];
  reference = driverRaster(curves);
  report = driverReport(curves);
});

after(async () => {
  await browser?.close();
  await site?.close();
});

async function openOn(screen, onBrowser = browser) {
  const page = await onBrowser.newPage();
  page.messages = [];
  page.on('pageerror', (error) => page.messages.push(`pageerror: ${error.message}`));
  await page.setViewport({ width: screen.width, height: screen.height, deviceScaleFactor: screen.ratio,
                           isMobile: screen.touch || !!screen.zoom, hasTouch: screen.touch });
  await page.goto(site.url);
  await waitForProgram(page);
  return page;
}

// A finger on the control, or the mouse where there is none; then the keys.
async function press(page, screen, name) {
  if (screen.touch)
    await page.tap(selector(name));
  else
    await page.click(selector(name));
  await nextFrame(page);
}

async function typeInto(page, screen, name, value) {
  await press(page, screen, name);
  await page.$eval(selector(name), (box) => box.select());
  await page.keyboard.press('Backspace');
  await page.keyboard.type(value);
}

// k = 0,5 then 2, with t1 = 1 and t2 = 2: the axis values are the longest a calculation writes
// there, 15 digits.
async function drawCurves(page, screen) {
  await typeInto(page, screen, 'Edit1', '0,5');
  await typeInto(page, screen, 'Edit2', '1');
  await typeInto(page, screen, 'Edit3', '2');
  await press(page, screen, 'Button1');
  await typeInto(page, screen, 'Edit1', '2');
  await press(page, screen, 'Button1');
  await page.evaluate(() => document.activeElement.blur());
  await nextFrame(page);
}

// Every control's box, and the boxes of the lines of its text, in the page's CSS pixels.
function measure(page) {
  return page.evaluate(() => {
    const shown = {};
    for (const element of document.querySelectorAll('.form:not([hidden]) .client > [data-name]')) {
      const style = getComputedStyle(element);
      const texts = [];
      if (element instanceof HTMLInputElement) {
        texts.push(element.getBoundingClientRect().toJSON());
      } else if (element.textContent.trim()) {
        const range = document.createRange();
        range.selectNodeContents(element);
        for (const line of range.getClientRects())
          texts.push(line.toJSON());
      }
      shown[element.dataset.name] = {
        box: element.getBoundingClientRect().toJSON(), texts, fontSize: parseFloat(style.fontSize),
        inputMode: element.getAttribute('inputmode'), enterKeyHint: element.getAttribute('enterkeyhint'),
        contentFits: element.scrollWidth <= element.clientWidth + 1 && element.scrollHeight <= element.clientHeight + 1,
      };
    }
    const closeBox = document.querySelector('.form:not([hidden]) .close-box').getBoundingClientRect().toJSON();
    const caption = document.querySelector('.form:not([hidden]) .title-bar .caption');
    return {
      shown, closeBox, captionFontSize: parseFloat(getComputedStyle(caption).fontSize),
      captionFits: caption.scrollWidth <= caption.clientWidth + 1,
      anew: document.querySelector('.form:not([hidden])').classList.contains('anew'),
      scrollWidth: document.documentElement.scrollWidth, clientWidth: document.documentElement.clientWidth,
    };
  });
}

const overlap = (a, b, by = 0.5) => a.left < b.right - by && b.left < a.right - by && a.top < b.bottom - by
                                   && b.top < a.bottom - by;

function checkLayout(seen, screen) {
  assert.ok(seen.anew, 'laid out anew');
  assert.ok(seen.scrollWidth <= seen.clientWidth, `sideways scroll: ${seen.scrollWidth} > ${seen.clientWidth}`);
  for (const name of boxesAndButtons) {
    const { box } = seen.shown[name];
    assert.ok(box.width >= 44 && box.height >= 44, `${name} is ${box.width} x ${box.height}`);
  }
  assert.ok(seen.closeBox.width >= 44 && seen.closeBox.height >= 44, 'the close box');
  for (const name of ['Edit1', 'Edit2', 'Edit3']) {
    assert.ok(seen.shown[name].fontSize >= 16, `${name} types at ${seen.shown[name].fontSize} px`);
    assert.equal(seen.shown[name].inputMode, 'decimal');
    assert.equal(seen.shown[name].enterKeyHint, 'done');
  }
  assert.ok(seen.captionFontSize >= 12 && seen.captionFits, 'the caption whole');
  const texts = Object.entries(seen.shown).filter(([, control]) => control.texts.length > 0);
  for (const [name, control] of texts) {
    assert.ok(control.fontSize >= 12, `${name} at ${control.fontSize} px`);
    assert.ok(control.contentFits, `${name} cut`);
    for (const line of control.texts)
      assert.ok(line.left >= 0 && line.right <= screen.width + 0.5, `${name} runs off the screen: ${line.left} .. ${line.right}`);
  }
  // The fraction's bar lies over its numerator on purpose, as in the window laid out.
  const together = new Set(['Label30 Label31', 'Label31 Label30']);
  for (const [name, control] of texts) {
    for (const [other, otherControl] of texts) {
      if (name >= other || together.has(`${name} ${other}`))
        continue;
      for (const a of control.texts)
        for (const b of otherControl.texts)
          assert.ok(!overlap(a, b), `${name} and ${other} overlap`);
    }
    if (name !== 'Image1')
      for (const line of control.texts)
        assert.ok(!overlap(line, seen.shown.Image1.box), `${name} over the chart`);
  }
  const frame = seen.shown.Bevel1.box;
  for (const name of legend)
    for (const line of seen.shown[name].texts)
      assert.ok(line.left >= frame.left && line.right <= frame.right && line.top >= frame.top && line.bottom <= frame.bottom,
                `${name} outside the legend's frame`);
}

// The chart on the screen against the raster: every device pixel one of the raster's pixels
// around the one it stands for, never a blend, and the device pixel at the middle of each
// raster pixel's block that pixel exactly.
async function checkChart(page, screen) {
  const box = await page.$eval(selector('Image1'), (canvas) => canvas.getBoundingClientRect().toJSON());
  assert.ok(box.width >= 300, `the chart ${box.width} CSS pixels wide`);
  const device = { width: Math.round(box.width * screen.ratio), height: Math.round(box.height * screen.ratio) };
  const blocks = device.width / reference.width;
  if (screen.wholeBlocks)
    assert.ok(Number.isInteger(blocks) && device.height === blocks * reference.height,
              `whole blocks fit, but the chart is ${device.width} x ${device.height} device pixels`);
  // A screenshot of whole CSS pixels around it, cut to the chart's device pixels where the
  // browser snapped its corner, within a CSS pixel of where it was laid out.
  const around = { x: Math.max(0, Math.floor(box.x) - 1), y: Math.max(0, Math.floor(box.y) - 1) };
  around.width = Math.ceil(box.right) + 1 - around.x;
  around.height = Math.ceil(box.bottom) + 1 - around.y;
  // Without the overlay scroll bar that scrolling shows for a moment over the chart's right edge.
  const session = await page.createCDPSession();
  await session.send('Emulation.setScrollbarsHidden', { hidden: true });
  const whole = decodePng(await page.screenshot({ clip: around, type: 'png', captureBeyondViewport: false }));
  await session.send('Emulation.setScrollbarsHidden', { hidden: false });
  await session.detach();
  const at = (image, x, y) => image.rgb.subarray((y * image.width + x) * 3, (y * image.width + x) * 3 + 3);
  const cut = (left, top) => {
    const shot = { width: device.width, height: device.height, rgb: Buffer.alloc(device.width * device.height * 3) };
    for (let y = 0; y < shot.height; ++y)
      whole.rgb.copy(shot.rgb, y * shot.width * 3, ((top + y) * whole.width + left) * 3,
                     ((top + y) * whole.width + left + shot.width) * 3);
    return shot;
  };
  const compare = (shot, rows = shot.height) => {
    let blended = 0;
    let wrong = 0;
    for (let y = 0; y < rows; ++y) {
      const rasterY = Math.floor((y + 0.5) * reference.height / shot.height);
      for (let x = 0; x < shot.width; ++x) {
        const rasterX = Math.floor((x + 0.5) * reference.width / shot.width);
        const pixel = at(shot, x, y);
        let near = false;
        for (let dy = -1; dy <= 1 && !near; ++dy)
          for (let dx = -1; dx <= 1 && !near; ++dx) {
            const [nx, ny] = [rasterX + dx, rasterY + dy];
            near = nx >= 0 && ny >= 0 && nx < reference.width && ny < reference.height && at(reference, nx, ny).equals(pixel);
          }
        if (!near)
          ++blended;
      }
    }
    const rasterRows = Math.floor(rows * reference.height / shot.height);
    for (let y = 0; y < rasterRows; ++y)
      for (let x = 0; x < reference.width; ++x) {
        const middle = at(shot, Math.floor((x + 0.5) * shot.width / reference.width),
                          Math.floor((y + 0.5) * shot.height / reference.height));
        if (!middle.equals(at(reference, x, y)))
          ++wrong;
      }
    return { blended, wrong };
  };
  // The corner where the chart's first rows match best, then the whole chart from there.
  const laidOut = [Math.round((box.x - around.x) * screen.ratio), Math.round((box.y - around.y) * screen.ratio)];
  const reach = Math.ceil(screen.ratio);
  let corner = null;
  let fewest = Infinity;
  for (let dy = -reach; dy <= reach; ++dy)
    for (let dx = -reach; dx <= reach; ++dx) {
      const [left, top] = [laidOut[0] + dx, laidOut[1] + dy];
      if (left < 0 || top < 0 || left + device.width > whole.width || top + device.height > whole.height)
        continue;
      const found = compare(cut(left, top), Math.ceil(10 * blocks));
      if (found.blended + found.wrong < fewest) {
        fewest = found.blended + found.wrong;
        corner = [left, top];
      }
    }
  assert.ok(corner, 'the chart within the screenshot');
  const best = compare(cut(...corner));
  const { blended, wrong } = best;
  assert.equal(blended, 0, 'device pixels of no raster pixel around them');
  assert.equal(wrong, 0, `raster pixels shown in another colour (${blocks.toFixed(3)} device pixels each)`);
}

// The four values of t/(t1 + t2) under the chart: their boxes, and where their grid lines are.
function axisValues(page) {
  return page.evaluate(() => {
    const chart = document.querySelector('.form:not([hidden]) [data-name="Image1"]').getBoundingClientRect();
    return ['Label16', 'Label17', 'Label18', 'Label19'].map((name, i) => {
      const box = document.querySelector(`.form:not([hidden]) [data-name="${name}"]`).getBoundingClientRect().toJSON();
      return { name, box, line: chart.left + chart.width * (100 * (i + 1) + 0.5) / 401, chartLeft: chart.left,
               chartRight: chart.right, chartBottom: chart.bottom };
    });
  });
}

// In order along the axis, each under its grid line as far as the chart's edges allow, below the
// chart; on as few rows as keep those of a row apart (8 CSS pixels or more), shared out in turn.
function checkAxisValues(values, { rows: expected } = {}) {
  const tops = [...new Set(values.map((v) => Math.round(v.box.top)))].sort((a, b) => a - b);
  const rowOf = (v) => tops.indexOf(Math.round(v.box.top));
  for (let i = 1; i < values.length; ++i)
    assert.ok(values[i].box.left + values[i].box.width / 2 > values[i - 1].box.left + values[i - 1].box.width / 2,
              `${values[i].name} before ${values[i - 1].name} along the axis`);
  for (const v of values) {
    assert.ok(v.box.top >= v.chartBottom - 0.5, `${v.name} not under the chart`);
    const centre = v.box.left + v.box.width / 2;
    const clamped = Math.min(Math.max(v.line, v.chartLeft + v.box.width / 2), v.chartRight - v.box.width / 2);
    assert.ok(Math.abs(centre - clamped) <= 1, `${v.name} at ${centre}, its grid line at ${v.line}`);
  }
  const apart = (rows) => values.every((v, i) => i < rows
    || values[i].box.left >= values[i - rows].box.right + 8 - 0.5);
  let least = 1;
  while (least < values.length && !apart(least))
    ++least;
  assert.equal(tops.length, least, `${tops.length} rows where ${least} keep them apart`);
  values.forEach((v, i) => assert.equal(rowOf(v), i % least, `${v.name} on row ${rowOf(v)}`));
  if (expected !== undefined)
    assert.equal(tops.length, expected);
}

for (const screen of screens) {
  describe(screen.name, emulated, () => {
    let page;
    before(async () => {
      page = await openOn(screen);
    });
    after(async () => {
      await page?.close();
    });

    test('at start: laid out anew, the focus in k, nothing cut or overlapping, no sideways scroll', async () => {
      checkLayout(await measure(page), screen);
      assert.equal(await page.evaluate(() => document.activeElement?.dataset?.name), 'Edit1');
    });

    test('Tab visits the boxes and buttons in the layout\'s order', async () => {
      await page.focus(selector(cycle[0]));
      for (const name of cycle.slice(1)) {
        await page.keyboard.press('Tab');
        assert.equal(await page.evaluate(() => document.activeElement?.dataset?.name), name);
      }
    });

    test('two curves: the chart the Linux raster on the screen, the axis values readable', async () => {
      await drawCurves(page, screen);
      assert.equal(await page.$eval(selector('Label16'), (label) => label.textContent), '8,33333333333333');
      checkLayout(await measure(page), screen);
      checkAxisValues(await axisValues(page));
      await checkChart(page, screen);
      assert.deepEqual(page.messages, []);
    });

    test('short axis values stand on one row, each under its grid line', async () => {
      await press(page, screen, 'Button2');
      await typeInto(page, screen, 'Edit1', '2');
      await typeInto(page, screen, 'Edit2', '1');
      await typeInto(page, screen, 'Edit3', '4');
      await press(page, screen, 'Button1');
      await page.evaluate(() => document.activeElement.blur());
      await nextFrame(page);
      assert.equal(await page.$eval(selector('Label19'), (label) => label.textContent), '20');
      checkAxisValues(await axisValues(page), { rows: 1 });
      checkLayout(await measure(page), screen);
    });
  });
}

describe('the error box on a phone', emulated, () => {
  const screen = screens[0];
  let page;
  before(async () => {
    page = await openOn(screen);
  });
  after(async () => {
    await page?.close();
  });

  test('inside the screen, its text at 16 px, its button for a finger; the view back on the window once closed', async () => {
    // Zoomed in on the chart, as a student reading it might be, when the box comes.
    const session = await page.createCDPSession();
    await session.send('Emulation.setPageScaleFactor', { pageScaleFactor: 3 });
    await press(page, screen, 'Edit1');
    await page.evaluate(() => document.querySelector('[data-name="Button1"]').click());
    await waitForErrorBox(page);
    const shown = await page.evaluate(() => {
      const dialog = document.querySelector('dialog.message-box[open]');
      return { box: dialog.getBoundingClientRect().toJSON(), ok: dialog.querySelector('button').getBoundingClientRect().toJSON(),
               fontSize: parseFloat(getComputedStyle(dialog.querySelector('.text')).fontSize) };
    });
    assert.ok(shown.box.left >= 0 && shown.box.right <= screen.width, `the box from ${shown.box.left} to ${shown.box.right}`);
    assert.ok(shown.ok.width >= 44 && shown.ok.height >= 44, `OK is ${shown.ok.width} x ${shown.ok.height}`);
    assert.ok(shown.fontSize >= 16);
    // The person moves the view to read the box, then closes it.
    await page.evaluate(() => window.scrollTo(document.documentElement.scrollWidth, 400));
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.querySelector('dialog.message-box'));
    const view = await page.evaluate(() => {
      const box = document.activeElement.getBoundingClientRect();
      const v = window.visualViewport;
      return { focused: document.activeElement.dataset.name, left: box.left + scrollX, right: box.right + scrollX,
               top: box.top + scrollY, bottom: box.bottom + scrollY,
               viewLeft: v.pageLeft, viewRight: v.pageLeft + v.width, viewTop: v.pageTop, viewBottom: v.pageTop + v.height };
    });
    assert.equal(view.focused, 'Edit1');
    // In view across, and down but for a pixel or two of its frame.
    const down = Math.min(view.bottom, view.viewBottom) - Math.max(view.top, view.viewTop);
    assert.ok(view.left < view.viewRight && view.right > view.viewLeft && down >= view.bottom - view.top - 2,
              `the k box out of view: ${JSON.stringify(view)}`);
    await session.send('Emulation.setPageScaleFactor', { pageScaleFactor: 1 });
  });
});

describe('what a finger reaches', emulated, () => {
  const screen = screens[0];
  let page;
  before(async () => {
    page = await openOn(screen);
    await drawCurves(page, screen);
  });
  after(async () => {
    await page?.close();
  });

  test('a tap on a locked box shows its hint inside the screen, until the next touch', async () => {
    await page.tap(selector('Edit2'));
    const hint = await page.evaluate(() => {
      const bubble = document.querySelector('.touch-hint');
      return bubble && { text: bubble.textContent, box: bubble.getBoundingClientRect().toJSON() };
    });
    assert.equal(hint?.text, await page.$eval(selector('Edit2'), (box) => box.title));
    assert.match(hint.text, /Очистить/);
    assert.ok(hint.box.left >= 0 && hint.box.right <= screen.width);
    await page.tap(selector('Label15'));
    assert.equal(await page.$('.touch-hint'), null);
  });

  test('a long press on the chart opens its menu, every command for a finger', async () => {
    const chart = await page.$eval(selector('Image1'), (canvas) => {
      const box = canvas.getBoundingClientRect();
      return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    });
    await page.touchscreen.touchStart(chart.x, chart.y);
    await page.waitForSelector('.context-menu', { timeout: 3000 });
    await page.touchscreen.touchEnd();
    const items = await page.$$eval('.context-menu button', (buttons) =>
      buttons.map((button) => ({ caption: button.firstChild.textContent, height: button.getBoundingClientRect().height })));
    assert.deepEqual(items.map((item) => item.caption), ['Копировать', 'Копировать таблицу значений', 'Сохранить рисунок…',
                                                         'Сохранить рисунок SVG…', 'Печать…']);
    for (const item of items)
      assert.ok(item.height >= 44, `${item.caption}: ${item.height} px`);
    await page.keyboard.press('Escape');
  });

  // The picture saved is the chart for a report, whatever the phone shows: the Linux edition's
  // picture, at the screen's pixel ratio; the phone's view stays as it was.
  test('the menu\'s «Сохранить рисунок…» saves the chart for a report, as the window lays it out', async () => {
    const downloads = mkdtempSync(path.join(os.tmpdir(), 'operator-reliability-downloads-'));
    const session = await browser.target().createCDPSession();
    try {
      await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
      await page.evaluate(() => window.scrollTo(0, 100));
      const chart = await page.$eval(selector('Image1'), (canvas) => {
        const box = canvas.getBoundingClientRect();
        return { x: box.x + 20, y: box.y + 20 };
      });
      await page.touchscreen.touchStart(chart.x, chart.y);
      await page.waitForSelector('.context-menu', { timeout: 3000 });
      await page.touchscreen.touchEnd();
      const scrolled = await page.evaluate(() => scrollY);
      const buttons = await page.$$('.context-menu button');
      const captions = await Promise.all(buttons.map((button) => button.evaluate((item) => item.firstChild.textContent)));
      await buttons[captions.indexOf('Сохранить рисунок…')].tap();
      let files = [];
      for (let tries = 0; tries < 100 && !(files.includes('График.png') && !files.some((f) => f.endsWith('.crdownload'))); ++tries) {
        await new Promise((resolve) => setTimeout(resolve, 50));
        files = readdirSync(downloads);
      }
      const picture = decodePng(readFileSync(path.join(downloads, 'График.png')));
      assert.deepEqual([picture.width, picture.height], [report.png.width * screen.ratio, report.png.height * screen.ratio]);
      assert.deepEqual(rasterDifferences(picture, reference.rgb, reference.width, reference.height, report.layout.raster, screen.ratio),
                       [], 'the chart\'s raster, each pixel a block');
      const after = await page.evaluate(() => ({ anew: document.querySelector('.form').classList.contains('anew'), y: scrollY }));
      assert.deepEqual(after, { anew: true, y: scrolled });
      assert.ok(scrolled > 0, 'the page was scrolled');
    } finally {
      await session.detach();
      rmSync(downloads, { recursive: true, force: true });
    }
  });

  // A touch screen has no pointer that rests: a tinted button after a tap would look pressed.
  // Last of the group: the tap clears the window.
  test('a tap leaves no tint on the button; the keyboard\'s focus ring is still drawn', async () => {
    const look = () => page.$eval(selector('Button2'), (button) => {
      const style = getComputedStyle(button);
      return { background: style.backgroundColor, outline: `${style.outlineStyle} ${style.outlineWidth}` };
    });
    const untouched = await look();
    assert.equal(await page.evaluate(() => matchMedia('(hover: hover)').matches), false);
    await page.tap(selector('Button2'));
    await nextFrame(page);
    assert.equal((await look()).background, untouched.background, 'tinted after the tap');
    await page.focus(selector('Button1'));
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.name), 'Button2');
    assert.equal((await look()).outline, 'solid 2px');
  });
});

describe('started again on a phone', emulated, () => {
  const screen = screens[0];
  let page;
  before(async () => {
    page = await openOn(screen);
    await press(page, screen, 'Button3');
    await page.tap('#restart');
    await waitForProgram(page);
    await drawCurves(page, screen);
  });
  after(async () => {
    await page?.close();
  });

  // The program that ended leaves no listener behind to answer a finger a second time.
  test('a tap shows one hint, a long press opens one menu', async () => {
    await page.tap(selector('Edit2'));
    assert.equal((await page.$$('.touch-hint')).length, 1);
    const chart = await page.$eval(selector('Image1'), (canvas) => {
      const box = canvas.getBoundingClientRect();
      return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    });
    await page.touchscreen.touchStart(chart.x, chart.y);
    await page.waitForSelector('.context-menu', { timeout: 3000 });
    await new Promise((resolve) => setTimeout(resolve, 1000));
    await page.touchscreen.touchEnd();
    assert.equal((await page.$$('.context-menu')).length, 1);
    await page.keyboard.press('Escape');
    assert.ok(await page.$eval('.form', (form) => form.classList.contains('anew')), 'laid out anew again');
  });
});

describe('for a screen reader', emulated, () => {
  let page;
  before(async () => {
    page = await openOn(screens[0]);
  });
  after(async () => {
    await page?.close();
  });

  // The live region's text as the accessibility tree has it: a polite status.
  async function status() {
    const tree = await page.accessibility.snapshot({ interestingOnly: false });
    const found = [];
    const visit = (node) => {
      if (node.role === 'status')
        found.push((node.children ?? []).map((child) => child.name).join(''));
      for (const child of node.children ?? [])
        visit(child);
    };
    visit(tree);
    return found;
  }

  test('a polite live region says nothing at start, then what each calculation drew', async () => {
    assert.equal(await page.$eval('.form [role="status"]', (region) => region.getAttribute('aria-live')), 'polite');
    assert.deepEqual(await status(), ['']);
    await drawCurves(page, screens[0]);
    const description = await page.$eval(selector('Image1'), (canvas) => canvas.title);
    assert.match(description, /^Кривых: 2; .*Чёрная: k = 0,5\. Зелёная: k = 2\./);
    assert.deepEqual(await status(), [description]);
    await press(page, screens[0], 'Button2');
    assert.deepEqual(await status(), ['Сетка без кривых. Значения в точках: Ctrl+G, затем стрелки.']);
  });
});

describe('where the screen holds the window', emulated, () => {
  // The window's width with its frame and the page's margins: 707 + 2 + 2 x 24.
  const needed = layout.form.clientWidth + 2 + 48;

  for (const [width, anew] of [[needed, false], [needed - 1, true]]) {
    test(`a window ${width} pixels wide is ${anew ? '' : 'not '}laid out anew`, async () => {
      const page = await openOn({ width, height: 600, ratio: 1, touch: false });
      const seen = await measure(page);
      assert.equal(seen.anew, anew);
      if (!anew) {
        for (const row of layout.rows.filter((r) => r.kind !== 'Label'))
          assert.deepEqual(await page.$eval(selector(row.name), (element) => {
            const client = element.closest('.client').getBoundingClientRect();
            const box = element.getBoundingClientRect();
            return { left: box.left - client.left, top: box.top - client.top, width: box.width, height: box.height };
          }), row.bounds, row.name);
      }
      await page.close();
    });
  }

  test('text enlarged past the layout\'s font (a minimum font size of 16): laid out anew, nothing overlapping', async () => {
    const enlarged = await launchBrowser({ language: 'ru-RU', preferences: { webkit: { webprefs: { minimum_font_size: 16 } } } });
    try {
      const screen = { width: 800, height: 600, ratio: 1, touch: false };
      const page = await openOn(screen, enlarged);
      await drawCurves(page, screen);
      const seen = await measure(page);
      assert.ok(seen.shown.Label1.fontSize >= 16, 'the browser enlarges the text');
      checkLayout(seen, screen);
    } finally {
      await enlarged.close();
    }
  });
});
