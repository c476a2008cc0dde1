// The site kept for a visit without the network: every file of one build in a cache named for
// that build, served from there before the network is asked.
//
// The build writes the list below (web/precache.mjs): the build's name, a digest of the files'
// contents and of this script, and each file with the SHA-256 of its bytes. A new build is a
// new worker (its bytes differ, so the browser installs it) with a new cache: it fills the
// cache whole, checking every file against its digest, or fails and leaves the old build in
// place; it takes over once no page of the old build is open, and then deletes every older
// cache. A page therefore always runs on the files of one build.
'use strict';

const precache = { build: 'unbuilt', files: [] };  // written by the build

// The caches are the origin's, shared by every site under it: each copy of the site (another
// folder, another year's build) names its caches by its folder, and deletes only its own.
const base = new URL('./', self.location.href);
const prefix = `operator-reliability:${base.pathname}:`;
const cacheName = prefix + precache.build;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// A file as the server has it now, not as an HTTP cache may remember it, checked against the
// build's digest before it is kept.
async function fetchChecked(file) {
  const url = new URL(file.path, base);
  const response = await fetch(url, { cache: 'no-cache', credentials: 'same-origin' });
  if (!response.ok)
    throw new Error(`${file.path}: HTTP ${response.status}`);
  const digest = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
  if (digest !== file.sha256)
    throw new Error(`${file.path}: not the file of build ${precache.build}`);
  return [url, response];
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const fetched = await Promise.all(precache.files.map(fetchChecked));
    try {
      const cache = await caches.open(cacheName);
      await Promise.all(fetched.map(([url, response]) => cache.put(url, response)));
    } catch (error) {
      // Out of room, say: no half of a build stays behind.
      await caches.delete(cacheName);
      throw error;
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(prefix) && name !== cacheName)
        await caches.delete(name);
    }
  })());
});

// The page itself for a navigation to the site's root or its index; a file of the build as
// kept; anything else, or a file the cache lacks, from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET')
    return;
  const url = new URL(request.url);
  if (url.origin !== base.origin || !url.pathname.startsWith(base.pathname))
    return;
  const relative = url.pathname.slice(base.pathname.length);
  let key = request;
  if (request.mode === 'navigate' && (relative === '' || relative === 'index.html'))
    key = new URL('index.html', base).href;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    const kept = await cache.match(key, { ignoreSearch: request.mode === 'navigate' });
    return kept || fetch(request);
  })());
});
