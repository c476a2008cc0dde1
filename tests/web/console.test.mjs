// The page says nothing on the console: no warning and no error, from its load, the commands,
// an error box, the exit and a new start, nor in the seconds after the load, when an engine
// tells of a preloaded file the page did not use. On the site and in the single file; in
// WebKitGTK, whose driver passes no console on, from the site's load.

import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { consoleOnLoad } from './webkit.mjs';
import {
  click, engine, launchBrowser, needs, openProgram, singleFilePath, startSite, typeInto, waitForErrorBox, waitForProgram,
  waitForWorker,
} from './harness.mjs';

let site;
let browser;

before(async () => {
  if (needs('console').skip)
    return;
  site = await startSite();
  browser = await launchBrowser({ language: 'ru-RU' });
});

after(async () => {
  await browser?.close();
  await site?.close();
});

const pages = [
  { name: 'the site', url: () => site.url, worker: true },
  { name: 'the single file', url: () => pathToFileURL(singleFilePath).href, worker: false },
];

// Both used in turn, then watched for some seconds more.
test('no warning and no error on the console, on the site and in the single file', needs('console'), async () => {
  const opened = [];
  for (const { name, url, worker } of pages) {
    const page = await openProgram(browser, url());
    opened.push({ name, page });
    if (worker)
      await waitForWorker(page);
    await typeInto(page, 'Edit1', '2');
    await typeInto(page, 'Edit2', '5');
    await typeInto(page, 'Edit3', '5');
    await click(page, 'Button1');
    await typeInto(page, 'Edit1', 'x');
    await click(page, 'Button1');
    await waitForErrorBox(page);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.querySelector('dialog.message-box'));
    await click(page, 'Button3');
    await page.click('#restart');
    await waitForProgram(page);
  }
  // Chromium warns of an unused preload three seconds after the load event.
  await new Promise((resolve) => setTimeout(resolve, 3500));
  for (const { name, page } of opened) {
    const said = page.messages.filter((message) => /^(warn|warning|error|assert|pageerror):/.test(message));
    assert.deepEqual(said, [], name);
    await page.close();
  }
});

// WebKitGTK's console, which its WebDriver does not pass on, as MiniBrowser writes it on its own:
// nothing from the site's load until the program has started (its content security policy was
// "Unrecognized ... 'manifest-src'" on every load). The same reader first hears a page that
// writes to the console, so that a browser that wrote nothing at all could not pass.
test('no message on WebKitGTK\'s console on load', { skip: engine === 'webkit' ? false : 'only WebKitGTK writes its console so' }, async () => {
  const folder = mkdtempSync(path.join(os.tmpdir(), 'operator-reliability-console-'));
  try {
    writeFileSync(path.join(folder, 'probe.html'), '<!DOCTYPE html><title>probe</title><script>console.warn("probe")</script>');
    const heard = (lines) => lines.some((line) => line.includes('probe'));
    const probe = await consoleOnLoad(pathToFileURL(path.join(folder, 'probe.html')).href, { loaded: heard, settle: 0 });
    assert.ok(probe.some((line) => line.includes('probe')), `the reader heard nothing: ${probe.join('\n')}`);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
  const served = await startSite();
  try {
    const said = await consoleOnLoad(served.url, {
      loaded: () => served.requests.some((request) => request.path.endsWith('.wasm')),
      settle: 3000,
    });
    assert.deepEqual(said, []);
    assert.ok(served.requests.some((request) => request.path.endsWith('.wasm')), 'the page did not load its program');
  } finally {
    await served.close();
  }
});
