// The window on the page against its layout table: every control's kind, name, text and place,
// the font and colours the rows ask for, the focus at start, the Tab cycle, and what a screen
// reader is told.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  besideTheSuite, bounds, click, decodePng, launchBrowser, needs, nextFrame, openProgram, sameInEveryEngine, selector,
  siteDirectory, startSite, typeInto, waitForErrorBox,
} from './harness.mjs';
import { readLayout } from './layout.mjs';

const layout = readLayout();
const kindClass = { Label: 'label', Edit: 'edit', Button: 'button', Image: 'image', Bevel: 'bevel' };

let site;
let browser;
let page;  // each group of tests starts with a fresh window

before(async () => {
  site = await startSite();
  browser = await launchBrowser();
});

async function freshWindow() {
  await page?.close();
  page = await openProgram(browser, site.url);
}

after(async () => {
  await browser?.close();
  await site?.close();
});

describe('the layout', () => {
  before(freshWindow);

  test('the table has every row of the window', () => {
    assert.equal(layout.rows.length, layout.count);
  });

  test('the window: its caption as the title bar over a fixed client area in the layout font', async () => {
    const form = await page.$eval('.form:not([hidden])', (element) => {
      const client = element.querySelector('.client');
      const style = getComputedStyle(client);
      return {
        caption: element.querySelector('.title-bar .caption').textContent,
        width: client.getBoundingClientRect().width,
        height: client.getBoundingClientRect().height,
        fontFamily: style.fontFamily,
        fontSize: style.fontSize,
        titleAbove: element.querySelector('.title-bar').getBoundingClientRect().bottom <= client.getBoundingClientRect().top,
      };
    });
    assert.equal(form.caption, layout.form.caption);
    assert.equal(form.width, layout.form.clientWidth);
    assert.equal(form.height, layout.form.clientHeight);
    assert.match(form.fontFamily, new RegExp(`^"${layout.form.fontFamily}", `));
    assert.equal(form.fontSize, `${layout.form.fontPixelSize}px`);
    assert.ok(form.titleAbove);
  });

  test('the controls stand in the order of their rows, one element each', async () => {
    const names = await page.$$eval('.form:not([hidden]) .client > [data-name]', (elements) => elements.map((e) => e.dataset.name));
    assert.deepEqual(names, layout.rows.map((row) => row.name));
  });

  for (const row of layout.rows) {
    test(`${row.name}: a ${row.kind.toLowerCase()} with its text at its place`, async () => {
      const shown = await page.$eval(selector(row.name), (element) => {
        const style = getComputedStyle(element);
        return {
          classes: Array.from(element.classList),
          text: element instanceof HTMLInputElement ? element.value : element.textContent,
          disabled: !!element.disabled,
          fontWeight: Number(style.fontWeight),
          fontSize: style.fontSize,
          background: style.backgroundColor,
          formBackground: getComputedStyle(element.closest('.client')).backgroundColor,
          canvas: element instanceof HTMLCanvasElement ? [element.width, element.height] : null,
        };
      });
      const place = await bounds(page, row.name);
      assert.ok(shown.classes.includes(kindClass[row.kind]), `kind: ${shown.classes}`);
      assert.equal(shown.text, row.text);

      if (row.kind === 'Label') {
        // A label sizes itself to its caption: its left and top stay, its width too when it wraps.
        assert.equal(place.left, row.bounds.left);
        assert.equal(place.top, row.bounds.top);
        if (row.options.wordWrap)
          assert.equal(place.width, row.bounds.width);
        else
          assert.equal(place.height, 13, 'one line of the layout font');
        assert.equal(shown.fontWeight >= 700, !!row.options.bold, `weight ${shown.fontWeight}`);
        assert.equal(shown.fontSize, '11px');
        if (row.options.transparent)
          assert.equal(shown.background, 'rgba(0, 0, 0, 0)');
        else
          assert.equal(shown.background, shown.formBackground);
      } else {
        assert.deepEqual(place, row.bounds);
      }
      if (row.kind === 'Edit')
        assert.equal(shown.disabled, false);
      if (row.kind === 'Image')
        assert.deepEqual(shown.canvas, [row.bounds.width, row.bounds.height], 'one raster pixel per CSS pixel');
      if (row.kind === 'Bevel')
        assert.equal(shown.classes.includes('raised'), !row.options.lowered);
    });
  }

  // The page's own colours, not the engine's system colours, which differ from one engine to
  // the next (Firefox's window face is #e9e9ed, WebKitGTK's #c0c0c0 with its text at 80 %
  // black): as they are computed, and as the screen shows them.
  test('the window\'s face, text, boxes and buttons in the page\'s own colours, on the screen too', async () => {
    const colours = await page.$eval('.form:not([hidden]) .client', (client) => {
      const of = (element) => getComputedStyle(element);
      const box = client.querySelector('[data-name="Edit1"]');
      const button = client.querySelector('[data-name="Button1"]');
      return {
        face: of(client).backgroundColor, text: of(client).color, field: of(box).backgroundColor,
        fieldText: of(box).color, button: of(button).backgroundColor, buttonText: of(button).color,
      };
    });
    assert.deepEqual(colours, {
      face: 'rgb(239, 239, 239)', text: 'rgb(0, 0, 0)', field: 'rgb(255, 255, 255)', fieldText: 'rgb(0, 0, 0)',
      button: 'rgb(230, 230, 230)', buttonText: 'rgb(0, 0, 0)',
    });
    // A spot of the bare face between the legend and the chart, and one inside "Очистить".
    const spots = [{ name: 'face', left: 215, top: 10, colour: 'efefef' }];
    const button = await bounds(page, 'Button2');
    spots.push({ name: 'button', left: button.left + 3, top: button.top + 3, colour: 'e6e6e6' });
    const client = await page.$eval('.form:not([hidden]) .client', (element) => {
      const r = element.getBoundingClientRect();
      return { x: r.left, y: r.top };
    });
    for (const spot of spots) {
      const shot = decodePng(await page.screenshot({ clip: { x: client.x + spot.left, y: client.y + spot.top, width: 1, height: 1 } }));
      assert.equal(shot.rgb.toString('hex'), spot.colour, spot.name);
    }
  });

  // Around the window's own controls, one named sans font, where each engine's generic
  // sans-serif is a font of its own (Chromium's Liberation Sans, Firefox's and WebKitGTK's
  // DejaVu Sans): the error box's text is as wide as that font makes it.
  test('the title bar and the error box in the page\'s named font', async () => {
    const title = await page.$eval('.form:not([hidden]) .title-bar', (bar) => getComputedStyle(bar).fontFamily);
    assert.match(title, /^"Liberation Sans", Arial, /);
    await page.focus(selector('Edit1'));
    await click(page, 'Button1');
    await waitForErrorBox(page);
    const box = await page.$eval('dialog.message-box[open] .text', (text) => {
      const context = document.createElement('canvas').getContext('2d');
      context.font = '12px "Liberation Sans"';
      const range = document.createRange();
      range.selectNodeContents(text);
      return { family: getComputedStyle(text).fontFamily, shown: range.getBoundingClientRect().width,
               named: context.measureText(text.textContent).width };
    });
    assert.match(box.family, /^"Liberation Sans", Arial, /);
    assert.ok(Math.abs(box.shown - box.named) < 1, `${box.shown} px wide, ${box.named} px in Liberation Sans`);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.querySelector('dialog.message-box'));
  });

  // Label31's underscores lie over Label30's "t" and are transparent: the fraction bar over its
  // numerator, both visible. The element on top at a point of the "t" is Label31, which lets it
  // show through.
  test('the transparent fraction bar lies over the numerator', async () => {
    const t = await bounds(page, 'Label30');
    const bar = await bounds(page, 'Label31');
    assert.ok(t.left >= bar.left && t.left + t.width <= bar.left + bar.width);
    assert.ok(t.top + t.height > bar.top, 'they overlap');
  });
});

