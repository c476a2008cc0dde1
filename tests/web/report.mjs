// The chart for a report as the Linux edition makes it, for the browser tests to hold the page's
// against: its SVG file (the same bytes on every edition), the size of its PNG picture at a
// scale of 1, and what the SVG says of the picture's layout: where the raster stands, the
// legend's bars with their colours, and each text with its place.

import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { runDriver } from './harness.mjs';

function unescapeXml(text) {
  return text.replace(/&(lt|gt|amp|quot|apos);/g, (whole, name) => ({ lt: '<', gt: '>', amp: '&', quot: '"', apos: "'" })[name]);
}

// The picture's layout from its SVG: { width, height, raster: { left, top }, bars: [{ left, top,
// width, height, colour: [r, g, b] }], texts: [{ left, baseline, text, bold }] }.
export function readReportSvg(svg) {
  const text = svg.toString('utf8');
  const [, width, height] = text.match(/<svg [^>]*width="(\d+)" height="(\d+)"/);
  const [, rasterLeft, rasterTop] = text.match(/<g transform="translate\((\d+) (\d+)\)">/);
  const bars = [];
  // The page's own white rectangle comes first, at the corner; the legend's bars after the chart.
  for (const [, left, top, barWidth, barHeight, colour] of text.matchAll(/<rect x="(\d+)" y="(\d+)" width="(\d+)" height="(\d+)" fill="#([0-9A-F]{6})"\/>/g)) {
    if (Number(left) === 0 && Number(top) === 0)
      continue;
    bars.push({ left: Number(left), top: Number(top), width: Number(barWidth), height: Number(barHeight),
                colour: [0, 2, 4].map((at) => parseInt(colour.slice(at, at + 2), 16)) });
  }
  const texts = [];
  for (const [, left, baseline, attributes, content] of text.matchAll(/<text x="(\d+)" y="(\d+)"([^>]*)>([^<]*)<\/text>/g))
    texts.push({ left: Number(left), baseline: Number(baseline), text: unescapeXml(content), bold: /font-weight="bold"/.test(attributes) });
  return { width: Number(width), height: Number(height), raster: { left: Number(rasterLeft), top: Number(rasterTop) }, bars, texts };
}

// The Linux driver's picture for a report after `commands` (the window's, typed under the C
// locale): { svg, png: { width, height }, layout }.
export function driverReport(commands) {
  const scratch = mkdtempSync(path.join(os.tmpdir(), 'operator-reliability-report-'));
  try {
    const svgPath = path.join(scratch, 'chart.svg');
    const pngPath = path.join(scratch, 'chart.png');
    const answers = runDriver(['form', ...commands, `save-answer ${svgPath}`, 'key Ctrl+S', `save-answer ${pngPath}`, 'key Ctrl+S',
                               `png-size ${pngPath}`]);
    const size = answers.at(-1).match(/^ok (\d+) (\d+)$/);
    if (!size)
      throw new Error(`the driver's picture for a report failed:\n${answers.join('\n')}`);
    const svg = readFileSync(svgPath);
    return { svg, png: { width: Number(size[1]), height: Number(size[2]) }, layout: readReportSvg(svg) };
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
}

// The box of the dark pixels (each channel below `threshold`) of an RGB picture inside the area,
// relative to the area's corner: [left, top, right, bottom], or null where there are none.
export function inkBox(picture, area, threshold = 120) {
  let box = null;
  for (let y = Math.max(0, area.top); y < Math.min(picture.height, area.top + area.height); ++y) {
    for (let x = Math.max(0, area.left); x < Math.min(picture.width, area.left + area.width); ++x) {
      const at = (y * picture.width + x) * 3;
      if (picture.rgb[at] < threshold && picture.rgb[at + 1] < threshold && picture.rgb[at + 2] < threshold) {
        const [left, top, right, bottom] = box ?? [x, y, x, y];
        box = [Math.min(left, x), Math.min(top, y), Math.max(right, x), Math.max(bottom, y)];
      }
    }
  }
  return box && [box[0] - area.left, box[1] - area.top, box[2] - area.left, box[3] - area.top];
}

// The raster's pixels in the picture at `scale` device pixels a layout pixel, each a whole block:
// the first pixels that differ from `raster` (RGB rows), as messages.
export function rasterDifferences(picture, raster, rasterWidth, rasterHeight, place, scale, limit = 5) {
  const found = [];
  for (let y = 0; y < rasterHeight * scale && found.length < limit; ++y) {
    for (let x = 0; x < rasterWidth * scale && found.length < limit; ++x) {
      const from = (Math.floor(y / scale) * rasterWidth + Math.floor(x / scale)) * 3;
      const to = ((place.top * scale + y) * picture.width + place.left * scale + x) * 3;
      if (raster.compare(picture.rgb, to, to + 3, from, from + 3) !== 0)
        found.push(`(${x}, ${y}) ${picture.rgb.subarray(to, to + 3).toString('hex')} != ${raster.subarray(from, from + 3).toString('hex')}`);
    }
  }
  return found;
}
