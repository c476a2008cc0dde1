// The web edition's figures, measured, not tested: the site's transfer size gzipped, and the
// single file's size; the time from navigation to the first possible click in headless
// Chromium on the local server, and a calculation's cost on the page, its command and its
// canvas repaint apart, with a move of the chart's readout beside it in the same run; what a
// first visit and a revisit ask of the server; and the time of a reload with the server gone,
// from the service worker's copy.
//
//   node tests/web/measure.mjs [RUNS]        (scripts/web.sh measure builds the site first)
//
// It prints its figures in Markdown, which scripts/web.sh measure keeps in docs/figures/web.md.
//
// "Ready to click" is the moment the window's elements, with their listeners, stand visible on
// the page with the focus in the k box: the first task after the program's start, when the
// browser can dispatch a click to "Рассчет". Each load is a cold one, in a browser context of
// its own with an empty cache. The page is served cross-origin isolated here, so that its clock
// has microseconds; that changes nothing of what it runs.

import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import { launchBrowser, siteDirectory, singleFilePath, startSite, waitForWorker } from './harness.mjs';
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
const spread = (values) => `median ${ms(median(values))}, 90th percentile ${ms(percentile(values, 90))}`;

// The figures, a row each, printed as one table once every one is measured.
const figures = [];
const figure = (what, value) => figures.push(`| ${what} | ${value} |`);

// --- Size -----------------------------------------------------------------------------------

// What the page loads to start; the rest of the site is the worker and what it keeps besides
// (the manifest and the icons an installed page shows).
const startFiles = new Set(['index.html', 'style.css', 'narrow.css', 'print.css', 'page.js', 'operator-reliability.js',
                            'operator-reliability.wasm', 'operator-reliability.svg']);