describe('the focus', () => {
  before(freshWindow);

  const cycle = layout.rows.filter((row) => row.tabOrder >= 0).sort((a, b) => a.tabOrder - b.tabOrder).map((row) => row.name);

  const focused = () => page.evaluate(() => document.activeElement?.dataset?.name ?? document.activeElement?.tagName);

  test('the caret stands in the k box at start', besideTheSuite, async () => {
    assert.equal(cycle[0], 'Edit1');
    assert.equal(await focused(), 'Edit1');
  });

  test('Tab visits the boxes and buttons in the layout\'s order, Shift+Tab the other way', besideTheSuite, async () => {
    await page.focus(selector(cycle[0]));
    for (const name of cycle.slice(1)) {
      await page.keyboard.press('Tab');
      assert.equal(await focused(), name);
    }
    for (const name of cycle.slice(0, -1).reverse()) {
      await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      await page.keyboard.up('Shift');
      assert.equal(await focused(), name);
    }
  });

  test('only the boxes and buttons are in the cycle, by their order; the axis values and the chart take the focus by a click', async () => {
    const focusable = await page.$$eval('.form:not([hidden]) .client > [data-name]', (elements) =>
      elements.filter((e) => e.tabIndex >= 0 || (e.tabIndex === -1 && e.hasAttribute('tabindex')))
        .map((e) => [e.dataset.name, e.tabIndex]));
    const inCycle = focusable.filter(([, index]) => index >= 0);
    const byClick = focusable.filter(([, index]) => index < 0).map(([name]) => name).sort();
    // The cycle by the elements' order: every one of it at 0, in the page in the cycle's order,
    // and nothing on the page with a positive tabindex.
    assert.deepEqual(inCycle, cycle.map((name) => [name, 0]));
    assert.deepEqual(byClick, ['Image1', 'Label16', 'Label17', 'Label18', 'Label19']);
    assert.deepEqual(await page.$$eval('[tabindex]', (elements) => elements.filter((e) => e.tabIndex > 0).length), 0);

    await page.click(selector('Image1'));
    assert.equal(await focused(), 'Image1');
  });

  // No button is the window's default: Enter in a box presses nothing; Enter or Space presses
  // the button that has the focus. A press of "Рассчет" with an empty k box shows the error box.
  test('Enter in a box presses nothing; Enter and Space press the focused button', besideTheSuite, async () => {
    await page.focus(selector('Edit1'));
    await page.keyboard.press('Enter');
    await nextFrame(page);
    assert.equal(await page.$('dialog.message-box[open]'), null);
    // The space bar by the character it types: every engine's driver knows that name.
    for (const key of ['Enter', ' ']) {
      await page.focus(selector('Button1'));
      await page.keyboard.press(key);
      assert.notEqual(await waitForErrorBox(page), null, key);
      await page.keyboard.press('Escape');
      await page.waitForFunction(() => !document.querySelector('dialog.message-box'));
      assert.equal(await focused(), 'Button1', 'the focus back where it was');
    }
    await click(page, 'Button2');
  });

  test('Tab passes over the locked boxes', besideTheSuite, async () => {
    await typeInto(page, 'Edit1', '2');
    await typeInto(page, 'Edit2', '5');
    await typeInto(page, 'Edit3', '5');
    await click(page, 'Button1');
    await page.focus(selector('Edit1'));
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'Button1');
    await click(page, 'Button2');
  });
});

