// The pictures of the page that the README and docs/web.md show, taken in headless Chromium in
// Russian: the window as it opens, with three curves, the chart for a report that Ctrl+S saves
// of them and the page Chromium prints of them (to a PDF file, rendered by pdftoppm), with the
// mouse resting on the chart and its readout, and with the error box for an empty k box.
//
//   node tests/web/screenshots.mjs [DIRECTORY]      (default docs/; the site must be built)

import { spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { click, launchBrowser, nextFrame, openProgram, projectRoot, selector, startSite, typeInto } from './harness.mjs';

const output = path.resolve(process.argv[2] || path.join(projectRoot, 'docs'));
const site = await startSite();
const scratch = mkdtempSync(path.join(os.tmpdir(), 'operator-reliability-screenshots-'));
const browser = await launchBrowser({ language: 'ru-RU', downloads: scratch });
try {
  const page = await openProgram(browser, site.url);
  await page.setViewport({ width: 760, height: 500 });
  await page.screenshot({ path: path.join(output, 'web-window.png') });

  await typeInto(page, 'Edit1', '0,5');
  await typeInto(page, 'Edit2', '2');
  await typeInto(page, 'Edit3', '3');
  await click(page, 'Button1');
  for (const k of ['1', '2']) {
    await typeInto(page, 'Edit1', k);
    await click(page, 'Button1');
  }
  // The pointer off the window, so that no button shows it hovering.
  await page.mouse.move(2, 2);
  await page.screenshot({ path: path.join(output, 'web-curves.png') });

  await page.keyboard.down('Control');
  await page.keyboard.press('KeyS');
  await page.keyboard.up('Control');
  const saved = path.join(scratch, 'График.png');
  for (let tries = 0; tries < 100 && !existsSync(saved); ++tries)
    await new Promise((resolve) => setTimeout(resolve, 50));
  copyFileSync(saved, path.join(output, 'web-saved-chart.png'));
  const printed = path.join(scratch, 'page.pdf');
  writeFileSync(printed, await page.pdf({ format: 'a4' }));
  const render = spawnSync('pdftoppm', ['-r', '100', '-png', '-singlefile', printed, path.join(output, 'web-printed')]);
  if (render.status !== 0)
    throw new Error(`pdftoppm: ${render.stderr}`);

  // Resting over t = 12, where the three curves stand apart.
  const chart = await page.$eval(selector('Image1'), (canvas) => canvas.getBoundingClientRect().toJSON());
  await page.mouse.move(chart.left + 47.5, chart.top + 120);
  await nextFrame(page);
  await page.screenshot({ path: path.join(output, 'web-readout.png') });
  await page.mouse.move(2, 2);

  await click(page, 'Button2');
  await click(page, 'Button1');
  await page.mouse.move(2, 2);
  await page.screenshot({ path: path.join(output, 'web-error.png') });
  console.log(`web-window.png, web-curves.png, web-saved-chart.png, web-printed.png, web-readout.png and web-error.png in ${output}`);
} finally {
  await browser.close();
  await site.close();
  rmSync(scratch, { recursive: true, force: true });
}
