// WebKitGTK for the browser tests: its MiniBrowser on a private Xvfb display, driven by
// WebKitWebDriver over the W3C WebDriver protocol (plain HTTP and JSON, spoken here with Node's
// fetch), behind the part of puppeteer's Browser and Page that the tests use, so that a case is
// written once for every engine.
//
//   MINIBROWSER        the browser (default: MiniBrowser of the system's webkit2gtk-4.1 or 4.0)
//   WEBKIT_WEBDRIVER   the driver (default: WebKitWebDriver on PATH)
//
// What WebDriver cannot do is not imitated: there is no device pixel ratio but the screen's, no
// console of the page, no accessibility tree, no network events. A test that needs one of these
// says so through the harness's `needs`, and is skipped here. The console of a page as it loads
// is read instead from MiniBrowser started on its own (`consoleOnLoad`): under the driver it
// writes none.

import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import os from 'node:os';
import path from 'node:path';

import { cropPng } from './png.mjs';

const elementKey = 'element-6066-11e4-a52e-4f735466cecf';

// puppeteer's key names as WebDriver's key codes; a letter or digit key types its character.
const keyCodes = {
  Backspace: '\uE003', Tab: '\uE004', Enter: '\uE007', Shift: '\uE008', Control: '\uE009', Alt: '\uE00A',
  Escape: '\uE00C', Space: ' ', PageUp: '\uE00E', PageDown: '\uE00F', End: '\uE010', Home: '\uE011',
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015', Delete: '\uE017',
  NumpadDecimal: '\uE028', Meta: '\uE03D',
};

function keyCode(key) {
  if (keyCodes[key])
    return keyCodes[key];
  const named = key.match(/^(?:Key([A-Z])|Digit([0-9]))$/);
  if (named)
    return (named[1] || named[2]).toLowerCase();
  if ([...key].length === 1)
    return key;
  throw new Error(`webkit: no WebDriver key for ${key}`);
}