describe('for a screen reader', needs('accessibility'), () => {
  before(freshWindow);

  // What the accessibility tree says of the control; null where a reader passes over it.
  async function accessible(name) {
    const element = await page.$(selector(name));
    const node = await page.accessibility.snapshot({ root: element, interestingOnly: false });
    if (!node || (node.role === 'none' && !node.name) || node.role === 'generic' && node.ignored)
      return null;
    return { role: node.role, name: node.name, description: node.description ?? '' };
  }
  const rowOf = (name) => layout.rows.find((row) => row.name === name);

  test('the boxes are named by their prompts and described by the legend beside them', async () => {
    const prompts = layout.rows.filter((row) => row.options.focusControl);
    assert.equal(prompts.length, 3);
    for (const prompt of prompts) {
      const box = rowOf(prompt.options.focusControl);
      assert.deepEqual(await accessible(box.name),
                       { role: 'textbox', name: prompt.text, description: rowOf(box.options.describedBy).text });
    }
  });

  test('the buttons by their captions', async () => {
    for (const row of layout.rows.filter((r) => r.kind === 'Button'))
      assert.deepEqual(await accessible(row.name), { role: 'button', name: row.text, description: '' });
  });

  test('the chart is a picture with its name and a description of what it shows', async () => {
    const chart = layout.rows.find((row) => row.kind === 'Image');
    const keys = ' Значения в точках: Ctrl+G, затем стрелки.';
    assert.deepEqual(await accessible(chart.name),
                     { role: 'image', name: chart.options.accessibleName, description: `Сетка без кривых.${keys}` });

    await typeInto(page, 'Edit1', '2');
    await typeInto(page, 'Edit2', '5');
    await typeInto(page, 'Edit3', '5');
    await click(page, 'Button1');
    assert.equal((await accessible(chart.name)).description,
                 `Кривых: 1; t1 = 5; t2 = 5. Чёрная: k = 2. Под осью t/(t1 + t2): 2.5; 5; 7.5; 10.${keys}`);
    await click(page, 'Button2');
    assert.equal((await accessible(chart.name)).description, `Сетка без кривых.${keys}`);
  });

  test('an axis value with a value says under which t it stands; a blank one is passed over', async () => {
    const values = layout.rows.filter((r) => r.options.accessibleDescription && r.kind === 'Label');
    assert.equal(values.length, 4);
    for (const row of values)
      assert.equal(await accessible(row.name), null, `${row.name} blank`);
    await typeInto(page, 'Edit1', '1');
    await typeInto(page, 'Edit2', '1');
    await typeInto(page, 'Edit3', '2');
    await click(page, 'Button1');
    for (const row of values) {
      const node = await accessible(row.name);
      assert.equal(node?.description, row.options.accessibleDescription, row.name);
    }
    await click(page, 'Button2');
    for (const row of values)
      assert.equal(await accessible(row.name), null, `${row.name} blank again`);
  });

  test('an ornament is passed over', async () => {
    const ornaments = layout.rows.filter((r) => r.options.decorative);
    assert.ok(ornaments.length > 0);
    for (const row of ornaments)
      assert.equal(await accessible(row.name), null, row.name);
  });
});

