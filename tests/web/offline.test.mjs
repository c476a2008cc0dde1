// The site without the network: its service worker keeps every file of one build under the
// build's name, a reload with the server gone brings the program back, and a new build takes
// the old one's place whole. Each test serves a copy of the site of its own, on a port (so an
// origin, with its own worker and caches) of its own.

import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  calculate, click, launchBrowser, openProgram, projectRoot, siteDirectory, startSite, text, waitForProgram,
  waitForWorker,
} from './harness.mjs';
import { precacheWorker, workerName } from '../../web/precache.mjs';

let browser;
let scratch;

before(async () => {
  browser = await launchBrowser({ language: 'en-US' });
  scratch = mkdtempSync(path.join(os.tmpdir(), 'operator-reliability-offline-'));
});

after(async () => {
  await browser?.close();
  if (scratch)
    rmSync(scratch, { recursive: true, force: true });
});

let copies = 0;
function copyOfSite() {
  const copy = path.join(scratch, `site-${++copies}`);
  cpSync(siteDirectory, copy, { recursive: true });
  return copy;
}

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// The site's files as the directory holds them: name -> SHA-256.
function filesOf(directory) {
  return Object.fromEntries(readdirSync(directory).filter((name) => name !== workerName).sort()
    .map((name) => [name, sha256(readFileSync(path.join(directory, name)))]));
}

// What the page's origin keeps: the caches' names, and each file of each cache with the
// SHA-256 of its body, as the page reads them.
function kept(page) {
  return page.evaluate(async () => {
    const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
    const caches_ = {};
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      const files = {};
      for (const request of await cache.keys()) {
        const body = await (await cache.match(request)).arrayBuffer();
        files[new URL(request.url).pathname.slice(1)] = hex(await crypto.subtle.digest('SHA-256', body));
      }
      caches_[name] = Object.fromEntries(Object.entries(files).sort());
    }
    return caches_;
  });
}

test('a first visit keeps every file of the site, as built, in one cache named for the build', async () => {
  const site = await startSite(copyOfSite());
  try {
    const page = await openProgram(browser, site.url);
    await waitForWorker(page);
    const caches = await kept(page);
    const names = Object.keys(caches);
    assert.equal(names.length, 1, names.join(', '));
    assert.match(names[0], /^operator-reliability:\/:[0-9a-f]{24}$/);
    assert.deepEqual(caches[names[0]], filesOf(siteDirectory));
    await page.close();
  } finally {
    await site.close();
  }
});

test('with the server gone, a reload brings the program back, and it calculates', async () => {
  const site = await startSite(copyOfSite());
  try {
    const page = await openProgram(browser, site.url);
    await waitForWorker(page);
    await site.close();
    await page.reload();
    await waitForProgram(page);
    await calculate(page, '2', '5', '5');
    assert.equal(await text(page, 'Label19'), '10');
    // The exit and a new start need nothing more either.
    await click(page, 'Button3');
    await page.click('#restart');
    await waitForProgram(page);
    await page.close();
  } finally {
    await site.close();
  }
});

// Build B: another page and another page.js, each marked, with the worker that lists them.
function makeBuildB(directory) {
  const index = path.join(directory, 'index.html');
  writeFileSync(index, readFileSync(index, 'utf8').replace('</head>', '<!-- build B -->\n</head>'));
  const page = path.join(directory, 'page.js');
  writeFileSync(page, `${readFileSync(page, 'utf8')}\nwindow.builtAs = 'B';\n`);
  const source = readFileSync(path.join(projectRoot, 'web', workerName), 'utf8');
  const worker = precacheWorker(source, directory);
  writeFileSync(path.join(directory, workerName), worker.text);
  return worker.build;
}

// Which build the page runs, from its document and from its script: the two must agree.
function runningBuild(page) {
  return page.evaluate(() => {
    const document_ = document.head.innerHTML.includes('<!-- build B -->') ? 'B' : 'A';
    const script = window.builtAs === 'B' ? 'B' : 'A';
    return document_ === script ? document_ : `document ${document_}, script ${script}`;
  });
}

