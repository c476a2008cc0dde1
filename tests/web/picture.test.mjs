// Every pixel of the window as the page opens, against the picture of it committed for Chromium
// at a pixel ratio of 1: a control a pixel off its drawn place, or drawn otherwise, fails here,
// where comparing each element's rectangle with its row cannot tell the row itself moved. The
// inside of each edit box is left out, since the caret blinks there (a magenta block in the
// pictures); each engine draws text its own way, so the picture is Chromium's alone.
//
// OPERATOR_RELIABILITY_UPDATE_PICTURES=1 writes the picture shown as the reference instead
// (scripts/reference-pictures.sh).

import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { decodePng, engine, launchBrowser, openProgram, projectRoot, siteDirectory, startSite } from './harness.mjs';
import { readLayout } from './layout.mjs';
import { encodePng } from './png.mjs';

const layout = readLayout();
const referencePath = path.join(projectRoot, 'tests/web/main-window.png');
const shownPath = path.join(path.dirname(siteDirectory), 'main-window.shown.png');
const editFrame = 2;  // the box's sunken frame, which stays in the comparison
const leftOut = [0xff, 0x00, 0xff];

const chromiumOnly = { skip: engine !== 'chromium' ? 'the reference is Chromium\'s drawing of the text' : false };

let site;
let browser;

before(async () => {
  if (chromiumOnly.skip)
    return;
  site = await startSite();
  browser = await launchBrowser({ language: 'ru-RU' });
});

after(async () => {
  await browser?.close();
  await site?.close();
});

function withoutCarets(picture) {
  for (const row of layout.rows.filter((r) => r.kind === 'Edit')) {
    const { left, top, width, height } = row.bounds;
    for (let y = top + editFrame; y < top + height - editFrame; ++y) {
      for (let x = left + editFrame; x < left + width - editFrame; ++x)
        picture.rgb.set(leftOut, (y * picture.width + x) * 3);
    }
  }
  return picture;
}

// How many pixels differ, within which rectangle, the first few, and the rows whose bounds hold
// them; the differing pixels red in a faded copy.
function compare(shown, reference) {
  let count = 0;
  let left = shown.width, top = shown.height, right = -1, bottom = -1;
  const first = [];
  const inRow = new Map();
  let onTheFace = 0;
  const marked = Buffer.from(shown.rgb);
  for (let y = 0; y < shown.height; ++y) {
    for (let x = 0; x < shown.width; ++x) {
      const at = (y * shown.width + x) * 3;
      const is = shown.rgb.subarray(at, at + 3);
      const was = reference.rgb.subarray(at, at + 3);
      if (is.equals(was)) {
        for (let c = 0; c < 3; ++c)
          marked[at + c] = 0x80 + (is[c] >> 1);
        continue;
      }
      marked.set([0xff, 0, 0], at);
      if (++count <= 5)
        first.push(`(${x}, ${y}) shows ${is.toString('hex')}, the reference ${was.toString('hex')}`);
      left = Math.min(left, x); top = Math.min(top, y); right = Math.max(right, x); bottom = Math.max(bottom, y);
      const rows = layout.rows.filter(({ bounds: b }) => x >= b.left && x < b.left + b.width && y >= b.top && y < b.top + b.height);
      for (const row of rows)
        inRow.set(row.name, (inRow.get(row.name) ?? 0) + 1);
      onTheFace += rows.length === 0 ? 1 : 0;
    }
  }
  const where = [...inRow].map(([name, n]) => `${name} (${n})`);
  if (onTheFace)
    where.push(`the form's face outside every row (${onTheFace})`);
  return { count, left, top, right, bottom, first, where, marked };
}

test('the window shows its reference picture, pixel for pixel', chromiumOnly, async (t) => {
  const page = await openProgram(browser, site.url);
  // The pointer off the window, so that no control shows it hovering, and every face loaded.
  await page.mouse.move(799, 599);
  await page.evaluate(() => document.fonts.ready.then(() => undefined));
  const client = await page.$('.form:not([hidden]) .client');
  const shown = withoutCarets(decodePng(await client.screenshot()));
  await page.close();
  assert.deepEqual([shown.width, shown.height], [layout.form.clientWidth, layout.form.clientHeight]);
  if (process.env.OPERATOR_RELIABILITY_UPDATE_PICTURES === '1') {
    writeFileSync(referencePath, encodePng(shown));
    t.skip(`written as the reference: ${referencePath}`);
    return;
  }

  const reference = decodePng(readFileSync(referencePath));
  assert.deepEqual([reference.width, reference.height], [shown.width, shown.height], 'the reference\'s size');
  const found = compare(shown, reference);
  if (found.count === 0)
    return;
  writeFileSync(shownPath, encodePng(shown));
  const differencePath = shownPath.replace(/\.png$/, '.difference.png');
  writeFileSync(differencePath, encodePng({ ...shown, rgb: found.marked }));
  assert.fail(`${found.count} pixels differ from ${referencePath}, from (${found.left}, ${found.top}) to `
              + `(${found.right}, ${found.bottom}), in the bounds of: ${found.where.join(', ')}\n  ${found.first.join('\n  ')}\n`
              + `the picture shown is ${shownPath}; after looking at it, scripts/reference-pictures.sh takes it as `
              + `${referencePath}\nthe differing pixels are red in ${differencePath}`);
});
