// The window's commands in the browser: curves drawn to the same pixels as the Linux edition's
// raster for the same inputs, the error box for each kind of bad input, typed markup shown as
// typed, and the exit with a way to start again, with the server gone after loading.

import assert from 'node:assert/strict';
import { copyFileSync, mkdirSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  calculate, canvasPixels, click, differences, errorBox, launchBrowser, needs, openProgram, readPpm, runDriver,
  selector, siteDirectory, startSite, text, waitForErrorBox, waitForProgram, waitForWorker,
} from './harness.mjs';
import { serve } from '../../web/serve.mjs';

let site;
let browser;
let scratch;

before(async () => {
  site = await startSite();
  browser = await launchBrowser({ language: 'en-US' });
  scratch = mkdtempSync(path.join(os.tmpdir(), 'operator-reliability-web-'));
});

after(async () => {
  await browser?.close();
  await site?.close();
  if (scratch)
    rmSync(scratch, { recursive: true, force: true });
});

async function pressOk(page) {
  await page.click('dialog.message-box[open] button');
  await page.waitForFunction(() => !document.querySelector('dialog.message-box'));
}

describe('curves', () => {
  // Each step in the browser and the same in the driver's window; the chart after each, and the
  // axis values.
  const steps = [
    { name: 'the grid at start', driver: [], act: async () => {} },
    { name: 'a black curve for k = 2, t1 = 5, t2 = 5', driver: ['set Edit1 2', 'set Edit2 5', 'set Edit3 5', 'click Button1'],
      act: (page) => calculate(page, '2', '5', '5') },
    { name: 'a green one for k = 0.5 over it', driver: ['set Edit1 0.5', 'click Button1'],
      act: (page) => calculate(page, '0.5') },
    { name: 'a red one for k = 1', driver: ['set Edit1 1', 'click Button1'], act: (page) => calculate(page, '1') },
    { name: 'the clear command: the grid again', driver: ['click Button2'], act: (page) => click(page, 'Button2') },
    { name: 'after a clear, black again for k = 3, t1 = 1, t2 = 2',
      driver: ['set Edit1 3', 'set Edit2 1', 'set Edit3 2', 'click Button1'], act: (page) => calculate(page, '3', '1', '2') },
  ];
  const axisLabels = ['Label16', 'Label17', 'Label18', 'Label19'];

  // The driver's rasters and axis values after each step, in one session of its own.
  let expected;
  before(() => {
    const script = ['form'];
    steps.forEach((step, i) => {
      script.push(...step.driver, `form-raster ${path.join(scratch, `step${i}.ppm`)}`, ...axisLabels.map((l) => `get ${l}`));
    });
    const answers = runDriver(script);
    assert.ok(answers.every((answer) => answer.startsWith('ok')), answers.join('\n'));
    const labels = answers.filter((answer, i) => script[i].startsWith('get ')).map((answer) => answer.replace(/^ok ?/, ''));
    expected = steps.map((step, i) => ({
      raster: readPpm(path.join(scratch, `step${i}.ppm`)),
      labels: labels.slice(i * 4, i * 4 + 4).map((label) => label.replace(/\\s/g, ' ')),
    }));
  });

  test('each step paints exactly the Linux raster and writes the same axis values', async () => {
    const page = await openProgram(browser, site.url);
    for (const [i, step] of steps.entries()) {
      await step.act(page);
      const { raster, labels } = expected[i];
      assert.equal(raster.width * raster.height * 3, raster.rgb.length);
      const pixels = await canvasPixels(page);
      const diff = differences(pixels, raster.rgb, raster.width);
      assert.equal(diff.count, 0, `${step.name}: ${diff.count} pixels differ, first ${diff.found.join('; ')}`);
      const shown = [];
      for (const label of axisLabels)
        shown.push(await text(page, label));
      assert.deepEqual(shown, labels, step.name);
    }
    await page.close();
  });
});