const files = readdirSync(siteDirectory).sort();
const sums = { start: [0, 0], all: [0, 0] };
const sizes = ['The site, file by file (`gzip -9`):', '', '| file | bytes | gzipped |', '|---|---|---|'];
for (const file of files) {
  const bytes = readFileSync(path.join(siteDirectory, file));
  const gzipped = gzipSync(bytes, { level: 9 }).length;
  for (const sum of startFiles.has(file) ? [sums.start, sums.all] : [sums.all]) {
    sum[0] += bytes.length;
    sum[1] += gzipped;
  }
  sizes.push(`| \`${file}\` | ${kib(bytes.length)} | ${kib(gzipped)} |`);
}
sizes.push(`| what the page loads to start | ${kib(sums.start[0])} | ${kib(sums.start[1])} |`);
sizes.push(`| all, with the worker | ${kib(sums.all[0])} | ${kib(sums.all[1])} |`);
const single = readFileSync(singleFilePath);
figure(`the program in one file, \`${path.basename(singleFilePath)}\``,
       `${kib(single.length)}, ${kib(gzipSync(single, { level: 9 }).length)} gzipped`);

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
  figure('transferred by the browser for one load, headers included', kib(transferred));
  figure(`navigation to the first possible click, ${runs} cold loads`, `${spread(ready)}, fastest ${ms(Math.min(...ready))}`);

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
  const calculations = await page.evaluate(async (count) => {
    const box = (name) => document.querySelector(`.form:not([hidden]) [data-name="${name}"]`);
    const set = (name, value) => { box(name).value = value; };
    set('Edit2', '5');
    set('Edit3', '5');
    const commands = [];
    const laidOut = [];
    let failed = 0;
    window.frameCallbackTimes = [];
    for (let i = 0; i < count; ++i) {
      set('Edit1', String(1 + (i % 7) / 2));
      const start = performance.now();
      box('Button1').click();  // dispatched at once: the whole command, in the program
      commands.push(performance.now() - start);
      // The page laid out for what it changed, as the next frame would: a readout's move does
      // it in its handler, since its box is placed by its size.
      box('Label19').getBoundingClientRect();
      laidOut.push(performance.now() - start);
      if (box('Label19').textContent !== '10')
        ++failed;
      await new Promise((resolve) => window.untimedFrame(resolve));
      if (i % 3 === 2) {
        box('Button2').click();
        set('Edit2', '5');
        set('Edit3', '5');
      }
    }
    return { commands, laidOut, repaints: window.frameCallbackTimes, isolated: crossOriginIsolated,
             boxes: document.querySelectorAll('dialog').length, failed };
  }, 300);
  if (calculations.boxes !== 0 || calculations.failed !== 0)
    throw new Error(`${calculations.failed} calculations failed, ${calculations.boxes} error boxes`);
  const isolated = calculations.isolated;
  const count = calculations.commands.length;
  figure(`a calculation's command, «Рассчет» clicked to its handler's return, ${count} commands`, spread(calculations.commands));
  figure('the same, and the page laid out for it', spread(calculations.laidOut));
  figure('the canvas repaint at the next frame (the raster to `ImageData`, `putImageData`)', spread(calculations.repaints));

  // --- A move of the readout, over three curves ----------------------------------------------

  const moves = await page.evaluate(async (count) => {
    const box = (name) => document.querySelector(`.form:not([hidden]) [data-name="${name}"]`);
    box('Button2').click();
    box('Edit2').value = '2';
    box('Edit3').value = '3';
    for (const k of ['0.5', '1', '2']) {
      box('Edit1').value = k;
      box('Button1').click();
    }
    await new Promise((resolve) => window.untimedFrame(resolve));
    const canvas = box('Image1');
    const chart = canvas.getBoundingClientRect();
    const times = [];
    let shown = 0;
    window.frameCallbackTimes = [];
    for (let i = 0; i < count; ++i) {
      // Four raster pixels on, the next point each time, back and forth along the chart.
      const x = 2 + 4 * (i % 200 < 100 ? i % 100 : 99 - (i % 100));
      const move = new PointerEvent('pointermove', { pointerType: 'mouse', isPrimary: true, bubbles: true,
                                                    clientX: chart.left + x + 0.5, clientY: chart.top + 100 });
      const start = performance.now();
      canvas.dispatchEvent(move);  // the listener and the program's handler, at once
      times.push(performance.now() - start);
      await new Promise((resolve) => window.untimedFrame(resolve));
      shown += document.querySelector('.readout-box:not([hidden])') ? 1 : 0;
    }
    return { times, paints: window.frameCallbackTimes, shown };
  }, 300);
  if (moves.shown !== moves.times.length)
    throw new Error(`the readout showed after ${moves.shown} of ${moves.times.length} moves`);
  figure(`a move of the readout over three curves to the next point, to its handler's return, the box laid out, `
         + `${moves.times.length} moves`, spread(moves.times));
  figure('the cursor and the rings drawn at the next frame', spread(moves.paints));

  // --- A first visit, a revisit, and a reload without the network -----------------------------

  // What the server sends: each answer's status and body size, from the first request on.
  const own = await startSite();
  const sent = [];
  own.server.on('request', (request, response) => {
    const end = response.end.bind(response);
    response.end = (body, ...rest) => {
      sent.push({ path: request.url, status: response.statusCode, bytes: body ? body.length : 0 });
      return end(body, ...rest);
    };
  });
  const summary = (answers) => {
    const full = answers.filter((answer) => answer.status === 200);
    return `${answers.length} requests, ${full.length} answered whole (${kib(full.reduce((a, b) => a + b.bytes, 0))} `
           + `gzipped), ${answers.filter((answer) => answer.status === 304).length} "not modified"`;
  };
  const context = await browser.createBrowserContext();
  const visit = await context.newPage();
  await visit.evaluateOnNewDocument(() => {
    new MutationObserver((changes, observer) => {
      if (document.querySelector('.form:not([hidden]) [data-name="Button1"]') && document.activeElement?.dataset?.name === 'Edit1') {
        window.readyToClick = performance.now();
        observer.disconnect();
      }
    }).observe(document, { subtree: true, childList: true, attributes: true });
  });
  await visit.goto(own.url);
  await visit.waitForFunction(() => window.readyToClick !== undefined);
  await waitForWorker(visit);
  await new Promise((resolve) => setTimeout(resolve, 500));
  figure('a first visit, until the worker keeps the site', summary(sent));
  sent.length = 0;
  await visit.reload();
  await visit.waitForFunction(() => window.readyToClick !== undefined);
  await new Promise((resolve) => setTimeout(resolve, 500));
  figure('a revisit, from the worker\'s copy', summary(sent));

  await own.close();
  const offline = [];
  for (let run = 0; run < runs; ++run) {
    await visit.reload();
    await visit.waitForFunction(() => window.readyToClick !== undefined);
    offline.push(await visit.evaluate(() => window.readyToClick));
  }
  figure(`a reload with the server gone, navigation to the first possible click, ${runs} reloads`,
         `${spread(offline)}, fastest ${ms(Math.min(...offline))}`);
  await context.close();
  const version = (await browser.version()).replace(/^(Headless)?Chrome\//, 'headless Chromium ');
  console.log([`In ${version}, on the local server (cross-origin isolated, for a clock of microseconds: `
               + `${isolated ? 'yes' : 'no'}); each load a cold one, in an empty browser context.`, '',
               '| what | figure |', '|---|---|', ...figures, '', ...sizes].join('\n'));
} finally {
  await browser.close();
  await new Promise((resolve) => site.server.close(resolve));
}
