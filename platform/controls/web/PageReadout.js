// The chart's readout over its picture, never in it: a cursor over one column of the raster and
// a ring on each curve's point, drawn at the screen's device pixels on a canvas of their own over
// the picture, and the readout's lines in a box beside them, where Picture.cpp puts it. Neither
// takes the pointer from the picture, and a screen reader passes over both: it is told the text
// in the picture's status region when the keys move the readout. And what moves it, each passed
// to the program: the mouse over the picture, the focus and the keys on it; a finger dragged
// along it comes through PageTouch.js.

mergeInto(LibraryManager.library, {
  $PageReadout__deps: ['$Page'],
  $PageReadout: {
    // The cursor's blue, none of the curves' colours nor the grid's; a ring's radius to the
    // middle of its line, and the line's width, in the raster's pixels.
    cursorColour: '#1f5fbf',
    markRadius: 3.5,
    markLineWidth: 1.5,
    // The keys a picture with the focus passes to the program, by their `key`, in the order of
    // Picture.cpp's PictureKeys.
    keys: ['ArrowLeft', 'ArrowRight', 'Home', 'End', 'PageUp', 'PageDown', 'Escape', 'Tab', 'Shift+Tab'],

    // The raster's pixel under a point of the viewport; the nearest one of the raster's edge for
    // a point beyond it, where a finger dragged along the picture may go.
    pixelAt: function (canvas, x, y) {
      const box = canvas.getBoundingClientRect();
      const inside = function (at, size) { return Math.max(0, Math.min(size - 1, Math.floor(at))); };
      return { x: inside((x - box.left) * canvas.width / box.width, canvas.width),
               y: inside((y - box.top) * canvas.height / box.height, canvas.height) };
    },
    // The element's box in the client area's CSS pixels, as its absolutely placed children
    // stand in it.
    inClient: function (element, client) {
      const box = element.getBoundingClientRect();
      const origin = client.getBoundingClientRect();
      return { left: box.left - origin.left - client.clientLeft, top: box.top - origin.top - client.clientTop,
               width: box.width, height: box.height };
    },
    // The cursor's canvas and the box, made at the first readout: a window that is only looked
    // at needs neither. Both stand above every control of the client area.
    made: function (canvas) {
      const state = canvas.readoutState;
      if (state.box)
        return state;
      state.overlay = document.createElement('canvas');
      state.overlay.className = 'readout-marks';
      state.box = document.createElement('div');
      state.box.className = 'readout-box';
      for (const element of [state.overlay, state.box]) {
        element.setAttribute('aria-hidden', 'true');
        element.hidden = true;
        // Placed by the script in both layouts: the window laid out anew makes its client
        // area's children grid items otherwise (narrow.css).
        element.style.position = 'absolute';
        state.client.appendChild(element);
      }
      return state;
    },
    // The cursor and the rings at the picture's place, in whole device pixels of the screen.
    paint: function (canvas) {
      const state = canvas.readoutState;
      state.pending = 0;
      const overlay = state.overlay;
      if (!state.shown || !canvas.isConnected)
        return;
      const place = PageReadout.inClient(canvas, state.client);
      const ratio = window.devicePixelRatio || 1;
      const across = Math.max(1, Math.round(place.width * ratio));
      const down = Math.max(1, Math.round(place.height * ratio));
      overlay.style.left = place.left + 'px';
      overlay.style.top = place.top + 'px';
      overlay.style.width = place.width + 'px';
      overlay.style.height = place.height + 'px';
      if (overlay.width !== across || overlay.height !== down) {
        overlay.width = across;
        overlay.height = down;
      }
      const context = overlay.getContext('2d');
      context.setTransform(1, 0, 0, 1, 0, 0);
      context.clearRect(0, 0, across, down);
      // Device pixels for each raster pixel: the cursor covers its column's, at least one.
      const kx = across / canvas.width;
      const ky = down / canvas.height;
      const from = Math.round(state.cursorX * kx);
      const to = Math.max(from + 1, Math.round((state.cursorX + 1) * kx));
      context.fillStyle = PageReadout.cursorColour;
      context.fillRect(from, 0, to - from, down);
      context.setTransform(kx, 0, 0, ky, 0, 0);
      context.lineWidth = PageReadout.markLineWidth;
      for (let i = 0; i < state.markCount; ++i) {
        const mark = state.marks[i];
        context.beginPath();
        context.arc(mark.x, mark.y, PageReadout.markRadius, 0, 2 * Math.PI);
        context.fillStyle = '#fff';
        context.fill();
        context.strokeStyle = mark.colour;
        context.stroke();
      }
      overlay.hidden = false;
    },
    schedule: function (canvas) {
      const state = canvas.readoutState;
      if (!state.pending)
        state.pending = requestAnimationFrame(function () { PageReadout.paint(canvas); });
    },
  },

  // The picture's events, to the program's picture `context`; and the readout for a finger
  // (PageTouch.js): canvas.readout.
  page_image_readout_attach__deps: ['$Page', '$PageReadout'],
  page_image_readout_attach: function (handle, context) {
    const canvas = Page.elements[handle];
    // Three marks at most, one for each listed curve (TReadout::MaxMarks), kept from move to move.
    const state = { client: canvas.parentNode, overlay: null, box: null, shown: false, told: false, pending: 0,
                    cursorX: 0, marks: [{}, {}, {}], markCount: 0, text: '' };
    canvas.readoutState = state;
    canvas.readout = {
      point: function (x, y) {
        const pixel = PageReadout.pixelAt(canvas, x, y);
        _PagePointerMoved(context, pixel.x, pixel.y);
      },
      leave: function () { _PagePointerLeft(context); },
      shown: function () { return state.shown; },
      // The text a screen reader was told in the status region, while the readout it tells of shows.
      told: function () { return state.shown && state.told ? canvas.liveRegion.textContent : ''; },
    };
    // A mouse or a pen over the picture; a finger's touches are PageTouch's.
    canvas.addEventListener('pointermove', function (event) {
      if (event.pointerType !== 'touch')
        canvas.readout.point(event.clientX, event.clientY);
    });
    canvas.addEventListener('pointerleave', function (event) {
      if (event.pointerType !== 'touch')
        canvas.readout.leave();
    });
    canvas.addEventListener('focus', function (event) { _PagePictureEntered(context, Page.handle(event.relatedTarget)); });
    canvas.addEventListener('blur', function () { _PagePictureLeft(context); });
    // The keys the program takes are not the browser's: Tab goes on from where the focus came
    // from, and Left, Right, Home, End, Page Up and Page Down scroll nothing.
    canvas.addEventListener('keydown', function (event) {
      if (event.ctrlKey || event.altKey || event.metaKey || (event.shiftKey && event.key !== 'Tab'))
        return;
      const index = PageReadout.keys.indexOf(event.shiftKey ? 'Shift+' + event.key : event.key);
      if (index >= 0 && _PagePictureKey(context, index))
        event.preventDefault();
    });
    // The picture laid out anew, at another size or pixel ratio: the readout drawn and placed again.
    const observer = new ResizeObserver(function () {
      if (state.shown && canvas.isConnected)
        _PageReadoutRelayout(context);
    });
    try {
      observer.observe(canvas, { box: 'device-pixel-content-box' });
    } catch (error) {
      observer.observe(canvas);  // an engine without device pixel boxes: a zoom waits for the next move
    }
    observer.observe(state.client);
    const destroyed = canvas.whenDestroyed;
    canvas.whenDestroyed = function () {
      observer.disconnect();
      if (state.pending)
        cancelAnimationFrame(state.pending);
      if (state.box) {
        state.overlay.remove();
        state.box.remove();
      }
      if (destroyed)
        destroyed();
    };
  },

  page_image_readout_measure__deps: ['$Page', '$PageReadout'],
  page_image_readout_measure: function (handle, text, length, geometry) {
    const canvas = Page.elements[handle];
    const state = PageReadout.made(canvas);
    const box = state.box;
    state.text = Page.text(text, length);
    // One element a line, each kept while its text stays: a move mostly changes a few digits.
    const lines = state.text.split('\n');
    while (box.childElementCount > lines.length)
      box.lastElementChild.remove();
    while (box.childElementCount < lines.length)
      box.appendChild(document.createElement('div'));
    for (let i = 0; i < lines.length; ++i) {
      if (box.children[i].textContent !== lines[i])
        box.children[i].textContent = lines[i];
    }
    box.hidden = false;
    const picture = PageReadout.inClient(canvas, state.client);
    const size = box.getBoundingClientRect();
    HEAPF64.set([picture.left, picture.top, picture.width, state.client.clientWidth, state.client.clientHeight,
                 size.width, size.height], geometry >> 3);
  },

  page_image_readout_show__deps: ['$Page', '$PageReadout'],
  page_image_readout_show: function (handle, cursorX, marks, markCount, boxLeft, boxTop, announce) {
    const canvas = Page.elements[handle];
    const state = canvas.readoutState;
    state.shown = true;
    state.cursorX = cursorX;
    state.markCount = markCount;
    for (let i = 0; i < markCount; ++i) {
      const at = (marks >> 2) + 3 * i;
      const mark = state.marks[i];
      mark.x = HEAP32[at];
      mark.y = HEAP32[at + 1];
      mark.colour = '#' + (HEAP32[at + 2] & 0xFFFFFF).toString(16).padStart(6, '0');
    }
    state.box.style.left = boxLeft + 'px';
    state.box.style.top = boxTop + 'px';
    PageReadout.schedule(canvas);
    if (announce) {
      canvas.liveRegion.textContent = state.text;
      state.told = true;
    }
  },

  page_image_readout_hide__deps: ['$Page'],
  page_image_readout_hide: function (handle) {
    const state = Page.elements[handle].readoutState;
    if (!state.shown)
      return;
    state.shown = false;
    state.told = false;
    state.box.hidden = true;
    state.overlay.hidden = true;
  },
});
