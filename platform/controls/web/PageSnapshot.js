// The window drawn again, for a picture of it.
//
// A page cannot read its own pixels off the screen. A snapshot draws the controls again on a
// canvas, from where and how the page lays them out: each one's background and borders as its
// style has them, its text in its font at the places the page put each character, the chart's
// raster as it is. The browser's own text engine draws the text, so the picture is the window
// as shown, but for a focus ring or the caret.

mergeInto(LibraryManager.library, {
  $PageSnapshot: {
    pending: null,  // the last picture drawn, until C++ has copied it

    // The part of the client area at (left, top), width x height, into `pending`.
    take: function (client, left, top, width, height) {
      const ratio = window.devicePixelRatio || 1;
      const pixelsWide = Math.max(1, Math.round(width * ratio));
      const pixelsHigh = Math.max(1, Math.round(height * ratio));
      const canvas = document.createElement('canvas');
      canvas.width = pixelsWide;
      canvas.height = pixelsHigh;
      const context = canvas.getContext('2d', { alpha: false, willReadFrequently: true });
      context.scale(pixelsWide / width, pixelsHigh / height);
      context.translate(-left, -top);
      context.fillStyle = getComputedStyle(client).backgroundColor;
      context.fillRect(left, top, width, height);
      const origin = client.getBoundingClientRect();
      for (const element of client.children) {
        if (!element.hidden && element.dataset.name)
          PageSnapshot.drawControl(context, element, origin);
      }
      PageSnapshot.pending = context.getImageData(0, 0, pixelsWide, pixelsHigh);
    },

    // Where the page puts the element's first baseline: the bottom of an empty inline block
    // at the start of its text, which stands on the baseline.
    baseline: function (element) {
      const probe = document.createElement('span');
      probe.style.display = 'inline-block';
      probe.style.width = '0';
      probe.style.height = '0';
      element.insertBefore(probe, element.firstChild);
      const y = probe.getBoundingClientRect().bottom;
      probe.remove();
      return y;
    },
    drawText: function (context, element, style, origin) {
      context.font = style.fontStyle + ' ' + style.fontWeight + ' ' + style.fontSize + ' ' + style.fontFamily;
      context.fillStyle = style.color;
      context.textBaseline = 'alphabetic';
      const range = document.createRange();
      let firstTop = null;
      let firstBaseline = 0;
      for (const node of element.childNodes) {
        if (node.nodeType !== Node.TEXT_NODE)
          continue;
        const text = node.data;
        let run = '';
        let runLeft = 0;
        let runTop = null;
        // Every line's baseline lies as far below its top as the first line's does.
        const flush = function () {
          if (run.trim())
            context.fillText(run, runLeft - origin.left, firstBaseline + (runTop - firstTop) - origin.top);
          run = '';
        };
        for (let i = 0; i < text.length;) {
          const length = text.codePointAt(i) > 0xFFFF ? 2 : 1;
          range.setStart(node, i);
          range.setEnd(node, i + length);
          const place = range.getBoundingClientRect();
          if (firstTop === null) {
            firstTop = place.top;
            firstBaseline = PageSnapshot.baseline(element);
          }
          // A character on another line starts a run of its own.
          if (runTop === null || Math.abs(place.top - runTop) > 0.5) {
            flush();
            runLeft = place.left;
            runTop = place.top;
          }
          run += text.substr(i, length);
          i += length;
        }
        flush();
      }
    },
    drawControl: function (context, element, origin) {
      const style = getComputedStyle(element);
      const box = element.getBoundingClientRect();
      const x = box.left - origin.left;
      const y = box.top - origin.top;
      const width = box.width;
      const height = box.height;
      context.save();
      context.beginPath();
      context.rect(x, y, width, height);
      context.clip();
      if (style.backgroundColor !== 'rgba(0, 0, 0, 0)') {
        context.fillStyle = style.backgroundColor;
        context.fillRect(x, y, width, height);
      }
      const border = function (side) { return parseFloat(style['border' + side + 'Width']) || 0; };
      const top = border('Top');
      const right = border('Right');
      const bottom = border('Bottom');
      const left = border('Left');
      const line = function (colour, lineX, lineY, lineWidth, lineHeight) {
        if (lineWidth > 0 && lineHeight > 0) {
          context.fillStyle = colour;
          context.fillRect(lineX, lineY, lineWidth, lineHeight);
        }
      };
      line(style.borderTopColor, x, y, width, top);
      line(style.borderBottomColor, x, y + height - bottom, width, bottom);
      line(style.borderLeftColor, x, y, left, height);
      line(style.borderRightColor, x + width - right, y, right, height);
      if (element.classList.contains('bevel')) {
        // The inner line of the etched frame, in the colours its style names.
        const light = style.getPropertyValue('--bevel-inner-top-left').trim();
        const dark = style.getPropertyValue('--bevel-inner-bottom-right').trim();
        line(dark, x + left, y + height - bottom - 1, width - left - right, 1);
        line(dark, x + width - right - 1, y + top, 1, height - top - bottom);
        line(light, x + left, y + top, width - left - right, 1);
        line(light, x + left, y + top, 1, height - top - bottom);
      }
      if (element instanceof HTMLCanvasElement) {
        context.imageSmoothingEnabled = false;
        context.drawImage(element, x, y, width, height);
      } else if (element instanceof HTMLInputElement) {
        // The box's text, from its padding and as scrolled, centred in its height.
        const padding = parseFloat(style.paddingLeft) || 0;
        context.beginPath();
        context.rect(x + left, y + top, width - left - right, height - top - bottom);
        context.clip();
        context.font = style.fontStyle + ' ' + style.fontWeight + ' ' + style.fontSize + ' ' + style.fontFamily;
        context.fillStyle = style.webkitTextFillColor || style.color;
        const metrics = context.measureText(element.value || 'Hg');
        const textHeight = metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent;
        const baseline = y + top + (height - top - bottom - textHeight) / 2 + metrics.fontBoundingBoxAscent;
        context.fillText(element.value, x + left + padding - element.scrollLeft, baseline);
      } else {
        PageSnapshot.drawText(context, element, style, origin);
      }
      context.restore();
    },
  },

  // The part of the client area at (left, top), width x height, as the page shows the window
  // laid out, in the screen's pixels: the size times the device pixel ratio. Writes the picture's size to
  // `size`, two ints; page_form_snapshot_copy then takes its pixels.
  page_form_snapshot__deps: ['$Page', '$PageSnapshot'],
  page_form_snapshot: function (handle, left, top, width, height, size) {
    const form = Page.elements[handle];
    // The window as laid out, whatever the screen shows: the area is in its layout's
    // coordinates. The controls go back where they were before the browser paints.
    const anew = form.classList.contains('anew');
    const scrolled = [window.scrollX, window.scrollY];
    const page = document.documentElement.classList;
    const pageAnew = page.contains('window-laid-out-anew');
    form.classList.remove('anew');
    page.remove('window-laid-out-anew');
    try {
      PageSnapshot.take(form.client, left, top, width, height);
    } finally {
      form.classList.toggle('anew', anew);
      page.toggle('window-laid-out-anew', pageAnew);
      window.scrollTo(scrolled[0], scrolled[1]);
    }
    HEAP32[size >> 2] = PageSnapshot.pending.width;
    HEAP32[(size >> 2) + 1] = PageSnapshot.pending.height;
  },

  // The snapshot's pixels as the raster's words, 0xFFRRGGBB, row after row from the top.
  page_form_snapshot_copy__deps: ['$PageSnapshot'],
  page_form_snapshot_copy: function (words) {
    const pixels = new Uint32Array(PageSnapshot.pending.data.buffer);
    const target = HEAPU32;
    for (let i = 0, to = words >> 2; i < pixels.length; ++i, ++to) {
      const word = pixels[i];
      target[to] = 0xFF000000 | ((word & 0xFF) << 16) | (word & 0xFF00) | ((word >>> 16) & 0xFF);
    }
    PageSnapshot.pending = null;
  },
});
