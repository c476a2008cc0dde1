// The site's content security policy, as each engine enforces it: nothing from another origin
// (a script, a style, a picture, a font, a fetch), no frame even of its own, no worker from
// anywhere but itself, nothing inline, no eval; the page's own pictures and files still load.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launchBrowser, openProgram, startSite } from './harness.mjs';

let site;
let other;
let browser;

before(async () => {
  site = await startSite();
  // Another origin: the same files, served on another port.
  other = await startSite();
  browser = await launchBrowser({ language: 'ru-RU' });
});

after(async () => {
  await browser?.close();
  await site?.close();
  await other?.close();
});

test('the policy refuses what comes from elsewhere or inline, and lets the page\'s own in', async () => {
  const page = await openProgram(browser, site.url);
  const elsewhere = other.url;
  const outcome = await page.evaluate(async (elsewhere) => {
    const settle = (element, event = 'load') => new Promise((resolve) => {
      element.addEventListener(event, () => resolve('loaded'));
      element.addEventListener('error', () => resolve('refused'));
      setTimeout(() => resolve('refused'), 3000);
    });
    const results = {};
    const script = document.createElement('script');
    script.src = `${elsewhere}page.js`;
    document.head.append(script);
    results.script = await settle(script);
    const style = document.createElement('link');
    style.rel = 'stylesheet';
    style.href = `${elsewhere}style.css`;
    document.head.append(style);
    results.style = await settle(style);
    const picture = new Image();
    picture.src = `${elsewhere}operator-reliability-192.png`;
    results.picture = await settle(picture);
    const ownPicture = new Image();
    ownPicture.src = 'operator-reliability-192.png';
    results.ownPicture = await settle(ownPicture);
    results.fetch = await fetch(`${elsewhere}index.html`).then(() => 'loaded', () => 'refused');
    results.ownFetch = await fetch('manifest.webmanifest').then((r) => (r.ok ? 'loaded' : 'refused'), () => 'refused');
    try {
      const font = new FontFace('Elsewhere', `url(${elsewhere}font.woff2)`);
      await font.load();
      results.font = 'loaded';
    } catch {
      results.font = 'refused';
    }
    window.inlineRan = false;
    const inline = document.createElement('script');
    inline.textContent = 'window.inlineRan = true;';
    document.head.append(inline);
    results.inlineScript = window.inlineRan ? 'ran' : 'refused';
    const inlineStyle = document.createElement('style');
    inlineStyle.textContent = 'body { outline: 7px solid rgb(1, 2, 3); }';
    document.head.append(inlineStyle);
    results.inlineStyle = getComputedStyle(document.body).outlineColor === 'rgb(1, 2, 3)' ? 'applied' : 'refused';
    inlineStyle.remove();
    try {
      results.eval = eval('1 + 1') === 2 ? 'ran' : 'refused';
    } catch {
      results.eval = 'refused';
    }
    // The page's own document, which a frame would show readably had it loaded.
    const frame = document.createElement('iframe');
    frame.src = 'index.html';
    document.body.append(frame);
    await new Promise((resolve) => setTimeout(resolve, 1000));
    results.frame = frame.contentDocument && frame.contentDocument.querySelector('#desktop') ? 'loaded' : 'refused';
    frame.remove();
    try {
      const worker = new Worker(URL.createObjectURL(new Blob(['postMessage(1)'], { type: 'text/javascript' })));
      results.worker = await new Promise((resolve) => {
        worker.onmessage = () => resolve('ran');
        worker.onerror = () => resolve('refused');
        setTimeout(() => resolve('refused'), 2000);
      });
      worker.terminate();
    } catch {
      results.worker = 'refused';
    }
    results.manifest = document.querySelector('link[rel="manifest"]') ? 'named' : 'none';
    return results;
  }, elsewhere);
  assert.deepEqual(outcome, {
    script: 'refused', style: 'refused', picture: 'refused', ownPicture: 'loaded', fetch: 'refused', ownFetch: 'loaded',
    font: 'refused', inlineScript: 'refused', inlineStyle: 'refused', eval: 'refused', frame: 'refused',
    worker: 'refused', manifest: 'named',
  });
  await page.close();
});
