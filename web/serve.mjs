// Serves the built site to this machine only, gzipped where the browser takes it.
//
//   node web/serve.mjs SITE_DIRECTORY [PORT]     PORT 8080 by default, 0 for any free one
//
// Only GET and HEAD of files under the site directory: a path that leaves it, names a
// directory other than the root, or holds a NUL is refused, so no request reaches any other
// file of the machine. As a module, serve() starts the same server and resolves to its address.
//
// Every answer may be kept but must be checked again ("no-cache"), and carries its validators:
// an ETag from the file's contents and its Last-Modified time. A browser that asks again with
// them gets 304 Not Modified and no body when the file is as it had it, so a revisit downloads
// only what changed.

import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// The page's own policy again, for browsers that read only the header.
const policy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self'; "
               + "connect-src 'self'; worker-src 'self'; font-src 'none'; media-src 'none'; object-src 'none'; "
               + "frame-src 'none'; child-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

// The file under root that a request path names, or null.
export function resolveRequest(root, requestPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(requestPath.split('?')[0].split('#')[0]);
  } catch {
    return null;
  }
  if (decoded.includes('\0') || !decoded.startsWith('/'))
    return null;
  const relative = decoded === '/' ? 'index.html' : decoded.slice(1);
  const file = path.resolve(root, relative);
  if (file !== root && !file.startsWith(root + path.sep))
    return null;
  return file;
}

// Whether the browser's copy, named by the request's validators, is the file as it now is. A
// tag decides where the request has one (weakly compared, as for any GET); the time only
// without one, to the second, as HTTP dates go.
export function notModified(requestHeaders, tag, mtimeMs) {
  const tags = requestHeaders['if-none-match'];
  if (tags !== undefined) {
    const bare = (candidate) => candidate.trim().replace(/^W\//, '');
    return tags.trim() === '*' || tags.split(',').some((candidate) => bare(candidate) === bare(tag));
  }
  const since = Date.parse(requestHeaders['if-modified-since'] || '');
  return Number.isFinite(since) && Math.floor(mtimeMs / 1000) * 1000 <= since;
}

// `isolated` adds the headers that make the page cross-origin isolated, for measurements: its
// clock then has microseconds instead of a tenth of a millisecond.
export function serve(siteDirectory, port = 8080, { host = '127.0.0.1', isolated = false } = {}) {
  const root = path.resolve(siteDirectory);
  // file -> { mtime, size, body, tag, gzipped }: what was read of it, until it changes.
  const known = new Map();

  const describe = async (file, info) => {
    let entry = known.get(file);
    if (!entry || entry.mtime !== info.mtimeMs || entry.size !== info.size) {
      const body = await readFile(file);
      entry = { mtime: info.mtimeMs, size: info.size, body, gzipped: null,
                tag: createHash('sha256').update(body).digest('base64url').slice(0, 27) };
      known.set(file, entry);
    }
    return entry;
  };

  const server = createServer(async (request, response) => {
    const refuse = (status) => {
      response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8' });
      response.end(status === 405 ? 'Method not allowed\n' : 'Not found\n');
    };
    if (request.method !== 'GET' && request.method !== 'HEAD')
      return refuse(405);
    const file = resolveRequest(root, request.url);
    const type = file && types[path.extname(file)];
    if (!type)
      return refuse(404);
    let info;
    try {
      info = await stat(file);
    } catch {
      return refuse(404);
    }
    if (!info.isFile())
      return refuse(404);

    let entry;
    try {
      entry = await describe(file, info);
    } catch {
      return refuse(404);  // gone, or unreadable, since it was looked at
    }
    const gzip = /\bgzip\b/.test(request.headers['accept-encoding'] || '');
    // Each encoding is a representation of its own, with a tag of its own.
    const tag = `"${entry.tag}${gzip ? '-gzip' : ''}"`;
    const headers = {
      'Content-Type': type,
      'Cache-Control': 'no-cache',
      'ETag': tag,
      'Last-Modified': new Date(Math.floor(info.mtimeMs / 1000) * 1000).toUTCString(),
      'X-Content-Type-Options': 'nosniff',
      'Content-Security-Policy': policy,
      'Vary': 'Accept-Encoding',
    };
    if (isolated) {
      headers['Cross-Origin-Opener-Policy'] = 'same-origin';
      headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
    }
    if (notModified(request.headers, tag, info.mtimeMs)) {
      response.writeHead(304, headers);
      return response.end();
    }
    let body = entry.body;
    if (gzip) {
      entry.gzipped ??= gzipSync(body, { level: 9 });
      body = entry.gzipped;
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  });

  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const address = server.address();
      resolve({ server, url: `http://${host}:${address.port}/`, port: address.port });
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [siteDirectory, portText = '8080'] = process.argv.slice(2);
  const port = Number(portText);
  if (!siteDirectory || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('Usage: node serve.mjs SITE_DIRECTORY [PORT]');
    process.exit(2);
  }
  const { port: bound } = await serve(siteDirectory, port);
  console.log(`Serving ${path.resolve(siteDirectory)} on http://localhost:${bound}/ (Ctrl+C stops)`);
}
