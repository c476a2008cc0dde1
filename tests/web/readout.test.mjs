// The chart's readout on the page. In every engine: the mouse resting over the chart shows the
// lines the Linux driver's window reads there, in a box inside the window, beside the cursor and
// off the rings, until it leaves; the cursor and the rings drawn over the raster at the screen's
// device pixels, never in it; the keys on the focused chart. In Chromium: a screen reader told of
// the readout when the keys move it, never by the pointer. On a phone (Chromium's emulation): a
// finger dragged sideways along the chart reads it without moving the page sideways, up or down
// it scrolls the page, the readout stays once the finger lifts until a touch elsewhere, and a tap
// still shows the chart's hint.

import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import {
  besideTheSuite, calculate, canvasPixels, decodePng, launchBrowser, needs, nextFrame, openProgram, runDriver,
  selector, startSite, waitForProgram,
} from './harness.mjs';

// k = 0.5, 1 and 2 with t1 = 2 and t2 = 3: black, green and red, far apart below t = 20.
const driverCurves = ['set Edit1 0.5', 'set Edit2 2', 'set Edit3 3', 'click Button1', 'set Edit1 1', 'click Button1',
                      'set Edit1 2', 'click Button1'];
const curves = [{ k: '0.5', colour: 'black' }, { k: '1', colour: 'green' }, { k: '2', colour: 'red' }];
const raster = { width: 401, height: 201 };
// The readout's cursor, and a ring's reach from its centre to the outside of its line.
const cursorColour = [0x1f, 0x5f, 0xbf];
const ringReach = 3.5 + 1.5 / 2;

let site;
let browser;

before(async () => {
  site = await startSite();
  browser = await launchBrowser({ language: 'en-US' });
});

after(async () => {
  await browser?.close();
  await site?.close();
});

// The driver's answers to its commands after the three curves, all but the last one "ok".
function driven(...commands) {
  const answers = runDriver(['form', ...driverCurves, ...commands]);
  assert.ok(answers.slice(0, -1).every((answer) => answer === 'ok'), answers.join('\n'));
  return answers.at(-1);
}

// The lines the Linux window's readout shows at raster pixel (x, y), or after the keys.
function expectedLines(...commands) {
  const answer = driven(...commands, 'readout');
  assert.match(answer, /^ok t = /);
  return answer.slice(3).split('|');
}

// Where each curve's point t is plotted: the vertex of its 2 x 2 pen, in raster pixels.
function vertexOf(k, t) {
  const answers = runDriver([`curve ${k} 2 3`, 'vertices']);
  const [x, y] = answers[1 + t].split(' ').map(Number);
  return { x, y };
}

async function withCurves(options) {
  const page = await openProgram(browser, site.url, options);
  await calculate(page, '0.5', '2', '3');
  await calculate(page, '1');
  await calculate(page, '2');
  await page.mouse.move(0, 0);
  await nextFrame(page);
  return page;
}

const chartBox = (page) => page.$eval(selector('Image1'), (canvas) => canvas.getBoundingClientRect().toJSON());

// The mouse over raster pixel (x, y), a quarter of a pixel into it: WebDriver moves by whole
// CSS pixels. The page hears of the move at a frame of its own, which a loaded machine may give
// later than the next two: it is waited for (for two seconds at most, since a move to where the
// mouse is already may send nothing), and then the frame that paints the readout.
async function pointAt(page, x, y) {
  const box = await chartBox(page);
  const scale = box.width / raster.width;
  await page.evaluate(() => {
    window.pointerArrived = new Promise((resolve) => {
      document.addEventListener('pointermove', () => resolve(), { once: true, capture: true });
      setTimeout(resolve, 2000);
    });
  });
  await page.mouse.move(box.left + (x + 0.25) * scale, box.top + (y + 0.25) * scale);
  await page.evaluate(() => window.pointerArrived);
  await nextFrame(page);
  await nextFrame(page);
}

// What the readout shows, a line a text; null where none shows.
function readout(page) {
  return page.evaluate(() => {
    const box = document.querySelector('.form:not([hidden]) .readout-box');
    return box && !box.hidden && box.getClientRects().length ? Array.from(box.children, (line) => line.textContent) : null;
  });
}