describe('under a mouse', () => {
  let mouseBrowser;
  before(async () => {
    if (!needs('keyboard-input').skip)
      mouseBrowser = await launchBrowser({ mouse: true });
  });
  after(async () => {
    await mouseBrowser?.close();
  });

  // Under a mouse, a button is tinted while the pointer rests on it, and no longer once it
  // leaves; the keyboard's focus draws its ring.
  test('a button is tinted under the pointer, not after it; the focus ring for the keyboard', needs('keyboard-input'), async () => {
    const page = await openProgram(mouseBrowser, site.url);
    const background = () => page.$eval(selector('Button2'), (button) => getComputedStyle(button).backgroundColor);
    const plain = await background();
    assert.equal(await page.evaluate(() => matchMedia('(hover: hover)').matches), true);
    await page.hover(selector('Button2'));
    assert.equal(await background(), 'rgb(238, 243, 248)');
    await page.mouse.move(1, 1);
    assert.equal(await background(), plain);
    await page.focus(selector('Button1'));
    await page.keyboard.press('Tab');
    const ring = await page.$eval(selector('Button2'), (button) => {
      const style = getComputedStyle(button);
      return `${style.outlineStyle} ${style.outlineWidth} ${style.outlineColor}`;
    });
    assert.equal(ring, 'solid 2px rgb(16, 16, 16)');
    await page.close();
  });

});

// What a search engine or a link's preview shows of the page: a sentence of what it does, in the
// page's language, short enough to be shown whole.
test('the page describes itself in a sentence', sameInEveryEngine, () => {
  const html = readFileSync(path.join(siteDirectory, 'index.html'), 'utf8');
  const described = html.match(/<meta name="description" content="([^"]*)">/);
  assert.ok(described, 'no meta description');
  assert.match(described[1], /^[А-ЯЁ].*вероятност.*\.$/u);
  assert.ok(described[1].length >= 50 && described[1].length <= 160, `${described[1].length} characters`);
});

// Android's launchers cut their own shape out of a maskable icon, keeping at least the circle of
// 40 % of its side: outside it only the background, to every edge and opaque, and the mark all
// inside. The manifest names it for that purpose alone.
test('the manifest\'s maskable icon keeps its mark inside the safe zone', sameInEveryEngine, () => {
  const manifest = JSON.parse(readFileSync(path.join(siteDirectory, 'manifest.webmanifest'), 'utf8'));
  const maskable = manifest.icons.filter((icon) => (icon.purpose || 'any').split(' ').includes('maskable'));
  assert.equal(maskable.length, 1);
  assert.equal(maskable[0].purpose, 'maskable');
  const icon = decodePng(readFileSync(path.join(siteDirectory, maskable[0].src)));
  assert.equal(`${icon.width}x${icon.height}`, maskable[0].sizes);
  const at = (x, y) => icon.rgb.subarray((y * icon.width + x) * 3, (y * icon.width + x) * 3 + 3);
  const background = Buffer.from(at(0, 0));
  const centre = icon.width / 2;
  const safe = 0.4 * icon.width;
  let markOutside = 0;
  let markInside = 0;
  let seeThrough = 0;
  for (let y = 0; y < icon.height; ++y)
    for (let x = 0; x < icon.width; ++x) {
      seeThrough += icon.alpha && icon.alpha[y * icon.width + x] !== 255 ? 1 : 0;
      const mark = !at(x, y).equals(background);
      if (Math.hypot(x + 0.5 - centre, y + 0.5 - centre) > safe)
        markOutside += mark ? 1 : 0;
      else
        markInside += mark ? 1 : 0;
    }
  assert.equal(seeThrough, 0, 'pixels not opaque');
  assert.equal(markOutside, 0, 'pixels of the mark outside the safe zone');
  assert.ok(markInside > 0.2 * Math.PI * safe * safe, `a mark of ${markInside} pixels`);
});