describe('the error box', () => {
  // The message's parts as the box marks them: its English words in elements of their language,
  // the text it quotes as it was typed, outside them, in the page's language.
  const invalid = (typed) => (typed === ''
    ? [['en', "'' is not a valid floating point value."]]
    : [['en', "'"], ['', typed], ['en', "' is not a valid floating point value."]]);
  const cases = [
    { name: 'an empty k box', k: '', t1: '', t2: '', message: "'' is not a valid floating point value.", parts: invalid('') },
    { name: 'letters', k: 'abc', t1: '5', t2: '5', message: "'abc' is not a valid floating point value.", parts: invalid('abc') },
    { name: 'Russian letters', k: 'пять', t1: '5', t2: '5', message: "'пять' is not a valid floating point value.",
      parts: invalid('пять') },
    { name: 'a division by zero', k: '2', t1: '0', t2: '0', message: 'Floating point division by zero.',
      parts: [['en', 'Floating point division by zero.']] },
    { name: 'a number beyond the double range', k: '1E400', t1: '5', t2: '5', message: 'Floating point overflow.',
      parts: [['en', 'Floating point overflow.']] },
    // Typed markup is text: shown as typed, never taken as an element or an entity.
    { name: 'typed markup', k: '<b>x</b>&amp;<img src=x>', t1: '5', t2: '5',
      message: "'<b>x</b>&amp;<img src=x>' is not a valid floating point value.", parts: invalid('<b>x</b>&amp;<img src=x>') },
  ];

  for (const c of cases) {
    test(`${c.name}: the application's title, the message with its full stop, OK with the focus`, async () => {
      const page = await openProgram(browser, site.url);
      await calculate(page, c.k, c.t1, c.t2);
      const box = await waitForErrorBox(page);
      assert.deepEqual(box, { caption: 'operator-reliability', text: c.message, buttons: ['OK'], focused: 'OK', modal: true });
      const marked = await page.$eval('dialog.message-box[open]', (dialog) => ({
        parts: Array.from(dialog.querySelector('.text').childNodes, (node) => (node.nodeType === Node.TEXT_NODE
          ? ['', node.textContent]
          : [node.lang, node.textContent, node.tagName, node.children.length])),
        // Where each of the box's texts takes its language from.
        languages: Array.from(dialog.querySelectorAll('.caption, button, .text'), (element) => element.closest('[lang]').lang),
        page: document.documentElement.lang,
      }));
      assert.deepEqual(marked.parts.map((part) => part.slice(0, 2)), c.parts);
      for (const part of marked.parts.filter((p) => p[0]))
        assert.deepEqual(part.slice(2), ['SPAN', 0], 'the words in a plain span, nothing inside');
      assert.deepEqual(marked.languages, ['ru', 'ru', 'ru'], 'the caption, OK and the quoted text in the page\'s language');
      assert.equal(marked.page, 'ru');

      // The same message as the Linux edition's box for the same input.
      const answers = runDriver(['form', `set Edit1 ${c.k}`, `set Edit2 ${c.t1}`, `set Edit3 ${c.t2}`, 'click Button1']);
      assert.equal(answers[4].replace(/^box [^|]*\|/, ''), c.message);

      // The command is abandoned where it failed; after OK the window works on.
      await pressOk(page);
      assert.equal(await errorBox(page), null);
      assert.equal(await page.$eval(selector('Edit2'), (e) => e.disabled), true, 't1 stays locked');
      assert.equal(await text(page, 'Edit1'), c.k);
      await calculate(page, '2');
      if (c.t1 === '5')
        assert.equal(await errorBox(page), null, 'the next calculation with the same t1 and t2 works');
      await page.close();
    });
  }

  test('Escape closes the box as OK does', async () => {
    const page = await openProgram(browser, site.url);
    await click(page, 'Button1');
    assert.notEqual(await waitForErrorBox(page), null);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.querySelector('dialog.message-box'));
    await page.close();
  });

  test('while the box is open the window takes no click', async () => {
    const page = await openProgram(browser, site.url);
    await click(page, 'Button1');
    const inert = await page.$eval(selector('Button2'), (button) => {
      const box = button.getBoundingClientRect();
      const top = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
      return !button.contains(top);
    });
    assert.equal(inert, true, 'the modal box covers the page');
    await page.close();
  });
});

