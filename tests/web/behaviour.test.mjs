// The behaviour suite on the web: every golden script of tests/behaviour/, and those of
// tests/driver/ that open the window, fed line by line to the driver on its test page
// (build-web/driver/, the web backend), its transcript (each command, then its answer, as the
// driver writes it) against the script's .expected file, the same as the Linux driver's, byte
// for byte but for the numbers of `extent`, which measure text in the browser's fonts. The browser speaks Russian where the
// script's .env sets LANG or LC_ALL to ru_RU.UTF-8 (a decimal comma), English otherwise. Each
// script runs in a browser of its own, whose clipboard starts empty, as a new session's does.
//
// What only the browser can do, this file does for the page: the keys and the mouse, through
// Chromium's input as from a keyboard and a mouse, what the accessibility tree says of an
// element, and the page printed, as Chromium prints it to a PDF file.
//
//   OPERATOR_RELIABILITY_DRIVER_HOST   the driver's page (default build-web/driver)
//   OPERATOR_RELIABILITY_BEHAVIOUR     one folder of golden scripts to run instead, all of them
//   OPERATOR_RELIABILITY_ANSWERS       a folder to write each script's transcript on the web
//                                      into, as NAME.web-transcript, to compare it by hand

import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { launchBrowser, needs, projectRoot } from './harness.mjs';
import { serve } from '../../web/serve.mjs';

const hostDirectory = process.env.OPERATOR_RELIABILITY_DRIVER_HOST || path.join(projectRoot, 'build-web/driver');

// What the web backend declares its window can do (platform/controls/capabilities.txt).
function declaredCapabilities() {
  const rows = readFileSync(path.join(projectRoot, 'platform/controls/capabilities.txt'), 'utf8').split('\n');
  const row = rows.map((line) => line.trim().split(/\s+/)).find((fields) => fields[0] === 'Web');
  assert.ok(row, 'platform/controls/capabilities.txt has no line for Web');
  return new Set(row.slice(1));
}

// What a script says it needs ("# needs: <what>") that the page cannot do.
function missingCapabilities(file, declared) {
  const needs = readFileSync(file, 'utf8').split('\n').filter((line) => line.startsWith('# needs: '));
  return needs.map((line) => line.slice('# needs: '.length).trim()).filter((need) => !declared.has(need));
}

// { folder, name, missing } of each script with its answers; the driver's own scripts only where
// they open the window (the others run on WebAssembly under Node already).
function findScripts() {
  const declared = declaredCapabilities();
  const found = [];
  const folders = process.env.OPERATOR_RELIABILITY_BEHAVIOUR
    ? [[path.resolve(process.env.OPERATOR_RELIABILITY_BEHAVIOUR), false]]
    : [[path.join(projectRoot, 'tests/behaviour'), false], [path.join(projectRoot, 'tests/driver'), true]];
  for (const [folder, windowOnly] of folders) {
    for (const file of readdirSync(folder).filter((f) => f.endsWith('.script')).sort()) {
      const name = path.basename(file, '.script');
      if (!existsSync(path.join(folder, `${name}.expected`)))
        continue;
      if (windowOnly && !/^form$/m.test(readFileSync(path.join(folder, file), 'utf8')))
        continue;
      found.push({ folder, name, missing: missingCapabilities(path.join(folder, file), declared) });
    }
  }
  return found;
}

const scripts = findScripts();

function lines(file) {
  const text = readFileSync(file, 'utf8');
  const all = text.split('\n');
  if (all.at(-1) === '')
    all.pop();
  return all;
}

// The browser's language from the script's environment, as the desktop's locale comes from it.
function languageOf({ folder, name }) {
  const file = path.join(folder, `${name}.env`);
  if (!existsSync(file))
    return 'en-US';
  return /^(LANG|LC_ALL)=ru_RU\.UTF-8$/m.test(readFileSync(file, 'utf8')) ? 'ru-RU' : 'en-US';
}

// What the accessibility tree says of the element: null where a screen reader passes over it.
// A text's element has no name of its own in the tree; a reader reads the text it holds, which
// is its name as a desktop's accessibility gives it.
async function accessible(page, id) {
  const element = await page.$(`[id="${id}"]`);
  const node = element && await page.accessibility.snapshot({ root: element, interestingOnly: false });
  if (!node || (node.role === 'none' && !node.name) || (node.role === 'generic' && node.ignored))
    return null;
  const text = (node.children ?? []).filter((child) => child.role === 'StaticText').map((child) => child.name).join('');
  return { name: node.name || text, description: node.description ?? '' };
}

async function press(page, code, control, shift) {
  const modifiers = [control && 'Control', shift && 'Shift'].filter(Boolean);
  for (const modifier of modifiers)
    await page.keyboard.down(modifier);
  await page.keyboard.press(code);
  for (const modifier of modifiers.reverse())
    await page.keyboard.up(modifier);
}

