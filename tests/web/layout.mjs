// The window's layout table as the program has it, from the Linux driver's `layout` command: the
// form's properties and the rows in their order, each with its kind, name, bounds, text, the
// options set on it and its place in the Tab cycle. The browser tests check the page against it,
// so that a row changed in the program is checked as it now stands.

import { spawnSync } from 'node:child_process';

import { driverPath } from './harness.mjs';

// The driver's escapes of a text in an answer: "\\", "\s", "\t", "\n", "\r" and "\xHH".
function unescapeAnswer(text) {
  const bytes = [];
  for (let i = 0; i < text.length; ++i) {
    if (text[i] !== '\\') {
      bytes.push(...Buffer.from(text[i]));
      continue;
    }
    const next = text[++i];
    if (next === 'x') {
      bytes.push(parseInt(text.slice(i + 1, i + 3), 16));
      i += 2;
    } else {
      bytes.push({ '\\': 0x5C, s: 0x20, t: 0x09, n: 0x0A, r: 0x0D }[next]);
    }
  }
  return Buffer.from(bytes).toString('utf8');
}

export function readLayout(driver = driverPath) {
  const run = spawnSync(driver, [], { input: 'layout\n', encoding: 'utf8' });
  if (run.status !== 0 || !run.stdout.startsWith('ok '))
    throw new Error(`the driver's layout: ${run.stderr || run.stdout}`);
  return JSON.parse(unescapeAnswer(run.stdout.trim().slice(3)));
}