function boxes(page) {
  return page.evaluate(() => {
    const client = document.querySelector('.form:not([hidden]) .client').getBoundingClientRect().toJSON();
    const box = document.querySelector('.form:not([hidden]) .readout-box').getBoundingClientRect().toJSON();
    return { client, box, screen: { width: document.documentElement.clientWidth } };
  });
}

const overlaps = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

// The box of the readout `lines` inside the window, and over neither the cursor nor a ring, which
// scale with the chart; on the side asked for, where asked. Its client box, with the cursor's.
async function checkPlace(page, lines, side) {
  const t = Number(lines[0].match(/^t = (\d+);/)[1]);
  const chart = await chartBox(page);
  const scale = chart.width / raster.width;
  const { client, box, screen } = await boxes(page);
  assert.ok(box.left >= client.left && box.right <= client.right && box.top >= client.top && box.bottom <= client.bottom,
            `the box ${JSON.stringify(box)} outside the window ${JSON.stringify(client)}`);
  assert.ok(box.left >= 0 && box.right <= screen.width, `the box from ${box.left} to ${box.right} off the screen`);
  const vertices = curves.map((curve) => vertexOf(curve.k, t));
  const cursor = { left: chart.left + vertices[0].x * scale, right: chart.left + (vertices[0].x + 1) * scale,
                   top: chart.top, bottom: chart.bottom };
  assert.ok(!overlaps(box, cursor), 'the box over the cursor');
  for (const vertex of vertices) {
    const centre = { x: chart.left + (vertex.x + 1) * scale, y: chart.top + (vertex.y + 1) * scale };
    const ring = { left: centre.x - ringReach * scale, right: centre.x + ringReach * scale,
                   top: centre.y - ringReach * scale, bottom: centre.y + ringReach * scale };
    assert.ok(!overlaps(box, ring), `the box over the ring at ${JSON.stringify(vertex)}`);
  }
  if (side === 'right')
    assert.ok(box.left >= cursor.right, 'the box right of the cursor');
  if (side === 'left')
    assert.ok(box.right <= cursor.left, 'the box left of the cursor');
}

async function press(page, ...keys) {
  for (const key of keys.slice(0, -1))
    await page.keyboard.down(key);
  await page.keyboard.press(keys.at(-1));
  for (const key of keys.slice(0, -1).reverse())
    await page.keyboard.up(key);
  await nextFrame(page);
}

describe('the mouse over the chart', () => {
  let page;
  before(async () => {
    page = await withCurves();
  });
  after(async () => {
    await page?.close();
  });

  // At the left edge the box stands right of the cursor, at the right edge left of it.
  const points = [
    { x: 0, y: 100, side: 'right' },
    { x: 40, y: 100 },
    { x: 200, y: 150 },
    { x: 400, y: 10, side: 'left' },
  ];
  for (const point of points) {
    test(`at raster pixel (${point.x}, ${point.y}): the window's lines, inside it, beside the cursor and off the rings`, async () => {
      await pointAt(page, point.x, point.y);
      const lines = expectedLines(`point ${point.x} ${point.y}`);
      assert.deepEqual(await readout(page), lines);
      assert.equal(await page.$eval(selector('Image1'), (canvas) => canvas.getAttribute('title')), null,
                   'no tooltip while the readout shows');
      await checkPlace(page, lines, point.side);
    });
  }

  test('off the chart, the readout goes and the tooltip is back', async () => {
    await pointAt(page, 200, 100);
    assert.ok(await readout(page));
    await page.mouse.move(0, 0);
    await nextFrame(page);
    assert.equal(await readout(page), null);
    assert.match(await page.$eval(selector('Image1'), (canvas) => canvas.title), /^Кривых: 3; /);
    assert.deepEqual(page.messages.filter((message) => /^(error|warn|pageerror)/.test(message)), []);
  });
});