export function findMiniBrowser() {
  if (process.env.MINIBROWSER)
    return process.env.MINIBROWSER;
  const lib = '/usr/lib';
  for (const triplet of readdirSync(lib).filter((name) => name.endsWith('-linux-gnu'))) {
    for (const version of ['webkit2gtk-4.1', 'webkit2gtk-4.0']) {
      const candidate = path.join(lib, triplet, version, 'MiniBrowser');
      if (existsSync(candidate))
        return candidate;
    }
  }
  throw new Error('No MiniBrowser of WebKitGTK (Debian: webkit2gtk-driver); set MINIBROWSER');
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// A private X display: -displayfd picks a free one and writes its number once it takes
// connections.
function startDisplay() {
  return new Promise((resolve, reject) => {
    const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp', '-noreset'],
                         { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
    let number = '';
    let errors = '';
    const timer = setTimeout(() => fail(new Error('Xvfb did not start within 20 s')), 20000);
    const fail = (error) => {
      clearTimeout(timer);
      server.kill();
      reject(error);
    };
    server.once('error', fail);
    server.stderr.on('data', (data) => { errors += data; });
    server.once('exit', (code) => fail(new Error(`Xvfb ended with ${code}: ${errors.trim().split('\n').at(-1)}`)));
    server.stdio[3].on('data', (data) => {
      number += data;
      if (number.includes('\n')) {
        clearTimeout(timer);
        server.removeAllListeners('exit');
        resolve({ display: `:${number.trim()}`, stop: () => stopProcess(server), child: server });
      }
    });
  });
}

// What WebKitGTK's console says while MiniBrowser loads `url` on a display of its own, read from
// its standard error (--enable-write-console-messages-to-stdout writes there): the lines of each
// message, "[<where>: ]CONSOLE <SOURCE> <LEVEL> <text>". `loaded(lines)` says when the page has done what
// the test waits for (the server has served its program, a line was written); the browser is
// given `settle` ms more and ended.
export async function consoleOnLoad(url, { loaded = () => true, settle = 2000, language = 'ru-RU' } = {}) {
  const profile = mkdtempSync(path.join(os.tmpdir(), 'operator-reliability-webkit-'));
  const display = await startDisplay();
  const locale = language.replace('-', '_');
  let errors = '';
  const browser = spawn(findMiniBrowser(), ['--enable-write-console-messages-to-stdout=true', url], {
    env: {
      PATH: process.env.PATH, HOME: profile, XDG_CONFIG_HOME: path.join(profile, 'config'),
      XDG_CACHE_HOME: path.join(profile, 'cache'), XDG_DATA_HOME: path.join(profile, 'data'), XDG_RUNTIME_DIR: profile,
      DISPLAY: display.display, LANG: `${locale}.UTF-8`, NO_AT_BRIDGE: '1', GTK_A11Y: 'none', LIBGL_ALWAYS_SOFTWARE: '1',
    },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  browser.stdout.on('data', (data) => { errors += data; });
  browser.stderr.on('data', (data) => { errors += data; });
  const lines = () => errors.split('\n').filter((line) => /(^|: )CONSOLE /.test(line));
  try {
    for (let waited = 0; !loaded(lines()); waited += 100) {
      if (waited > 30000 || browser.exitCode !== null)
        throw new Error(`MiniBrowser did not load ${url} within 30 s: ${errors.slice(-500)}`);
      await sleep(100);
    }
    await sleep(settle);
  } finally {
    await stopProcess(browser);
    await display.stop();
    removeProfile(profile);
  }
  return lines();
}

// A profile's folder removed once its browser has ended. The browser's own helper processes may
// still be writing into its caches for a moment after it ends (Mesa's shader cache), so that a
// folder emptied in one pass is not empty yet: Node tries again.
export function removeProfile(profile) {
  rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
}

function stopProcess(child) {
  if (child.exitCode !== null || child.signalCode !== null)
    return Promise.resolve();
  return new Promise((resolve) => {
    const timer = setTimeout(() => child.kill('SIGKILL'), 5000);
    child.once('exit', () => {
      clearTimeout(timer);
      resolve();
    });
    child.kill();
  });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// One WebDriver session: commands to http://127.0.0.1:PORT/session/ID/...
class Session {
  constructor(base) {
    this.base = base;
    this.id = null;
    this.current = null;  // the window the session's commands go to
  }

  async request(method, route, body) {
    const response = await fetch(`${this.base}${route}`, {
      method,
      headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok || (answer.value && answer.value.error)) {
      const { error, message } = answer.value || {};
      throw new Error(`WebDriver ${method} ${route}: ${error || response.status}: ${message || ''}`);
    }
    return answer.value;
  }

  command(method, route, body) {
    return this.request(method, `/session/${this.id}${route}`, body);
  }

  async switchTo(handle) {
    if (this.current !== handle) {
      await this.command('POST', '/window', { handle });
      this.current = handle;
    }
  }
}

// A script's function called with its arguments; its value, awaited, comes back as JSON, a
// thrown error as an error of the command.
function script(fn) {
  return `const done = arguments[arguments.length - 1];
    const args = Array.prototype.slice.call(arguments, 0, -1);
    Promise.resolve().then(() => (${fn}).apply(null, args)).then(
      (value) => done({ value: value === undefined ? null : value, undefined: value === undefined }),
      (error) => done({ error: String(error && error.stack || error) }));`;
}

class Element {
  constructor(page, reference) {
    this.page = page;
    this.reference = reference;
  }

  evaluate(fn, ...args) {
    return this.page.evaluate(fn, this.reference, ...args);
  }

  click(options) {
    return this.page.clickAt(this.reference, options);
  }
}

class Keyboard {
  constructor(page) {
    this.page = page;
  }

  keys(actions) {
    return this.page.perform([{ type: 'key', id: 'keyboard', actions }]);
  }

  down(key) {
    return this.keys([{ type: 'keyDown', value: keyCode(key) }]);
  }

  up(key) {
    return this.keys([{ type: 'keyUp', value: keyCode(key) }]);
  }

  press(key) {
    const value = keyCode(key);
    return this.keys([{ type: 'keyDown', value }, { type: 'keyUp', value }]);
  }

  type(text) {
    return this.keys([...text].flatMap((value) => [{ type: 'keyDown', value }, { type: 'keyUp', value }]));
  }
}

class Mouse {
  constructor(page) {
    this.page = page;
  }

  move(x, y) {
    return this.page.pointer([{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' }]);
  }

  click(x, y, { button = 'left' } = {}) {
    const number = { left: 0, middle: 1, right: 2 }[button];
    return this.page.pointer([
      { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' },
      { type: 'pointerDown', button: number }, { type: 'pointerUp', button: number },
    ]);
  }
}

class Page {
  constructor(browser, handle) {
    this.browser = browser;
    this.session = browser.session;
    this.handle = handle;
    this.keyboard = new Keyboard(this);
    this.mouse = new Mouse(this);
    this.viewport = null;
  }

  async command(method, route, body) {
    await this.session.switchTo(this.handle);
    return this.session.command(method, route, body);
  }

  // Events of the page that WebDriver does not report: none ever come.
  on() {
    return this;
  }

  async goto(url) {
    await this.command('POST', '/url', { url });
  }

  async reload() {
    await this.command('POST', '/refresh', {});
  }

  url() {
    return this.command('GET', '/url');
  }

  async evaluate(fn, ...args) {
    const answer = await this.command('POST', '/execute/async', { script: script(fn), args });
    if (answer.error)
      throw new Error(`evaluate: ${answer.error}`);
    return answer.undefined ? undefined : answer.value;
  }

  async $(selector) {
    const found = await this.command('POST', '/elements', { using: 'css selector', value: selector });
    return found.length ? new Element(this, found[0]) : null;
  }

  async $$(selector) {
    const found = await this.command('POST', '/elements', { using: 'css selector', value: selector });
    return found.map((reference) => new Element(this, reference));
  }

  $eval(selector, fn, ...args) {
    return this.evaluate(`(selector, ...args) => {
      const element = document.querySelector(selector);
      if (!element)
        throw new Error('no element matches ' + selector);
      return (${fn})(element, ...args);
    }`, selector, ...args);
  }

  $$eval(selector, fn, ...args) {
    return this.evaluate(`(selector, ...args) => (${fn})(Array.from(document.querySelectorAll(selector)), ...args)`,
                         selector, ...args);
  }

  async waitForFunction(fn, { timeout = 30000 } = {}, ...args) {
    const end = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(fn, ...args);
      if (value)
        return value;
      if (Date.now() > end)
        throw new Error(`waitForFunction timed out after ${timeout} ms: ${fn}`);
      await sleep(25);
    }
  }

  async waitForSelector(selector, { timeout = 30000 } = {}) {
    await this.waitForFunction((wanted) => !!document.querySelector(wanted), { timeout }, selector);
    return this.$(selector);
  }

  async focus(selector) {
    await this.$eval(selector, (element) => element.focus());
  }

  perform(actions) {
    return this.command('POST', '/actions', { actions });
  }

  pointer(actions) {
    return this.perform([{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }]);
  }

  // A click in the middle of the element's box, as a person's pointer does it.
  async clickAt(reference, { button = 'left', clickCount = 1 } = {}) {
    const number = { left: 0, middle: 1, right: 2 }[button];
    const origin = { [elementKey]: reference[elementKey] };
    const presses = [];
    for (let i = 0; i < clickCount; ++i)
      presses.push({ type: 'pointerDown', button: number }, { type: 'pointerUp', button: number });
    await this.pointer([{ type: 'pointerMove', x: 0, y: 0, origin }, ...presses]);
  }

  async click(selector, options) {
    const element = await this.$(selector);
    if (!element)
      throw new Error(`no element matches ${selector}`);
    await element.click(options);
  }

  // The viewport's size: the window resized until its inner size is the one asked for. A
  // device pixel ratio other than the screen's cannot be had here.
  async setViewport({ width, height, deviceScaleFactor = 1 }) {
    if (deviceScaleFactor !== 1)
      throw new Error('webkit: no device pixel ratio but 1 under WebDriver');
    let rect = await this.command('GET', '/window/rect');
    for (let tries = 0; tries < 3; ++tries) {
      const inner = await this.evaluate(() => [innerWidth, innerHeight]);
      if (inner[0] === width && inner[1] === height)
        break;
      rect = await this.command('POST', '/window/rect',
                                { width: rect.width + width - inner[0], height: rect.height + height - inner[1] });
    }
    this.viewport = { width, height };
  }

  // The viewport as a PNG, or the part of it that `clip` names, in CSS pixels.
  async screenshot({ clip, path: file } = {}) {
    let png = Buffer.from(await this.command('GET', '/screenshot'), 'base64');
    if (clip)
      png = cropPng(png, clip);
    if (file)
      writeFileSync(file, png);
    return png;
  }

  // Closing the window leaves the session without a current one: it goes back to the first.
  async close() {
    await this.command('DELETE', '/window');
    this.session.current = null;
    await this.session.switchTo(this.browser.home);
  }
}

class Browser {
  constructor(session, processes, profile) {
    this.session = session;
    this.processes = processes;
    this.profile = profile;
    this.home = null;  // the first window, kept open, since closing the last one ends the session
  }

  async newPage({ width = 800, height = 600 } = {}) {
    const { handle } = await this.session.command('POST', '/window/new', { type: 'window' });
    const page = new Page(this, handle);
    await page.setViewport({ width, height });
    return page;
  }

  async userAgent() {
    await this.session.switchTo(this.home);
    return this.session.command('POST', '/execute/sync', { script: 'return navigator.userAgent', args: [] });
  }

  async version() {
    return `MiniBrowser/${this.session.capabilities.browserVersion}`;
  }

  async close() {
    try {
      await this.session.request('DELETE', `/session/${this.session.id}`).catch(() => {});
    } finally {
      for (const child of this.processes.reverse())
        await child.stop();
      removeProfile(this.profile);
    }
  }
}

// MiniBrowser under WebKitWebDriver on a display of its own, in a home of its own. WebKitGTK
// takes the page's language from the process's locale, which must be generated on the machine
// (the set-up generates ru_RU.UTF-8); where it is not, the page's language is English.
export async function launchWebKit({ language = 'en-US' } = {}) {
  const profile = mkdtempSync(path.join(os.tmpdir(), 'operator-reliability-webkit-'));
  const processes = [];
  try {
    const display = await startDisplay();
    processes.push(display);
    const port = await freePort();
    const locale = language.replace('-', '_');
    const environment = {
      PATH: process.env.PATH,
      HOME: profile,
      XDG_CONFIG_HOME: path.join(profile, 'config'),
      XDG_CACHE_HOME: path.join(profile, 'cache'),
      XDG_DATA_HOME: path.join(profile, 'data'),
      XDG_RUNTIME_DIR: profile,
      DISPLAY: display.display,
      LANG: `${locale}.UTF-8`,
      LANGUAGE: `${locale}:${locale.split('_')[0]}`,
      // No accessibility bus to look for, and no GPU.
      NO_AT_BRIDGE: '1',
      GTK_A11Y: 'none',
      LIBGL_ALWAYS_SOFTWARE: '1',
    };
    const driver = spawn(process.env.WEBKIT_WEBDRIVER || 'WebKitWebDriver', [`--port=${port}`],
                         { env: environment, stdio: ['ignore', 'ignore', 'pipe'] });
    let driverErrors = '';
    driver.stderr.on('data', (data) => { driverErrors += data; });
    processes.push({ stop: () => stopProcess(driver), child: driver });
    // Should the tests end without closing the browser, its display and driver end with them;
    // the browser, a GTK program, ends with its display.
    const orphans = () => {
      for (const { child } of processes)
        child.kill('SIGKILL');
    };
    process.once('exit', orphans);
    processes.push({ stop: async () => process.removeListener('exit', orphans), child: { kill() {} } });
    const session = new Session(`http://127.0.0.1:${port}`);
    // Ready within five seconds, or not at all.
    for (let tries = 0; ; ++tries) {
      let why;
      try {
        if ((await session.request('GET', '/status')).ready)
          break;
        why = 'not ready';
      } catch (error) {
        why = error.message;
      }
      if (tries > 200 || driver.exitCode !== null)
        throw new Error(`WebKitWebDriver did not start: ${why} ${driverErrors}`);
      await sleep(25);
    }
    const created = await session.request('POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: findMiniBrowser(), args: ['--automation'] } } },
    });
    session.id = created.sessionId;
    session.capabilities = created.capabilities;
    const browser = new Browser(session, processes, profile);
    browser.home = await session.command('GET', '/window');
    session.current = browser.home;
    return browser;
  } catch (error) {
    for (const child of processes.reverse())
      await child.stop();
    removeProfile(profile);
    throw error;
  }
}