// A visit after the last page of build A has closed. The browser hears of the close a
// moment after the tab is gone, and a visit within that moment is still the old build's, as a
// user's would be; so a visit that finds the old build closes again and comes back, for as long
// as the new worker could take to be told.
async function visitAfterBuildA(url, timeout = 10000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const page = await openProgram(browser, url);
    if ((await runningBuild(page)) !== 'A' || Date.now() > deadline)
      return page;
    await page.close();
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

test('a new build replaces the old one whole, once no page of the old one is open', async () => {
  const directory = copyOfSite();
  const site = await startSite(directory);
  try {
    let page = await openProgram(browser, site.url);
    await waitForWorker(page);
    const [oldName] = Object.keys(await kept(page));
    assert.equal(await runningBuild(page), 'A');

    const build = makeBuildB(directory);
    const newName = `operator-reliability:/:${build}`;
    assert.notEqual(newName, oldName);
    // A visit finds the new worker; it fills its cache whole, and waits while the page is open.
    await page.reload();
    await waitForProgram(page);
    assert.equal(await runningBuild(page), 'A', 'the open page stays on its build');
    await page.waitForFunction(async () => (await navigator.serviceWorker.getRegistration())?.waiting?.state === 'installed',
                               { timeout: 10000 });
    const both = await kept(page);
    assert.deepEqual(Object.keys(both).sort(), [oldName, newName].sort());
    assert.deepEqual(both[newName], filesOf(directory), 'the new cache holds build B, every file of it');
    await page.close();

    // The next visit: build B, from the new worker, and only its cache is left.
    page = await visitAfterBuildA(site.url);
    assert.equal(await runningBuild(page), 'B');
    await page.waitForFunction(async (name) => (await caches.keys()).join() === name, { timeout: 10000 }, newName);

    await site.close();
    await page.reload();
    await waitForProgram(page);
    assert.equal(await runningBuild(page), 'B', 'offline, build B');
    await calculate(page, '2', '5', '5');
    assert.equal(await text(page, 'Label19'), '10');
    await page.close();
  } finally {
    await site.close();
  }
});

test('a build whose files are not the ones its worker lists is not kept, and the old one stays', async () => {
  const directory = copyOfSite();
  const site = await startSite(directory);
  try {
    let page = await openProgram(browser, site.url);
    await waitForWorker(page);
    const before_ = await kept(page);
    // A worker of build B while the server still has build A's page.js: half a deployment.
    makeBuildB(directory);
    writeFileSync(path.join(directory, 'page.js'), readFileSync(path.join(siteDirectory, 'page.js')));
    // The browser's check for a new worker, as a visit makes it: the new one is found, fails
    // its installation and is dropped.
    const outcome = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      const settled = new Promise((resolve) => {
        registration.addEventListener('updatefound', () => {
          const worker = registration.installing;
          worker.addEventListener('statechange', () => {
            if (worker.state === 'redundant' || worker.state === 'installed')
              resolve(worker.state);
          });
        });
      });
      await registration.update().catch(() => {});
      return Promise.race([settled, new Promise((resolve) => setTimeout(() => resolve('no new worker'), 10000))]);
    });
    assert.equal(outcome, 'redundant');
    assert.deepEqual(await kept(page), before_, 'only build A, as it was');
    await page.close();

    page = await openProgram(browser, site.url);
    assert.equal(await runningBuild(page), 'A');
    await page.close();
  } finally {
    await site.close();
  }
});

test('two copies of the site under one origin keep a copy each, and a new build of one leaves the other\'s', async () => {
  const parent = path.join(scratch, `origin-${++copies}`);
  cpSync(siteDirectory, path.join(parent, 'last-year'), { recursive: true });
  cpSync(siteDirectory, path.join(parent, 'this-year'), { recursive: true });
  const site = await startSite(parent);
  try {
    const open = async (folder) => {
      const page = await openProgram(browser, `${site.url}${folder}/index.html`);
      await waitForWorker(page);
      return page;
    };
    let page = await open('last-year');
    await page.close();
    makeBuildB(path.join(parent, 'this-year'));
    page = await open('this-year');
    assert.equal(await runningBuild(page), 'B');
    const caches = await kept(page);
    assert.deepEqual(Object.keys(caches).map((name) => name.replace(/:[0-9a-f]+$/, '')).sort(),
                     ['operator-reliability:/last-year/', 'operator-reliability:/this-year/']);
    for (const [name, files] of Object.entries(caches)) {
      const folder = name.includes('last-year') ? 'last-year' : 'this-year';
      const prefixed = Object.fromEntries(Object.entries(filesOf(path.join(parent, folder)))
        .map(([file, digest]) => [`${folder}/${file}`, digest]));
      assert.deepEqual(files, prefixed, name);
    }
    await page.close();
  } finally {
    await site.close();
  }
});