describe('exit', () => {
  for (const how of ['the exit button', 'the close box']) {
    test(`${how} closes the window, the page says so, and the program starts again`, async () => {
      const page = await openProgram(browser, site.url);
      await calculate(page, '2', '5', '5');
      if (how === 'the exit button')
        await click(page, 'Button3');
      else
        await page.click('.form:not([hidden]) .close-box');
      const ended = await page.evaluate(() => ({
        forms: document.querySelectorAll('.form').length,
        notice: !document.getElementById('ended').hidden,
        focused: document.activeElement?.id,
      }));
      assert.deepEqual(ended, { forms: 0, notice: true, focused: 'restart' });

      await page.click('#restart');
      await waitForProgram(page);
      assert.equal(await page.evaluate(() => document.getElementById('ended').hidden), true);
      assert.equal(await text(page, 'Edit1'), '', 'a fresh start');
      assert.equal(await page.$eval(selector('Edit2'), (e) => e.disabled), false);
      await page.close();
    });
  }
});

describe('the network', () => {
  // Until the page registers its service worker, every request is the page's own: after it,
  // the worker asks for the site's files again, to keep them.
  const beforeWorker = (requests) => {
    const worker = requests.findIndex((request) => request.headers['service-worker'] === 'script');
    return (worker < 0 ? requests : requests.slice(0, worker)).map((request) => request.path);
  };

  test('the page asks its server for each of its files once, and works on with the server gone', async () => {
    const own = await startSite();
    try {
      const page = await openProgram(browser, own.url);
      const asked = beforeWorker(own.requests);
      for (const file of ['/', '/style.css', '/narrow.css', '/print.css', '/page.js', '/operator-reliability.js',
                          '/operator-reliability.wasm'])
        assert.ok(asked.includes(file), `${file} in ${asked}`);
      assert.deepEqual(asked.filter((file, i) => asked.indexOf(file) !== i), [], `asked twice, of ${asked}`);

      await own.close();
      await calculate(page, '2', '5', '5');
      assert.equal(await text(page, 'Label19'), '10');
      await click(page, 'Button3');
      await page.click('#restart');
      await waitForProgram(page);
      await calculate(page, '1', '1', '2');
      assert.equal(await text(page, 'Label19'), '33.3333333333333');
      await page.close();
    } finally {
      await own.close();
    }
  });

  test('the page asks no other host for anything, and nothing after loading', needs('requests'), async () => {
    const page = await browser.newPage();
    const requests = [];
    page.on('request', (request) => requests.push(request.url()));
    const failures = [];
    page.on('requestfailed', (request) => failures.push(request.url()));
    await page.goto(site.url);
    await waitForProgram(page);
    await waitForWorker(page);
    const origin = new URL(site.url).origin;
    assert.ok(requests.includes(`${origin}/operator-reliability.wasm`), 'the browser reports the page\'s requests');
    assert.deepEqual(requests.filter((url) => new URL(url).origin !== origin), []);
    assert.deepEqual(failures, []);

    await page.setOfflineMode(true);
    const loaded = requests.length;
    await calculate(page, '2', '5', '5');
    await click(page, 'Button3');
    await page.click('#restart');
    await waitForProgram(page);
    await calculate(page, '1', '1', '2');
    assert.equal(await text(page, 'Label19'), '33.3333333333333');
    assert.deepEqual(requests.slice(loaded), [], 'nothing fetched after loading');
    await page.setOfflineMode(false);
    await page.close();
  });

  test('a site without its program says that the program did not start', async () => {
    const partial = path.join(scratch, 'partial-site');
    mkdirSync(partial);
    for (const file of readdirSync(siteDirectory).filter((name) => !name.endsWith('.wasm')))
      copyFileSync(path.join(siteDirectory, file), path.join(partial, file));
    const broken = await serve(partial, 0);
    try {
      const page = await browser.newPage();
      await page.goto(broken.url);
      await page.waitForSelector('#failed:not([hidden])');
      assert.deepEqual(await page.evaluate(() => ({
        loading: !document.getElementById('loading').hidden, forms: document.querySelectorAll('.form').length,
      })), { loading: false, forms: 0 });
      await page.close();
    } finally {
      await new Promise((resolve) => broken.server.close(resolve));
    }
  });
});
