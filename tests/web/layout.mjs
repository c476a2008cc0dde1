// The window's layout table, read from the program's own source: the rows in their order, each
// with its kind, name, bounds, text, options and place in the Tab cycle. The browser tests check
// the page against it, so that a row changed in the program is checked as it now stands.

import { readFileSync } from 'node:fs';
import path from 'node:path';

import { projectRoot } from './harness.mjs';

// ".bold = true, .focusControl = box" -> { bold: true, focusControl: <argument> }: a value is
// true, a string literal, or the parameter of the options' function, replaced by its argument.
function parseFields(text, parameter, argument) {
  const options = {};
  for (const [, field, raw] of text.matchAll(/\.(\w+)\s*=\s*("(?:[^"\\]|\\.)*"|[^,]+)/g)) {
    const value = raw.trim();
    if (value === 'true')
      options[field] = true;
    else if (value.startsWith('"'))
      options[field] = unescape(value.slice(1, -1));
    else if (value === parameter)
      options[field] = argument;
    else
      throw new Error(`layout options: cannot read .${field} = ${value}`);
  }
  return options;
}

function unescape(text) {
  return text.replace(/\\(.)/g, (whole, c) => ({ n: '\n', t: '\t', '"': '"', '\\': '\\' }[c] ?? whole));
}

const stringLiteral = '"((?:[^"\\\\]|\\\\.)*)"';

export function readLayout(file = path.join(projectRoot, 'ui/MainWindowLayout.cpp')) {
  const source = readFileSync(file, 'utf8');

  // Named options, plain and made by a function of one argument.
  const plain = { '{}': '' };
  for (const [, name, fields] of source.matchAll(/constexpr TControlOptions (\w+)\{([^}]*)\};/g))
    plain[name] = fields;
  const made = {};
  for (const [, name, parameter, fields] of source.matchAll(
    /constexpr TControlOptions (\w+)\(std::string_view (\w+)\)\s*\{\s*return \{([^}]*)\};\s*\}/g))
    made[name] = { parameter, fields };

  const rows = [];
  const row = new RegExp('\\{(Label|Edit|Button|Image|Bevel), "(\\w+)", \\{(\\d+), (\\d+), (\\d+), (\\d+)\\}, '
                         + stringLiteral + '(?:, (\\{\\}|\\w+)(?:\\(' + stringLiteral + '\\))?)?(?:, (-?\\d+))?'
                         + '(?:, "(\\w+)")?\\}', 'g');
  for (const match of source.matchAll(row)) {
    const [, kind, name, left, top, width, height, text, optionsName = '{}', argument, tabOrder, onClick] = match;
    let options;
    if (argument !== undefined && optionsName in made)
      options = parseFields(made[optionsName].fields, made[optionsName].parameter, unescape(argument));
    else if (argument === undefined && optionsName in plain)
      options = parseFields(plain[optionsName]);
    else
      throw new Error(`${name}: options ${optionsName} not found in the layout's source`);
    rows.push({
      kind, name, text: unescape(text),
      bounds: { left: Number(left), top: Number(top), width: Number(width), height: Number(height) },
      options,
      tabOrder: tabOrder === undefined ? -1 : Number(tabOrder),
      onClick: onClick ?? '',
    });
  }

  const form = {};
  for (const [, field, value] of source.matchAll(/\.(caption|clientWidth|clientHeight|fontFamily|fontPixelSize) = ("[^"]*"|\d+)/g))
    form[field] = value.startsWith('"') ? value.slice(1, -1) : Number(value);
  const header = readFileSync(path.join(path.dirname(file), 'MainWindowLayout.h'), 'utf8');
  const count = Number(header.match(/MainWindowControlCount = (\d+)/)[1]);
  return { form, rows, count };
}
