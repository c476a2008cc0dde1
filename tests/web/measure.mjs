// The web edition's figures, measured, not tested: the site's transfer size gzipped, the time
// from navigation to the first possible click in headless Chromium on the local server, and a
// calculation's cost on the page, its command and its canvas repaint apart.
//
//   node tests/web/measure.mjs [RUNS]        (scripts/web.sh measure builds the site first)
//
// "Ready to click" is the moment the window's elements, with their listeners, stand visible on
// the page with the focus in the k box: the first task after the program's start, when the
// browser can dispatch a click to "Рассчет". Each load is a cold one, in a browser context of
// its own with an empty cache. The page is served cross-origin isolated here, so that its clock
// has microseconds; that changes nothing of what it runs.

import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import { launchBrowser, siteDirectory } from './harness.mjs';
import { serve } from '../../web/serve.mjs';

const runs = Number(process.argv[2] || 20);

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}

const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
const ms = (value) => `${value.toFixed(2)} ms`;

// --- Size -----------------------------------------------------------------------------------

const files = readdirSync(siteDirectory).sort();
let raw = 0;
let packed = 0;
console.log('The site, file by file (gzip -9):');
for (const file of files) {
  const bytes = readFileSync(path.join(siteDirectory, file));
  const gzipped = gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  packed += gzipped;
  console.log(`  ${file.padEnd(28)} ${kib(bytes.length).padStart(10)} ${kib(gzipped).padStart(10)}`);
}
console.log(`  ${'all'.padEnd(28)} ${kib(raw).padStart(10)} ${kib(packed).padStart(10)}`);

// --- Start ----------------------------------------------------------------------------------

const site = await serve(siteDirectory, 0, { isolated: true });
const browser = await launchBrowser();
try {
  const ready = [];
  let transferred = 0;
  for (let run = 0; run < runs; ++run) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(() => {
      new MutationObserver((changes, observer) => {
        const button = document.querySelector('.form:not([hidden]) [data-name="Button1"]');
        if (button && document.activeElement?.dataset?.name === 'Edit1') {
          window.readyToClick = performance.now();
          observer.disconnect();
        }
      }).observe(document, { subtree: true, childList: true, attributes: true });
    });
    const session = await page.createCDPSession();
    await session.send('Network.enable');
    let bytes = 0;
    session.on('Network.loadingFinished', (event) => { bytes += event.encodedDataLength; });
    await page.goto(site.url);
    await page.waitForFunction(() => window.readyToClick !== undefined);
    ready.push(await page.evaluate(() => window.readyToClick));
    transferred = bytes;
    await context.close();
  }
  console.log(`\nTransferred by the browser for one load (headers included): ${kib(transferred)}`);
  console.log(`Navigation to the first possible click, ${runs} cold loads: median ${ms(median(ready))}, `
              + `90th percentile ${ms(percentile(ready, 90))}, fastest ${ms(Math.min(...ready))}`);

  // --- A calculation ------------------------------------------------------------------------

  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    // Every frame callback timed: the picture's repaint is the program's only one.
    const request = window.requestAnimationFrame.bind(window);
    window.untimedFrame = request;
    window.frameCallbackTimes = [];
    window.requestAnimationFrame = (callback) => request((time) => {
      const start = performance.now();
      callback(time);
      window.frameCallbackTimes.push(performance.now() - start);
    });
  });
  await page.goto(site.url);
  await page.waitForFunction(() => document.activeElement?.dataset?.name === 'Edit1');
  const figures = await page.evaluate(async (count) => {
    const box = (name) => document.querySelector(`.form:not([hidden]) [data-name="${name}"]`);
    const set = (name, value) => { box(name).value = value; };
    set('Edit2', '5');
    set('Edit3', '5');
    const commands = [];
    let failed = 0;
    window.frameCallbackTimes = [];
    for (let i = 0; i < count; ++i) {
      set('Edit1', String(1 + (i % 7) / 2));
      const start = performance.now();
      box('Button1').click();  // dispatched at once: the whole command, in the program
      commands.push(performance.now() - start);
      if (box('Label19').textContent !== '10')
        ++failed;
      await new Promise((resolve) => window.untimedFrame(resolve));
      if (i % 3 === 2) {
        box('Button2').click();
        set('Edit2', '5');
        set('Edit3', '5');
      }
    }
    return { commands, repaints: window.frameCallbackTimes, isolated: crossOriginIsolated,
             boxes: document.querySelectorAll('dialog').length, failed };
  }, 300);
  if (figures.boxes !== 0 || figures.failed !== 0)
    throw new Error(`${figures.failed} calculations failed, ${figures.boxes} error boxes`);
  const repaints = figures.repaints;
  console.log(`\nA calculation on the page (${figures.commands.length} commands, clock isolated: ${figures.isolated}):`);
  console.log(`  the command ("Рассчет" clicked to its handler's return): median ${ms(median(figures.commands))}, `
              + `90th percentile ${ms(percentile(figures.commands, 90))}`);
  console.log(`  the canvas repaint at the next frame (raster to ImageData, putImageData): median ${ms(median(repaints))}, `
              + `90th percentile ${ms(percentile(repaints, 90))}`);
} finally {
  await browser.close();
  await new Promise((resolve) => site.server.close(resolve));
}