// A transcript's lines in the blocks of its script's lines: a command ("> ...") with the answer
// after it, or a comment or an empty line alone.
function blocks(transcript) {
  const found = [];
  for (const line of transcript) {
    if (line.startsWith('> ') || line === '' || line.startsWith('#') || found.length === 0)
      found.push([line]);
    else
      found.at(-1).push(line);
  }
  return found;
}

// Each block of the page's transcript against the expected one, in order.
function compare(transcript, expected) {
  const problems = [];
  const got = blocks(transcript);
  const wanted = blocks(expected);
  for (let i = 0; i < Math.max(got.length, wanted.length); ++i) {
    const mine = got[i] ?? [];
    const theirs = wanted[i] ?? [];
    // An extent's sizes are each toolkit's own; its form, and any failure, are the same.
    const sizes = /^ok \d+ \d+ \d+ \d+$/;
    const same = mine.join('\n') === theirs.join('\n')
      || (mine[0] === theirs[0] && mine[0]?.startsWith('> extent ') && mine.length === 2 && theirs.length === 2
          && sizes.test(mine[1]) && sizes.test(theirs[1]));
    if (!same)
      problems.push(`block ${i + 1}:\n  expected ${JSON.stringify(theirs)}\n  answered ${JSON.stringify(mine)}`);
  }
  return problems;
}

assert.ok(scripts.length > 0, 'no golden scripts');

for (const script of scripts) {
  const { folder, name, missing } = script;
  const skip = missing.length > 0 ? { skip: `needs ${missing.join(', ')}, which the web backend does not declare` } : {};
  test(`${path.relative(projectRoot, folder)}/${name}.script on the web answers as its .expected`,
       { ...needs('keyboard-input', 'accessibility', 'clipboard'), ...skip }, async () => {
    const site = await serve(hostDirectory, 0);
    const language = languageOf(script);
    const browser = await launchBrowser({ language });
    try {
      const origin = new URL(site.url).origin;
      await browser.defaultBrowserContext().overridePermissions(origin, ['clipboard-read', 'clipboard-write',
                                                                        'clipboard-sanitized-write']);
      const page = await browser.newPage();
      const messages = [];
      page.on('console', (message) => {
        if (message.type() === 'error' || message.type() === 'warn')
          messages.push(`${message.type()}: ${message.text()}`);
      });
      page.on('pageerror', (error) => messages.push(`pageerror: ${error.message}`));
      await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
      await page.exposeFunction('operatorReliabilityPress', (code, control, shift) => press(page, code, control, shift));
      await page.exposeFunction('operatorReliabilityPoint', (x, y) => page.mouse.move(x, y));
      await page.exposeFunction('operatorReliabilityAccessible', (id) => accessible(page, id));
      // The lines during which the page was printed, each to a PDF file.
      const printedAt = [];
      let line = 0;
      await page.exposeFunction('operatorReliabilityPrint', async () => {
        const pdf = Buffer.from(await page.pdf());
        printedAt.push(line + 1);
        return pdf.toString('base64');
      });
      await page.goto(site.url);
      await page.waitForFunction(() => document.documentElement.dataset.driver, { timeout: 30000 });
      assert.equal(await page.evaluate(() => document.documentElement.dataset.driver), 'ready', messages.join('\n'));
      assert.equal(await page.evaluate(() => navigator.language), language);

      const commands = lines(path.join(folder, `${name}.script`));
      const transcript = [];
      for (; line < commands.length; ++line) {
        const written = await page.evaluate((one) => window.operatorReliabilityDriver.transcribe(one), commands[line]);
        transcript.push(...written.replace(/\n$/, '').split('\n'));
      }
      await page.evaluate(() => window.operatorReliabilityDriver.end());
      if (process.env.OPERATOR_RELIABILITY_ANSWERS)
        writeFileSync(path.join(process.env.OPERATOR_RELIABILITY_ANSWERS, `${name}.web-transcript`),
                      transcript.join('\n') + '\n');
      const problems = compare(transcript, lines(path.join(folder, `${name}.expected`)));
      assert.deepEqual(problems, [], problems.join('\n'));
      // Both a cancelled print and a printed one answer "ok": the page was printed at each
      // Ctrl+P while `print-answer` names a file, and at no other line.
      const printing = [];
      let answered = false;
      commands.forEach((command, i) => {
        if (command.startsWith('print-answer'))
          answered = command.slice('print-answer'.length).trim() !== '';
        else if (command === 'key Ctrl+P' && answered)
          printing.push(i + 1);
      });
      assert.deepEqual(printedAt, printing, 'the lines that printed');
      assert.deepEqual(messages, []);
    } finally {
      await browser.close();
      await new Promise((resolve) => site.server.close(resolve));
    }
  });
}