test('laid out anew for a narrow window while it shows: the box goes with the chart, beside the cursor, on the screen',
     needs('resize-with-focus'), async () => {
  const page = await withCurves();
  try {
    // From the keyboard, so that no pointer moves it meanwhile: the last point, at the right edge.
    await page.focus(selector('Edit1'));
    await press(page, 'Control', 'KeyG');
    await press(page, 'End');
    const lines = expectedLines('key Ctrl+G', 'key End');
    assert.deepEqual(await readout(page), lines);
    await page.setViewport({ width: 360, height: 740 });
    await page.waitForFunction(() => document.querySelector('.form:not([hidden])').classList.contains('anew'));
    await nextFrame(page);
    await nextFrame(page);
    assert.deepEqual(await readout(page), lines);
    await checkPlace(page, lines, 'left');
  } finally {
    await page.close();
  }
});

const sameColour = (pixel, colour) => pixel[0] === colour[0] && pixel[1] === colour[1] && pixel[2] === colour[2];
const looksLike = {
  black: ([r, g, b]) => r < 110 && g < 110 && b < 110,
  green: ([r, g, b]) => g > 80 && r < g - 40 && b < g - 40,
  red: ([r, g, b]) => r > 150 && g < r - 80 && b < r - 80,
};

for (const ratio of [1, 2]) {
  test(`at a device pixel ratio of ${ratio}: a sharp cursor and a ring on each curve over the raster, never in it`,
       needs(...(ratio === 1 ? [] : ['pixel-ratio'])), async () => {
    const page = await withCurves({ deviceScaleFactor: ratio });
    try {
      const before = await canvasPixels(page);
      await pointAt(page, 40, 100);
      const t = Number(expectedLines('point 40 100')[0].match(/^t = (\d+);/)[1]);
      const vertices = curves.map((curve) => vertexOf(curve.k, t));
      const chart = await chartBox(page);
      const shot = decodePng(await page.screenshot({ clip: { x: chart.left, y: chart.top, width: chart.width, height: chart.height },
                                                     type: 'png' }));
      assert.deepEqual([shot.width, shot.height], [raster.width * ratio, raster.height * ratio]);
      const at = (x, y) => shot.rgb.subarray((y * shot.width + x) * 3, (y * shot.width + x) * 3 + 3);
      const cursorPixels = (x) => {
        let count = 0;
        for (let y = 0; y < shot.height; ++y)
          count += sameColour(at(x, y), cursorColour) ? 1 : 0;
        return count;
      };
      // The cursor's column exactly: each of its device pixels the cursor's colour down the
      // chart but for the rings over it, none beside it.
      const column = vertices[0].x * ratio;
      for (let x = column; x < column + ratio; ++x)
        assert.ok(cursorPixels(x) >= shot.height * 0.85, `device column ${x}: ${cursorPixels(x)} of ${shot.height} the cursor's`);
      assert.equal(cursorPixels(column - 1), 0, 'the cursor spills left');
      assert.equal(cursorPixels(column + ratio), 0, 'the cursor spills right');
      // Each ring: white inside, over the curve's own point; its line in the curve's colour.
      curves.forEach((curve, i) => {
        const centre = { x: vertices[i].x + 1, y: vertices[i].y + 1 };
        assert.deepEqual(Array.from(at(Math.floor(centre.x * ratio), Math.floor(centre.y * ratio))), [255, 255, 255],
                         `the inside of the ${curve.colour} ring`);
        const line = at(Math.floor((centre.x + 3.5) * ratio), Math.floor(centre.y * ratio));
        assert.ok(looksLike[curve.colour](line), `the ${curve.colour} ring's line is ${Array.from(line)}`);
      });
      assert.ok((await canvasPixels(page)).equals(before), 'the readout is in the raster');
    } finally {
      await page.close();
    }
  });
}

