// axe-core's audit of the page in Chromium, with every rule of WCAG 2.2 at levels A and AA (and
// those of 2.0 and 2.1 it includes) and axe's best practices: at a desktop's size and as a phone,
// at start, with three curves and with the error box open. No violation, but those judged false
// positives in docs/web.md, each with its reason, which must still be found where they are.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { after, before, describe, test } from 'node:test';

import { calculate, launchBrowser, needs, openProgram, startSite, waitForErrorBox, waitForProgram } from './harness.mjs';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const tags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22a', 'wcag22aa', 'best-practice'];

const screens = [
  { name: 'a desktop of 1024 x 768', viewport: { width: 1024, height: 768, deviceScaleFactor: 1 } },
  { name: 'a phone of 360 x 740', viewport: { width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true } },
];

// Each state with rules that must have found something to check there: the audit saw the page.
const states = [
  { name: 'at start', reach: async () => {}, checks: ['label', 'target-size', 'tabindex', 'html-lang-valid'] },
  {
    name: 'with three curves',
    checks: ['label', 'target-size', 'tabindex', 'html-lang-valid'],
    reach: async (page) => {
      await calculate(page, '0,5', '2', '3');
      await calculate(page, '1');
      await calculate(page, '2');
    },
  },
  {
    name: 'with the error box open',
    checks: ['valid-lang', 'aria-dialog-name'],
    reach: async (page) => {
      await calculate(page, 'x', '2', '3');
      await waitForErrorBox(page);
    },
  },
];

let site;
let browser;
const audited = needs('accessibility');

before(async () => {
  if (audited.skip)
    return;
  site = await startSite();
  browser = await launchBrowser({ language: 'ru-RU' });
});

after(async () => {
  await browser?.close();
  await site?.close();
});

// The page's violations, each rule with the elements it found, and how many rules found
// something to check.
async function audit(page) {
  if (!(await page.evaluate(() => typeof window.axe === 'object')))
    await page.evaluate(axeSource);
  return page.evaluate(async (tags) => {
    const results = await window.axe.run(document, { runOnly: { type: 'tag', values: tags } });
    return {
      violations: results.violations.map((violation) => ({
        id: violation.id, impact: violation.impact, help: violation.help,
        nodes: violation.nodes.map((node) => `${node.target.join(' ')}: ${node.failureSummary}`),
      })),
      checked: results.passes.map((rule) => rule.id),
    };
  }, tags);
}

for (const screen of screens) {
  describe(screen.name, audited, () => {
    for (const state of states) {
      test(`axe finds no violation ${state.name}`, async () => {
        const page = await browser.newPage();
        await page.setViewport(screen.viewport);
        await page.goto(site.url);
        await waitForProgram(page);
        await state.reach(page);
        const { violations, checked } = await audit(page);
        assert.deepEqual(violations, []);
        for (const rule of ['color-contrast', 'region', ...state.checks])
          assert.ok(checked.includes(rule), `${rule} found nothing to check`);
        await page.close();
      });
    }
  });
}

// The audit can fail: a positive tabindex put on the page, as the page had, is found.
test('axe finds a positive tabindex', audited, async () => {
  const page = await openProgram(browser, site.url);
  await page.evaluate(() => { document.querySelector('[data-name="Edit1"]').tabIndex = 1; });
  const { violations } = await audit(page);
  assert.deepEqual(violations.map((violation) => violation.id), ['tabindex']);
  await page.close();
});
