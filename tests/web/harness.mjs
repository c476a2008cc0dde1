// What the browser tests share: the built site served on this machine, Debian's Chromium started
// headless by puppeteer-core (which never downloads a browser of its own), the page's controls
// found by their names, and the Linux driver that gives the reference rasters.
//
//   OPERATOR_RELIABILITY_SITE     the built site (default build-web/site)
//   OPERATOR_RELIABILITY_DRIVER   the Linux driver (default build/tools/operator-reliability-driver)
//   CHROMIUM                      the browser (default: chromium, then chromium-browser, on PATH)

import puppeteer from 'puppeteer-core';

import { spawnSync } from 'node:child_process';
import { accessSync, constants, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';

import { serve } from '../../web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const projectRoot = path.resolve(here, '../..');
export const siteDirectory = process.env.OPERATOR_RELIABILITY_SITE || path.join(projectRoot, 'build-web/site');
export const driverPath = process.env.OPERATOR_RELIABILITY_DRIVER
                          || path.join(projectRoot, 'build/tools/operator-reliability-driver');

export function findChromium() {
  if (process.env.CHROMIUM)
    return process.env.CHROMIUM;
  for (const directory of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(directory, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error('No chromium on PATH; set CHROMIUM to the browser to test with');
}

// The site on a free port of the loopback interface, for the tests of one file.
export async function startSite() {
  const site = await serve(siteDirectory, 0);
  return { url: site.url, close: () => new Promise((resolve) => site.server.close(resolve)) };
}

// Headless Chromium in a profile of its own, with nothing of its own on the network. `language`
// is the browser's language: on Linux --lang alone sets only the interface's, so the languages
// the page sees come from --accept-lang. `preferences`, where given, are the profile's settings
// as a person makes them (a minimum font size: { webkit: { webprefs: { minimum_font_size: 16 } } }).
export async function launchBrowser({ language = 'en-US', preferences = null } = {}) {
  const profile = mkdtempSync(path.join(os.tmpdir(), 'operator-reliability-chromium-'));
  if (preferences) {
    mkdirSync(path.join(profile, 'Default'));
    writeFileSync(path.join(profile, 'Default', 'Preferences'), JSON.stringify(preferences));
  }
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
    `--lang=${language}`, `--accept-lang=${language}`,
    // Font hinting and subpixel positions stay as they are, but no window of another size.
    '--window-size=800,600',
  ];
  // The sandbox does not start as root; users are not root, and keep it.
  if (process.getuid?.() === 0)
    args.push('--no-sandbox');
  args.push('about:blank');
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    ignoreDefaultArgs: true,
    args,
    pipe: true,
    defaultViewport: { width: 800, height: 600 },
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    try {
      await close();
    } finally {
      rmSync(profile, { recursive: true, force: true });
    }
  };
  return browser;
}

// A new page on the site, once the program's window is on it with the focus in its first box.
// Messages the page writes to its console are kept on page.messages.
export async function openProgram(browser, url, { deviceScaleFactor = 1 } = {}) {
  const page = await browser.newPage();
  page.messages = [];
  page.on('console', (message) => page.messages.push(`${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => page.messages.push(`pageerror: ${error.message}`));
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor });
  await page.goto(url);
  await waitForProgram(page);
  return page;
}

export async function waitForProgram(page) {
  await page.waitForSelector('.form:not([hidden]) [data-name="Edit1"]');
  await page.waitForFunction(() => document.activeElement?.dataset?.name === 'Edit1');
}

export function selector(name) {
  return `.form:not([hidden]) [data-name="${name}"]`;
}

// The control's rectangle in the client area's pixels.
export async function bounds(page, name) {
  return page.$eval(selector(name), (element) => {
    const client = element.closest('.client').getBoundingClientRect();
    const box = element.getBoundingClientRect();
    return { left: box.left - client.left, top: box.top - client.top, width: box.width, height: box.height };
  });
}

export async function text(page, name) {
  return page.$eval(selector(name), (element) => (element instanceof HTMLInputElement ? element.value : element.textContent));
}

// The box's whole text replaced by typing, as a person does: select all, then the keys.
export async function typeInto(page, name, value) {
  await page.click(selector(name), { clickCount: 3 });
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.keyboard.press('Backspace');
  if (value !== '')
    await page.keyboard.type(value);
}

// After the next frame: the picture repaints at the frame after a change.
export async function nextFrame(page) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
}

export async function click(page, name) {
  await page.click(selector(name));
  await nextFrame(page);
}

// The picture's pixels, RGB rows as the canvas holds them.
export async function canvasPixels(page) {
  const rgba = await page.$eval(selector('Image1'), (canvas) => {
    const context = canvas.getContext('2d');
    return Array.from(context.getImageData(0, 0, canvas.width, canvas.height).data);
  });
  const rgb = Buffer.alloc((rgba.length / 4) * 3);
  for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
    rgb[j] = rgba[i];
    rgb[j + 1] = rgba[i + 1];
    rgb[j + 2] = rgba[i + 2];
  }
  return rgb;
}

// The open error box: its caption, text and which element has the focus; null without one.
export async function errorBox(page) {
  return page.evaluate(() => {
    const dialog = document.querySelector('dialog.message-box[open]');
    if (!dialog)
      return null;
    return {
      caption: dialog.querySelector('.caption').textContent,
      text: dialog.querySelector('.text').textContent,
      buttons: Array.from(dialog.querySelectorAll('button')).map((button) => button.textContent),
      focused: document.activeElement === dialog.querySelector('button') ? 'OK' : document.activeElement?.outerHTML,
      modal: dialog.matches(':modal'),
    };
  });
}

// The error box once it is open: a box that comes while another is closing opens after it.
export async function waitForErrorBox(page) {
  await page.waitForSelector('dialog.message-box[open]', { timeout: 5000 });
  return errorBox(page);
}

// --- The reference: the Linux driver --------------------------------------------------------

// Runs a driver script under the C locale and returns its answers, one a line.
export function runDriver(lines) {
  const result = spawnSync(driverPath, [], {
    input: lines.join('\n') + '\n',
    encoding: 'utf8',
    env: { ...process.env, LC_ALL: 'C.UTF-8', QT_QPA_PLATFORM: 'offscreen' },
    timeout: 60000,
  });
  if (result.error)
    throw result.error;
  if (result.status !== 0)
    throw new Error(`driver exited with ${result.status}: ${result.stderr}`);
  return result.stdout.trimEnd().split('\n');
}

// A binary PPM (P6) as written by the driver.
export function readPpm(file) {
  const data = readFileSync(file);
  const header = data.toString('latin1', 0, 64).match(/^P6\s+(\d+)\s+(\d+)\s+(\d+)\s/);
  if (!header)
    throw new Error(`${file}: not a binary PPM`);
  const [whole, width, height, maximum] = header;
  if (Number(maximum) !== 255)
    throw new Error(`${file}: maximum ${maximum}, not 255`);
  return { width: Number(width), height: Number(height), rgb: data.subarray(whole.length) };
}

// The first pixels where two RGB rasters of the same width differ, for a message.
export function differences(actual, expected, width, limit = 5) {
  const found = [];
  let count = 0;
  for (let i = 0; i < Math.max(actual.length, expected.length); i += 3) {
    if (actual[i] !== expected[i] || actual[i + 1] !== expected[i + 1] || actual[i + 2] !== expected[i + 2]) {
      ++count;
      if (found.length < limit) {
        const pixel = i / 3;
        const hex = (b, k) => (b ? b.subarray(k, k + 3).toString('hex') : 'none');
        found.push(`(${pixel % width}, ${Math.floor(pixel / width)}) ${hex(actual, i)} != ${hex(expected, i)}`);
      }
    }
  }
  return { count, found };
}

// --- Screenshots ----------------------------------------------------------------------------

// An 8-bit RGB or RGBA PNG, as Chromium's screenshots are, decoded to RGB rows.
export function decodePng(png) {
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  if (!png.subarray(0, 8).equals(signature))
    throw new Error('not a PNG');
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colour, , , interlace] = body.subarray(8, 13);
      channels = { 2: 3, 6: 4 }[colour];
      if (depth !== 8 || !channels || interlace !== 0)
        throw new Error(`PNG of depth ${depth}, colour type ${colour}, interlace ${interlace}: not decoded here`);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const above = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? out[x - channels] : 0;
      const b = above[x];
      const c = x >= channels ? above[x - channels] : 0;
      let predicted = 0;
      if (filter === 1)
        predicted = a;
      else if (filter === 2)
        predicted = b;
      else if (filter === 3)
        predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[x] = (line[x] + predicted) & 0xff;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0, j = 0; i < rows.length; i += channels, j += 3)
    rows.copy(rgb, j, i, i + 3);
  return { width, height, rgb };
}
