// The picture for a report (Report.cpp): its texts drawn onto its pixels by the browser's text
// engine, each where a label of the window would show it; the picture on the clipboard; and the
// page for the printer, which the print style sheet (print.css) shows alone on a white page, for
// the program's print command and the browser's own Print alike.
//
// The page for the printer is an SVG picture as wide as the page: the raster's pixels as
// squares of their colours, so that each is a whole block at any printer's resolution and never
// a blend; the bars as rectangles; the texts as text, in the window's font, which the printer
// draws at its own resolution. Everything is made with the DOM's calls, never from markup.
//
// No destructuring in a loop's head: Emscripten's minifier breaks it.

mergeInto(LibraryManager.library, {
  $PageReport__deps: ['$Page'],
  $PageReport: {
    // A label's line is 13 pixels high for the layout's 11 pixel font (style.css, .client).
    lineRatio: 13 / 11,
    svg: 'http://www.w3.org/2000/svg',
    watched: [],      // { form, context } of each form the browser's own Print asks for its picture
    listening: false,
    printing: false,  // inside the program's print command, whose page is made already
    // How a print is done: the browser's print dialog, where the person chooses the printer or a
    // PDF file; 1 once printed or asked for, 0 where cancelled. A tool stands in for the dialog
    // (PageAutomation.js).
    printer: null,
    browserPrinter: function () {
      window.print();
      return 1;
    },

    // The texts of a crossing (Page.h): [{ left, top, bold, text }].
    texts: function (places, count, utf8) {
      const texts = [];
      for (let i = 0, at = utf8; i < count; ++i) {
        const field = (places >> 2) + 4 * i;
        const length = HEAP32[field + 3];
        texts.push({ left: HEAP32[field], top: HEAP32[field + 1], bold: HEAP32[field + 2] !== 0, text: Page.text(at, length) });
        at += length;
      }
      return texts;
    },
    font: function (bold, pixelSize, family) {
      return (bold ? 'bold ' : '') + pixelSize + 'px ' + family;
    },
    // How far below its top the page puts each text's first baseline, laid out as a label lays
    // out its caption in the font at `pixelSize`: measured by the page's layout, all at once, by
    // an empty inline block at the start of each text, which stands on the baseline.
    baselines: function (texts, pixelSize, family) {
      const lineHeight = pixelSize * PageReport.lineRatio;
      const probes = texts.map(function (text) {
        const probe = document.createElement('div');
        probe.setAttribute('aria-hidden', 'true');
        const style = { position: 'absolute', left: '0', top: '0', visibility: 'hidden', 'white-space': 'pre', margin: '0',
                        padding: '0', border: '0', font: PageReport.font(text.bold, pixelSize, family),
                        'line-height': lineHeight + 'px' };
        for (const name in style)
          probe.style.setProperty(name, style[name]);
        const mark = document.createElement('span');
        mark.style.setProperty('display', 'inline-block');
        mark.style.setProperty('width', '0');
        mark.style.setProperty('height', '0');
        probe.append(mark, text.text);
        document.body.appendChild(probe);
        return probe;
      });
      const baselines = probes.map(function (probe) {
        return probe.firstChild.getBoundingClientRect().bottom - probe.getBoundingClientRect().top;
      });
      for (const probe of probes)
        probe.remove();
      return baselines;
    },
    // A canvas holding the words, 0xFFRRGGBB, of a raster of width x height.
    canvasOf: function (words, width, height) {
      const canvas = document.createElement('canvas');
      canvas.width = width;
      canvas.height = height;
      const context = canvas.getContext('2d', { willReadFrequently: true });
      const picture = context.createImageData(width, height);
      const pixels = new Uint32Array(picture.data.buffer);
      const source = HEAPU32;
      for (let i = 0, from = words >> 2; i < pixels.length; ++i, ++from) {
        const word = source[from];
        pixels[i] = 0xFF000000 | ((word & 0xFF) << 16) | (word & 0xFF00) | ((word >>> 16) & 0xFF);
      }
      context.putImageData(picture, 0, 0);
      return { canvas: canvas, context: context };
    },
    colour: function (rgb) {
      return '#' + (rgb & 0xFFFFFF).toString(16).padStart(6, '0');
    },

    // The page for the printer: an SVG picture of the picture's layout pixels, in `host`, in
    // place of any made before.
    prepare: function (host, picture) {
      for (const old of document.querySelectorAll('.print-report'))
        old.remove();
      const make = function (name, attributes) {
        const element = document.createElementNS(PageReport.svg, name);
        for (const attribute in attributes)
          element.setAttribute(attribute, String(attributes[attribute]));
        return element;
      };
      const svg = make('svg', { viewBox: '0 0 ' + picture.width + ' ' + picture.height, width: picture.width,
                                height: picture.height, 'aria-hidden': 'true' });
      svg.appendChild(make('rect', { width: picture.width, height: picture.height, fill: '#ffffff' }));
      // The raster's pixels but the white ones, the page's own colour: a path of the runs of each
      // colour along the rows, one square a pixel.
      const raster = picture.raster;
      if (raster) {
        const runs = new Map();
        const source = HEAPU32;
        for (let y = 0; y < raster.height; ++y) {
          const row = (raster.words >> 2) + y * raster.width;
          for (let x = 0; x < raster.width;) {
            const colour = source[row + x] & 0xFFFFFF;
            let end = x + 1;
            while (end < raster.width && (source[row + end] & 0xFFFFFF) === colour)
              ++end;
            if (colour !== 0xFFFFFF) {
              if (!runs.has(colour))
                runs.set(colour, []);
              runs.get(colour).push('M' + (raster.left + x) + ' ' + (raster.top + y) + 'h' + (end - x) + 'v1h' + (x - end) + 'z');
            }
            x = end;
          }
        }
        runs.forEach(function (path, colour) {
          svg.appendChild(make('path', { d: path.join(''), fill: PageReport.colour(colour) }));
        });
      }
      for (const bar of picture.bars)
        svg.appendChild(make('rect', { x: bar.left, y: bar.top, width: bar.width, height: bar.height, fill: PageReport.colour(bar.colour) }));
      const baselines = PageReport.baselines(picture.texts, picture.fontPixelSize, picture.family);
      picture.texts.forEach(function (text, i) {
        const element = make('text', { x: text.left, y: text.top + baselines[i], 'font-family': picture.family,
                                        'font-size': picture.fontPixelSize, 'font-weight': text.bold ? 'bold' : 'normal',
                                        fill: '#000000' });
        element.style.setProperty('white-space', 'pre');
        element.textContent = text.text;
        svg.appendChild(element);
      });
      const section = document.createElement('div');
      section.className = 'print-report';
      // As wide as the page, and no taller than it: the picture's width for each unit of height.
      section.style.setProperty('--aspect', String(picture.width / picture.height));
      section.appendChild(svg);
      host.appendChild(section);
    },
    beforePrint: function () {
      if (PageReport.printing)
        return;
      PageReport.watched = PageReport.watched.filter(function (watched) { return watched.form.isConnected; });
      for (const watched of PageReport.watched) {
        if (!watched.form.hidden && _PagePrintRequested(watched.context))
          return;
      }
    },
    afterPrint: function () {
      for (const page of document.querySelectorAll('.print-report'))
        page.remove();
    },
  },

  page_screen_scale: function () {
    return window.devicePixelRatio || 1;
  },

  // The texts onto the raster's words at `scale`, black, each at its place times the scale, in
  // the font at fontPixelSize x scale, on the baseline where a label of the window has its own.
  page_report_draw_texts__deps: ['$Page', '$PageReport'],
  page_report_draw_texts: function (words, width, height, font, fontLength, fontPixelSize, scale, places, count, utf8) {
    const texts = PageReport.texts(places, count, utf8);
    if (texts.length === 0)
      return;
    const family = Page.text(font, fontLength);
    const baselines = PageReport.baselines(texts, fontPixelSize, family);
    const drawn = PageReport.canvasOf(words, width, height);
    const context = drawn.context;
    context.fillStyle = '#000000';
    context.textAlign = 'left';
    context.textBaseline = 'alphabetic';
    texts.forEach(function (text, i) {
      context.font = PageReport.font(text.bold, fontPixelSize * scale, family);
      // On a whole device pixel, as the screen puts a label's baseline.
      context.fillText(text.text, text.left * scale, Math.round((text.top + baselines[i]) * scale));
    });
    const pixels = new Uint32Array(context.getImageData(0, 0, width, height).data.buffer);
    const target = HEAPU32;
    for (let i = 0, to = words >> 2; i < pixels.length; ++i, ++to) {
      const word = pixels[i];
      target[to] = 0xFF000000 | ((word & 0xFF) << 16) | (word & 0xFF00) | ((word >>> 16) & 0xFF);
    }
  },

  // The picture as a PNG file on the clipboard, pixel for pixel, where the browser lets a page
  // write pictures there (a secure page). The item is made at once with the file to come, as
  // browsers that allow the write only during the person's command need.
  page_copy_picture__deps: ['$Page', '$PageReport', '$PagePicture'],
  page_copy_picture: function (words, width, height) {
    if (!PagePicture.canCopy())
      return;
    const canvas = PageReport.canvasOf(words, width, height).canvas;
    const png = new Promise(function (resolve, reject) {
      canvas.toBlob(function (blob) {
        if (blob)
          resolve(blob);
        else
          reject(new Error('the browser made no PNG file of the picture'));
      }, 'image/png');
    });
    let written;
    try {
      written = navigator.clipboard.write([new ClipboardItem({ 'image/png': png })]);
    } catch (error) {
      written = Promise.reject(error);
    }
    Page.track(written.catch(function (error) {
      console.warn('operator-reliability: the picture could not be copied:', error);
    }));
  },

  // The form's print source is what the browser's own Print prints while the form is shown.
  page_print_watch__deps: ['$Page', '$PageReport'],
  page_print_watch: function (form, context) {
    if (!PageReport.listening) {
      PageReport.listening = true;
      window.addEventListener('beforeprint', PageReport.beforePrint);
      window.addEventListener('afterprint', PageReport.afterPrint);
    }
    PageReport.watched.push({ form: Page.elements[form], context: context });
  },

  // The page for the printer, in the form's element (or the page's, for none): `geometry` is the
  // picture's width, height, the raster's left and top, and the font's pixel size.
  page_print_prepare__deps: ['$Page', '$PageReport'],
  page_print_prepare: function (form, raster, rasterWidth, rasterHeight, geometry, bars, barCount, places, count, utf8, font,
                                fontLength) {
    const at = geometry >> 2;
    const picture = {
      width: HEAP32[at], height: HEAP32[at + 1], fontPixelSize: HEAP32[at + 4], family: Page.text(font, fontLength),
      raster: raster ? { words: raster, width: rasterWidth, height: rasterHeight, left: HEAP32[at + 2], top: HEAP32[at + 3] } : null,
      bars: [], texts: PageReport.texts(places, count, utf8),
    };
    for (let i = 0, field = bars >> 2; i < barCount; ++i, field += 5) {
      picture.bars.push({ left: HEAP32[field], top: HEAP32[field + 1], width: HEAP32[field + 2], height: HEAP32[field + 3],
                          colour: HEAP32[field + 4] });
    }
    PageReport.prepare(Page.elements[form] || Page.host(), picture);
  },

  // The page made is printed: the browser's dialog, or a tool's answer in its place.
  page_print__deps: ['$PageReport'],
  page_print: function () {
    PageReport.printing = true;
    try {
      return (PageReport.printer || PageReport.browserPrinter)();
    } finally {
      PageReport.printing = false;
    }
  },
});
