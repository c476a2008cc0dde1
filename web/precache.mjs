// Writes the site's service worker: the worker's source with the list of what it keeps.
//
//   node web/precache.mjs WORKER_SOURCE SITE_DIRECTORY
//
// Every file of the site directory but the worker itself is listed with the SHA-256 of its
// bytes; the build's name is a digest of the worker's source and of that list, so that any
// change of any file, or of the worker, makes another build with a cache of its own. Writes
// SITE_DIRECTORY/service-worker.js.

import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const workerName = 'service-worker.js';

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// The worker's text for the site as it now is.
export function precacheWorker(workerSource, siteDirectory) {
  const files = readdirSync(siteDirectory)
    .filter((name) => name !== workerName && statSync(path.join(siteDirectory, name)).isFile())
    .sort()
    .map((name) => ({ path: name, sha256: sha256(readFileSync(path.join(siteDirectory, name))) }));
  // Twelve bytes of the digest name the build: enough that two builds never share a name.
  const build = sha256(JSON.stringify({ worker: sha256(workerSource), files })).slice(0, 24);
  const line = /^const precache = .*$/m;
  if (!line.test(workerSource))
    throw new Error('the worker has no line "const precache = ..." to write the list into');
  const list = `{\n  build: ${JSON.stringify(build)},\n  files: [\n`
               + files.map((file) => `    ${JSON.stringify(file)},\n`).join('') + '  ],\n}';
  return { build, files, text: workerSource.replace(line, () => `const precache = ${list};`) };
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [source, siteDirectory] = process.argv.slice(2);
  if (!source || !siteDirectory) {
    console.error('Usage: node precache.mjs WORKER_SOURCE SITE_DIRECTORY');
    process.exit(2);
  }
  const { text } = precacheWorker(readFileSync(source, 'utf8'), siteDirectory);
  writeFileSync(path.join(siteDirectory, workerName), text);
}
