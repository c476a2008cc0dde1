// The local server: the site's files with their types, gzipped for a browser that takes it, with
// validators that spare a revisit what did not change, and nothing outside the site, however
// the path is written.

import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { gunzipSync } from 'node:zlib';

import { sameInEveryEngine } from './harness.mjs';
import { serve } from '../../web/serve.mjs';

let root;
let outside;
let site;

before(async () => {
  if (sameInEveryEngine.skip)
    return;
  const scratch = mkdtempSync(path.join(os.tmpdir(), 'operator-reliability-serve-'));
  root = path.join(scratch, 'site');
  mkdirSync(path.join(root, 'sub'), { recursive: true });
  writeFileSync(path.join(root, 'index.html'), '<!DOCTYPE html><title>site</title>');
  writeFileSync(path.join(root, 'program.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
  writeFileSync(path.join(root, 'sub', 'style.css'), 'body { margin: 0 }');
  outside = path.join(scratch, 'secret.html');
  writeFileSync(outside, 'not for the browser');
  site = await serve(root, 0);
});

after(async () => {
  if (!site)
    return;
  await new Promise((resolve) => site.server.close(resolve));
  rmSync(path.dirname(root), { recursive: true, force: true });
});

// The request exactly as written: no client-side normalisation of the path.
function get(requestPath, { method = 'GET', gzip = false, headers: extra = {} } = {}) {
  return new Promise((resolve, reject) => {
    const headers = { ...(gzip ? { 'Accept-Encoding': 'gzip, deflate' } : {}), ...extra };
    const sent = request({ host: '127.0.0.1', port: site.port, path: requestPath, method, headers }, (response) => {
      const parts = [];
      response.on('data', (part) => parts.push(part));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(parts) }));
    });
    sent.on('error', reject);
    sent.end();
  });
}

test('the site\'s files with their types; the root is the page', sameInEveryEngine, async () => {
  const cases = [
    ['/', 'text/html; charset=utf-8', '<!DOCTYPE html><title>site</title>'],
    ['/index.html', 'text/html; charset=utf-8', '<!DOCTYPE html><title>site</title>'],
    ['/sub/style.css', 'text/css; charset=utf-8', 'body { margin: 0 }'],
    ['/program.wasm?v=1', 'application/wasm', '\0asm\x01\0\0\0'],
  ];
  for (const [requested, type, body] of cases) {
    const answer = await get(requested);
    assert.equal(answer.status, 200, requested);
    assert.equal(answer.headers['content-type'], type, requested);
    assert.equal(answer.body.toString('latin1'), body, requested);
    assert.equal(answer.headers['x-content-type-options'], 'nosniff');
    assert.match(answer.headers['content-security-policy'], /default-src 'self'; script-src 'self' 'wasm-unsafe-eval';/);
  }
});

test('gzipped for a browser that takes it, the same bytes once unpacked', sameInEveryEngine, async () => {
  const answer = await get('/sub/style.css', { gzip: true });
  assert.equal(answer.headers['content-encoding'], 'gzip');
  assert.equal(Number(answer.headers['content-length']), answer.body.length);
  assert.equal(gunzipSync(answer.body).toString(), 'body { margin: 0 }');
});

test('nothing outside the site, nor what it does not serve', sameInEveryEngine, async () => {
  const refused = [
    '/../secret.html',
    '/sub/../../secret.html',
    '/%2e%2e/secret.html',
    '/..%2fsecret.html',
    '/sub/%2e%2e%2f%2e%2e%2fsecret.html',
    `/${'..%5c'}secret.html`,
    '/index.html%00.css',
    '/%E0%A4%A',       // no valid percent-encoding
    '/sub',            // a directory
    '/missing.html',
    '/index.txt',      // no type it serves
  ];
  for (const requested of refused) {
    const answer = await get(requested);
    assert.equal(answer.status, 404, requested);
    assert.doesNotMatch(answer.body.toString(), /not for the browser/, requested);
  }
  assert.equal((await get('/index.html', { method: 'POST' })).status, 405);
  assert.equal((await get('/index.html', { method: 'HEAD' })).body.length, 0);
});

test('a file the browser has as it is now comes back 304 without a body; any other, whole', sameInEveryEngine, async () => {
  const first = await get('/sub/style.css');
  const { etag: tag, 'last-modified': modified } = first.headers;
  assert.equal(first.headers['cache-control'], 'no-cache', 'kept, but checked again on every use');
  assert.match(tag, /^"[^"]+"$/);
  assert.ok(Date.parse(modified) > 0, modified);
  const hourBefore = new Date(Date.parse(modified) - 3600e3).toUTCString();

  const cases = [
    { name: 'its tag', headers: { 'If-None-Match': tag }, status: 304 },
    { name: 'its tag, weak', headers: { 'If-None-Match': `W/${tag}` }, status: 304 },
    { name: 'its tag among others', headers: { 'If-None-Match': `"other", ${tag}` }, status: 304 },
    { name: 'any tag', headers: { 'If-None-Match': '*' }, status: 304 },
    { name: 'another tag', headers: { 'If-None-Match': '"other"' }, status: 200 },
    { name: 'its time', headers: { 'If-Modified-Since': modified }, status: 304 },
    { name: 'an hour before its time', headers: { 'If-Modified-Since': hourBefore }, status: 200 },
    { name: 'no date', headers: { 'If-Modified-Since': 'yesterday' }, status: 200 },
    // The tag decides where there is one, whatever the time says.
    { name: 'another tag, its time', headers: { 'If-None-Match': '"other"', 'If-Modified-Since': modified }, status: 200 },
    // The gzipped file is another representation, with a tag of its own.
    { name: 'its tag, asking for gzip', headers: { 'If-None-Match': tag }, gzip: true, status: 200 },
  ];
  for (const c of cases) {
    const answer = await get('/sub/style.css', { headers: c.headers, gzip: c.gzip });
    assert.equal(answer.status, c.status, c.name);
    if (c.status === 304) {
      assert.equal(answer.body.length, 0, c.name);
      assert.equal(answer.headers.etag, tag, c.name);
    } else {
      const body = c.gzip ? gunzipSync(answer.body) : answer.body;
      assert.equal(body.toString(), 'body { margin: 0 }', c.name);
    }
  }
  const gzipped = await get('/sub/style.css', { gzip: true });
  assert.notEqual(gzipped.headers.etag, tag);
  assert.equal((await get('/sub/style.css', { gzip: true, headers: { 'If-None-Match': gzipped.headers.etag } })).status, 304);

  // Changed, even to the same size within the same second: the old tag no longer matches.
  writeFileSync(path.join(root, 'sub', 'style.css'), 'body { margin: 1 }');
  const changed = await get('/sub/style.css', { headers: { 'If-None-Match': tag } });
  assert.equal(changed.status, 200);
  assert.equal(changed.body.toString(), 'body { margin: 1 }');
  assert.notEqual(changed.headers.etag, tag);
  writeFileSync(path.join(root, 'sub', 'style.css'), 'body { margin: 0 }');
});

test('the manifest with its type', sameInEveryEngine, async () => {
  writeFileSync(path.join(root, 'app.webmanifest'), '{}');
  const answer = await get('/app.webmanifest');
  assert.equal(answer.status, 200);
  assert.equal(answer.headers['content-type'], 'application/manifest+json');
});
