// What the browser tests share: the built site served on this machine, the browser engine that
// the run is for, started headless (WebKitGTK on a virtual display of its own) in a profile of
// its own, the page's controls found by their names, and the Linux driver that gives the
// reference rasters.
//
//   OPERATOR_RELIABILITY_ENGINE   chromium (default), firefox or webkit
//   OPERATOR_RELIABILITY_SITE     the built site (default build-web/site)
//   OPERATOR_RELIABILITY_SINGLE_FILE   the program in one file (default beside the site)
//   OPERATOR_RELIABILITY_DRIVER   the Linux driver (default build/tools/operator-reliability-driver)
//   CHROMIUM, FIREFOX             the browsers (default: chromium or chromium-browser, and
//                                 firefox-esr or firefox, on PATH); for WebKitGTK see webkit.mjs
//
// Chromium and Firefox are driven by puppeteer-core (over the DevTools protocol and WebDriver
// BiDi), which never downloads a browser of its own; WebKitGTK by webkit.mjs, which offers the
// same calls. A case is written once against them; where it needs what an engine's driver
// cannot do, `needs` skips it there and says why.

import puppeteer from 'puppeteer-core';

import { spawnSync } from 'node:child_process';
import { accessSync, constants, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { launchWebKit } from './webkit.mjs';
import { serve } from '../../web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const projectRoot = path.resolve(here, '../..');
export const siteDirectory = process.env.OPERATOR_RELIABILITY_SITE || path.join(projectRoot, 'build-web/site');
// The program in one file, built beside the site.
export const singleFilePath = process.env.OPERATOR_RELIABILITY_SINGLE_FILE
                              || path.join(path.dirname(siteDirectory), 'operator-reliability.html');
export const driverPath = process.env.OPERATOR_RELIABILITY_DRIVER
                          || path.join(projectRoot, 'build/tools/operator-reliability-driver');

export const engines = ['chromium', 'firefox', 'webkit'];
export const engine = process.env.OPERATOR_RELIABILITY_ENGINE || 'chromium';
if (!engines.includes(engine))
  throw new Error(`OPERATOR_RELIABILITY_ENGINE=${engine}: not one of ${engines.join(', ')}`);

// What each engine's driver lets a test do beyond loading, typing, clicking, reading the page
// and taking screenshots, which all of them do.
const abilities = {
  // the page's console, its messages and errors (Chromium's has the engine's own warnings too)
  console: ['chromium', 'firefox'],
  // every request the page makes, to whatever host
  requests: ['chromium', 'firefox'],
  // what a screen reader is told: the browser's accessibility tree
  accessibility: ['chromium'],
  // the clipboard read and written without a person's permission
  clipboard: ['chromium'],
  // downloads saved to a folder of the test's
  downloads: ['chromium', 'firefox'],
  // the page printed with the print media to a PDF file, as the browser's own Print does
  print: ['chromium', 'firefox'],
  // a device pixel ratio other than 1
  'pixel-ratio': ['chromium', 'firefox'],
  // the browser's languages changed while the page runs
  'language-change': ['chromium'],
  // a phone emulated: its screen, its pixel ratio and touch
  'device-emulation': ['chromium'],
  // keys pressed through the browser's own input, as from a keyboard
  'keyboard-input': ['chromium'],
  // the viewport resized while the page keeps the keyboard focus (WebKitGTK's window, resized
  // through WebDriver, loses it)
  'resize-with-focus': ['chromium', 'firefox'],
};

// Test options that skip a case where the engine cannot do what it needs:
// test('…', needs('clipboard'), async () => { … }).
export function needs(...wanted) {
  for (const ability of wanted) {
    if (!abilities[ability])
      throw new Error(`needs: no ability ${ability}`);
  }
  const missing = wanted.filter((ability) => !abilities[ability].includes(engine));
  return { skip: missing.length ? `${engine}'s driver: no ${missing.join(', ')}` : false };
}

// Test options for a case that the behaviour suite checks in Chromium (behaviour.test.mjs, the
// same scripts as every backend's): it runs in the engines the suite does not reach.
export const besideTheSuite = {
  skip: engine === 'chromium' ? 'the behaviour suite checks it in chromium (behaviour.test.mjs)' : false,
};

// Test options for a case that asks nothing of a browser: the same in every engine, it runs in
// the first engine's pass alone.
export const sameInEveryEngine = {
  skip: engine !== engines[0] ? `the same in every engine: run in ${engines[0]}'s pass` : false,
};

function findOnPath(names, variable) {
  if (process.env[variable])
    return process.env[variable];
  for (const directory of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(directory, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error(`No ${names.join(' or ')} on PATH; set ${variable} to the browser to test with`);
}

export function findChromium() {
  return findOnPath(['chromium', 'chromium-browser'], 'CHROMIUM');
}

export function findFirefox() {
  return findOnPath(['firefox-esr', 'firefox'], 'FIREFOX');
}

// The site on a free port of the loopback interface, for the tests of one file. `requests`
// lists what the server was asked for, in order: { path, headers }.
export async function startSite(directory = siteDirectory) {
  const site = await serve(directory, 0);
  const requests = [];
  site.server.on('request', (request) => requests.push({ path: request.url, headers: request.headers }));
  return {
    url: site.url,
    port: site.port,
    server: site.server,
    requests,
    // Every connection is cut, kept-alive ones too: for the page, the network is gone.
    close: () => new Promise((resolve) => {
      site.server.close(resolve);
      site.server.closeAllConnections();
    }),
  };
}

// The browser of the run's engine, headless, in a profile of its own, with nothing of its own
// on the network. `language` is the browser's language; `downloads` a folder where the files
// the page offers are saved; `clipboard` lets the page of `clipboard` (an origin) read and
// write the clipboard. `preferences`, for Chromium, are the profile's settings as a person
// makes them (a minimum font size: { webkit: { webprefs: { minimum_font_size: 16 } } }).
// `mouse`, for Chromium: the page is told of a pointer that rests (hover: hover, pointer: fine), as
// on a desktop with a mouse, where headless Chromium tells it of none.
export async function launchBrowser({ language = 'en-US', downloads, clipboard, preferences = null, mouse = false } = {}) {
  if (engine === 'webkit')
    return launchWebKit({ language });
  if (engine === 'firefox')
    return launchFirefox({ language, downloads, clipboard });
  return launchChromium({ language, downloads, clipboard, preferences, mouse });
}

// On Linux --lang alone sets only the interface's language, so the languages the page sees
// come from --accept-lang.
async function launchChromium({ language, downloads, clipboard, preferences, mouse }) {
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
  if (mouse)
    args.push('--blink-settings=primaryHoverType=2,availableHoverTypes=2,primaryPointerType=4,availablePointerTypes=4');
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
      // A helper process of the browser may still write into the profile for a moment.
      rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    }
  };
  if (clipboard) {
    await browser.defaultBrowserContext().overridePermissions(clipboard,
                                                            ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  }
  if (downloads) {
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  }
  return browser;
}

// Firefox ESR over WebDriver BiDi; puppeteer makes its profile and removes it. Its preferences
// give the page's languages and save downloads without asking.
async function launchFirefox({ language, downloads }) {
  const preferences = {
    'intl.accept_languages': language,
    // No first-run pages and no questions.
    'browser.shell.checkDefaultBrowser': false,
    'browser.startup.homepage_override.mstone': 'ignore',
  };
  if (downloads) {
    Object.assign(preferences, {
      'browser.download.dir': downloads,
      'browser.download.folderList': 2,
      'browser.download.useDownloadDir': true,
      'browser.download.always_ask_before_handling_new_types': false,
      'browser.download.alwaysOpenPanel': false,
    });
  }
  return puppeteer.launch({
    browser: 'firefox',
    executablePath: findFirefox(),
    headless: true,
    extraPrefsFirefox: preferences,
    defaultViewport: { width: 800, height: 600 },
  });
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

// The window on the page with the focus in its first box, and painted: an engine may take its
// time over the first frame.
export async function waitForProgram(page) {
  await page.waitForSelector('.form:not([hidden]) [data-name="Edit1"]');
  await page.waitForFunction(() => document.activeElement?.dataset?.name === 'Edit1');
  await nextFrame(page);
}

// Once the page's service worker is active: the site's files are kept, for a visit without the
// network.
export async function waitForWorker(page, { timeout = 10000 } = {}) {
  const active = await page.evaluate((limit) => Promise.race([
    navigator.serviceWorker.ready.then(() => true),
    new Promise((resolve) => setTimeout(() => resolve(false), limit)),
  ]), timeout);
  if (!active)
    throw new Error(`no active service worker after ${timeout} ms`);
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

// k, and t1 and t2 where given (boxes that a calculation has locked take no typing), then «Рассчет».
export async function calculate(page, k, t1, t2) {
  await typeInto(page, 'Edit1', k);
  if (t1 !== undefined)
    await typeInto(page, 'Edit2', t1);
  if (t2 !== undefined)
    await typeInto(page, 'Edit3', t2);
  await click(page, 'Button1');
}

// The picture's pixels, RGB rows as the canvas holds them. They cross from the page as one
// base64 text: an array of numbers is slow to serialise over WebDriver, BiDi included.
export async function canvasPixels(page) {
  const text = await page.$eval(selector('Image1'), (canvas) => {
    const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const rgb = new Uint8Array((rgba.length / 4) * 3);
    for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
      rgb[j] = rgba[i];
      rgb[j + 1] = rgba[i + 1];
      rgb[j + 2] = rgba[i + 2];
    }
    let binary = '';
    for (let i = 0; i < rgb.length; i += 0x8000)
      binary += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
    return btoa(binary);
  });
  return Buffer.from(text, 'base64');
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

// The raster the driver's window shows after `commands`, the reference a page's canvas must
// match pixel for pixel.
export function driverRaster(commands) {
  const scratch = mkdtempSync(path.join(os.tmpdir(), 'operator-reliability-raster-'));
  try {
    const file = path.join(scratch, 'window.ppm');
    const answers = runDriver(['form', ...commands, `form-raster ${file}`]);
    if (!answers.every((answer) => answer === 'ok'))
      throw new Error(`the driver's reference failed:\n${answers.join('\n')}`);
    return readPpm(file);
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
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

export { decodePng } from './png.mjs';