describe('the keys on the chart', besideTheSuite, () => {
  let page;
  before(async () => {
    page = await withCurves();
  });
  after(async () => {
    await page?.close();
  });

  const focused = () => page.evaluate(() => document.activeElement?.dataset?.name ?? null);

  test('Ctrl+G from k, then the arrows, Home, End, Page Up and Down move it as in the Linux window', async () => {
    await page.focus(selector('Edit1'));
    await press(page, 'Control', 'KeyG');
    assert.equal(await focused(), 'Image1');
    assert.deepEqual(await readout(page), expectedLines('key Ctrl+G'));
    const keys = [['ArrowRight', 'Right'], ['End', 'End'], ['PageDown', 'PageDown'], ['ArrowLeft', 'Left'],
                  ['PageUp', 'PageUp'], ['Home', 'Home']];
    const pressed = ['key Ctrl+G'];
    for (const [key, driverKey] of keys) {
      await press(page, key);
      pressed.push(`key ${driverKey}`);
      assert.deepEqual(await readout(page), expectedLines(...pressed), `after ${key}`);
    }
  });

  test('Escape hides it and gives k the focus back; Tab from the chart goes on from k', async () => {
    await page.focus(selector('Edit1'));
    await press(page, 'Control', 'KeyG');
    await press(page, 'Escape');
    assert.equal(await readout(page), null);
    assert.equal(await focused(), 'Edit1');
    await press(page, 'Control', 'KeyG');
    assert.ok(await readout(page));
    await press(page, 'Tab');
    // t1 and t2 are locked: the cycle's next is «Рассчет».
    assert.equal(await focused(), 'Button1');
    assert.equal(await readout(page), null);
  });
});

describe('for a screen reader', needs('accessibility', 'keyboard-input'), () => {
  let page;
  before(async () => {
    page = await withCurves();
  });
  after(async () => {
    await page?.close();
  });

  // The status region's text, and every other text of the tree, as the accessibility tree has them.
  async function heard() {
    const tree = await page.accessibility.snapshot({ interestingOnly: false });
    const status = [];
    const elsewhere = [];
    const visit = (node, inStatus) => {
      const here = inStatus || node.role === 'status';
      if (node.role === 'status')
        status.push((node.children ?? []).map((child) => child.name).join(''));
      else if (!here && node.name)
        elsewhere.push(node.name);
      for (const child of node.children ?? [])
        visit(child, here);
    };
    visit(tree, false);
    return { status, elsewhere };
  }

  test('the pointer\'s readout is not said; the keys\' is, in the status region, lines and all', async () => {
    const description = await page.$eval(selector('Image1'), (canvas) => canvas.title);
    assert.deepEqual((await heard()).status, [description]);
    await pointAt(page, 200, 100);
    const shown = await readout(page);
    assert.ok(shown);
    let now = await heard();
    assert.deepEqual(now.status, [description], 'the pointer\'s readout said');
    assert.ok(!now.elsewhere.some((name) => name.includes(shown[1])), 'the readout\'s box in the tree');

    await page.focus(selector('Edit1'));
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyG');
    await page.keyboard.up('Control');
    await page.keyboard.press('ArrowLeft');
    await nextFrame(page);
    const moved = await readout(page);
    assert.deepEqual(moved, expectedLines('point 200 100', 'key Ctrl+G', 'key Left'));
    now = await heard();
    assert.deepEqual(now.status, [moved.join('\n')]);
    assert.ok(!now.elsewhere.some((name) => name.includes(moved[1])), 'the readout\'s box in the tree');
  });
});

// --- On a phone -------------------------------------------------------------------------------

