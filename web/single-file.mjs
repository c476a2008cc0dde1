// Writes the whole program as one HTML file that works opened from a disk (file://): for a USB
// stick or a mail attachment, where there is no server to fetch the site's files from.
//
//   node web/single-file.mjs SITE_DIRECTORY OUTPUT
//
// The site's page with its style, its scripts and its icon inside it, and the WebAssembly as
// base64 in a data block that page.js decodes. Its content security policy still allows
// nothing from anywhere: the inline style and scripts by their SHA-256 hashes, the icon as a
// data: picture; no manifest and no service worker, which a file cannot have.

import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;

// Text inside <script> or <style> must not end the element early nor open a comment the
// parser would look into.
function inline(text, element, name) {
  if (new RegExp(`</${element}|<!--`, 'i').test(text))
    throw new Error(`${name} holds "</${element}" or "<!--": it cannot stand inline as it is`);
  return text;
}

// Replaces the one match of `pattern` in the page, which must be there exactly once.
function replaceOnce(page, pattern, replacement) {
  const matches = page.match(new RegExp(pattern.source, 'g')) || [];
  if (matches.length !== 1)
    throw new Error(`index.html: ${matches.length} matches of ${pattern}, not 1`);
  return page.replace(pattern, () => replacement);
}

export function singleFile(siteDirectory) {
  const read = (name) => readFileSync(path.join(siteDirectory, name));
  const style = inline(read('style.css').toString('utf8'), 'style', 'style.css');
  const narrow = inline(read('narrow.css').toString('utf8'), 'style', 'narrow.css');
  const print = inline(read('print.css').toString('utf8'), 'style', 'print.css');
  const page = inline(read('page.js').toString('utf8'), 'script', 'page.js');
  const program = inline(read('operator-reliability.js').toString('utf8'), 'script', 'operator-reliability.js');
  const wasm = read('operator-reliability.wasm').toString('base64');
  const icon = `data:image/svg+xml;base64,${read('operator-reliability.svg').toString('base64')}`;

  const policy = [
    "default-src 'none'",
    `script-src ${hash(page)} ${hash(program)} 'wasm-unsafe-eval'`,
    `style-src ${hash(style)} ${hash(narrow)} ${hash(print)}`,
    'img-src data:',
    "base-uri 'none'",
    "form-action 'none'",
  ].join('; ');

  let html = read('index.html').toString('utf8');
  html = replaceOnce(html, /<!-- Everything the page loads[^>]*-->/,
                     '<!-- The whole program in this one file: it loads nothing, from anywhere. -->');
  html = replaceOnce(html, /<meta http-equiv="Content-Security-Policy"\s+content="[^"]*">/,
                     `<meta http-equiv="Content-Security-Policy" content="${policy}">`);
  html = replaceOnce(html, /<link rel="icon" href="operator-reliability\.svg"[^>]*>/,
                     `<link rel="icon" href="${icon}" type="image/svg+xml">`);
  html = replaceOnce(html, /<link rel="apple-touch-icon"[^>]*>\n/, '');
  html = replaceOnce(html, /<link rel="manifest"[^>]*>\n/, '');
  html = replaceOnce(html, /<link rel="stylesheet" href="style\.css">/, `<style>${style}</style>`);
  html = replaceOnce(html, /<link rel="stylesheet" href="narrow\.css">/, `<style>${narrow}</style>`);
  html = replaceOnce(html, /<link rel="stylesheet" href="print\.css">/, `<style>${print}</style>`);
  html = replaceOnce(html, /<!-- page\.js first:[^>]*-->\n/, '');
  // The data block first, so that page.js finds the program when it runs.
  html = replaceOnce(html, /<script src="page\.js" defer><\/script>/,
                     `<script type="application/octet-stream" id="program-wasm">\n${wasm.replace(/.{1,100}/g, '$&\n')}</script>\n`
                     + `<script>${page}</script>`);
  html = replaceOnce(html, /<script src="operator-reliability\.js" defer><\/script>/, `<script>${program}</script>`);
  return html;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [siteDirectory, output] = process.argv.slice(2);
  if (!siteDirectory || !output) {
    console.error('Usage: node single-file.mjs SITE_DIRECTORY OUTPUT');
    process.exit(2);
  }
  writeFileSync(output, singleFile(siteDirectory));
}