const phone = { width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

describe('a finger on the chart of a phone', needs('device-emulation'), () => {
  let page;
  before(async () => {
    page = await browser.newPage();
    await page.setViewport(phone);
    await page.goto(site.url);
    await waitForProgram(page);
    const type = async (name, value) => {
      await page.tap(selector(name));
      await page.$eval(selector(name), (box) => box.select());
      await page.keyboard.press('Backspace');
      await page.keyboard.type(value);
    };
    await type('Edit1', '0.5');
    await type('Edit2', '2');
    await type('Edit3', '3');
    await page.tap(selector('Button1'));
    for (const k of ['1', '2']) {
      await type('Edit1', k);
      await page.tap(selector('Button1'));
    }
    await page.evaluate(() => document.activeElement.blur());
    await nextFrame(page);
  });
  after(async () => {
    await page?.close();
  });

  // The view: the page's scroll and the visual viewport's, which a pinch zoom lets move sideways.
  const view = () => page.evaluate(() => ({ x: scrollX, y: scrollY, left: visualViewport.pageLeft, top: visualViewport.pageTop }));
  const settle = () => new Promise((resolve) => setTimeout(resolve, 300));
  // The part of a control that the screen shows, zoomed in or not, in the page's CSS pixels,
  // where the touches go.
  const onScreen = (name) => page.$eval(selector(name), (element) => {
    const box = element.getBoundingClientRect();
    const v = visualViewport;
    const left = Math.max(box.left, v.offsetLeft);
    const top = Math.max(box.top, v.offsetTop);
    return { left, top, width: Math.min(box.right, v.offsetLeft + v.width) - left,
             height: Math.min(box.bottom, v.offsetTop + v.height) - top };
  });
  async function drag(from, to, steps = 10) {
    await page.touchscreen.touchStart(from.x, from.y);
    const seen = [];
    for (let i = 1; i <= steps; ++i) {
      await page.touchscreen.touchMove(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
      await nextFrame(page);
      seen.push({ lines: await readout(page), view: await view(), ...(await boxes(page).catch(() => ({}))) });
    }
    await page.touchscreen.touchEnd();
    await settle();
    return seen;
  }

  test('a tap shows the chart\'s hint, and no readout', async () => {
    await page.tap(selector('Image1'));
    const hint = await page.evaluate(() => document.querySelector('.touch-hint')?.textContent);
    assert.match(hint ?? '', /^Кривых: 3; /);
    assert.equal(await readout(page), null);
    assert.notEqual(await page.evaluate(() => document.activeElement?.dataset?.name), 'Image1');
  });

  test('dragged sideways along it: the lines under the finger, the box inside the screen, the page still', async () => {
    const chart = await onScreen('Image1');
    const before = await view();
    const y = chart.top + chart.height * 0.6;
    const seen = await drag({ x: chart.left + 4, y }, { x: chart.left + chart.width - 2, y });
    for (const step of seen) {
      assert.ok(step.lines, 'no readout');
      assert.deepEqual(step.view, before, 'the page moved');
      assert.ok(step.box.left >= 0 && step.box.right <= step.screen.width, `the box from ${step.box.left} to ${step.box.right}`);
    }
    const ts = seen.map((step) => Number(step.lines[0].match(/^t = (\d+);/)[1]));
    assert.ok(ts.every((t, i) => i === 0 || t > ts[i - 1]), `t along the drag: ${ts}`);
    // Where the finger lifted, as the Linux window reads its raster pixel there.
    const x = Math.floor((chart.width - 2) * raster.width / chart.width);
    const down = Math.floor((y - chart.top) * raster.height / chart.height);
    assert.deepEqual(await readout(page), expectedLines(`point ${x} ${down}`), 'gone once the finger lifted');
  });

  test('a touch elsewhere takes it away and brings the hint back', async () => {
    assert.ok(await readout(page));
    await page.tap(selector('Label15'));
    await nextFrame(page);
    assert.equal(await readout(page), null);
    assert.match(await page.$eval(selector('Image1'), (canvas) => canvas.title), /^Кривых: 3; /);
  });

  test('up or down the page scrolls; zoomed in, sideways along the chart it does not, elsewhere it does', async () => {
    await page.evaluate(() => window.scrollTo(0, 0));
    await settle();
    let chart = await onScreen('Image1');
    let before = await view();
    await drag({ x: chart.left + chart.width / 2, y: chart.top + chart.height - 4 },
               { x: chart.left + chart.width / 2, y: chart.top + 4 });
    const scrolled = await view();
    assert.ok(scrolled.y > before.y, `not scrolled: ${JSON.stringify(scrolled)}`);
    assert.equal(await readout(page), null, 'read while scrolling');

    const session = await page.createCDPSession();
    try {
      await session.send('Emulation.setPageScaleFactor', { pageScaleFactor: 2 });
      await settle();
      chart = await onScreen('Image1');
      before = await view();
      const y = chart.top + chart.height / 2;
      const seen = await drag({ x: chart.left + chart.width - 10, y }, { x: chart.left + 10, y });
      assert.ok(seen.every((step) => step.lines), 'no readout');
      assert.deepEqual(await view(), before, 'the page moved sideways under the chart');

      const button = await onScreen('Button1');
      const at = { x: button.left + button.width - 10, y: button.top + button.height / 2 };
      await drag(at, { x: button.left + 10, y: at.y });
      assert.notEqual((await view()).left, before.left, 'a drag beside the chart did not move the page: the case proves nothing');
    } finally {
      await session.send('Emulation.setPageScaleFactor', { pageScaleFactor: 1 });
      await session.detach();
    }
  });
});
