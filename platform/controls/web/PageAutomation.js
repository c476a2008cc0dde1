// The page's side of the automation (Automation.cpp), linked only into tools and tests that
// drive the program, never into the site's program. What a person does with a keyboard, and
// what a screen reader is told, only the browser itself can do or tell: the page that hosts the
// driver gives `automationHost` among the module's settings, { press(key, control, shift),
// point(x, y), accessible(id), print() }, each returning a promise, which a test harness answers
// through the browser's own input, accessibility tree and printing (print: the page printed
// with the print media as the browser's "Save as PDF" prints it, the PDF file's bytes as base64)
// (tests/web/behaviour.test.mjs).
//
// The functions that wait (page_automation_settle, _press, _point, _read_clipboard, _accessible) do
// so by Asyncify: the program's stack is put aside while the browser goes on, running the
// page's listeners, and taken up again when the wait is over.

mergeInto(LibraryManager.library, {
  $PageAutomation__deps: ['$Page', '$PageDialogs', '$PageReport'],
  $PageAutomation: {
    results: [],     // texts for C++ to read: page_automation_result
    saves: null,     // how save "dialogs" (downloads) are answered: { path, offered, listener }

    host: function () {
      const host = Module['automationHost'];
      if (!host)
        throw new Error('operator-reliability: the page gives no automationHost to drive the program with');
      return host;
    },
    // A task of the browser's, then its next frame (a picture repaints there), then the work the
    // program began: what the event loop does before it waits for the next input.
    settle: async function () {
      const task = function () { return new Promise(function (resolve) { setTimeout(resolve, 0); }); };
      await task();
      await new Promise(function (resolve) {
        // A page the browser does not show has no frames: a bound on the wait.
        const timer = setTimeout(resolve, 100);
        requestAnimationFrame(function () { clearTimeout(timer); resolve(); });
      });
      while (Page.pending && Page.pending.size > 0)
        await Promise.allSettled(Array.from(Page.pending));
      // A box closing leaves the page at its close event, and the next one comes then.
      for (let tries = 0; tries < 100 && PageDialogs.open && !PageDialogs.open.open; ++tries)
        await task();
    },
    // A download the page offers, answered as a person answers a save dialog: the offered name
    // noted, and the contents saved at the path given (the program's own file system), or
    // nothing saved where the answer is to cancel.
    answerSave: function (event) {
      const link = event.target instanceof Element ? event.target.closest('a[download]') : null;
      const saves = PageAutomation.saves;
      if (!link || !saves)
        return;
      event.preventDefault();
      saves.offered.push(link.download);
      if (!saves.path)
        return;
      const path = saves.path;
      Page.track(link.contents.arrayBuffer().then(function (bytes) {
        FS.writeFile(path, new Uint8Array(bytes));
      }).catch(function (error) {
        console.error('operator-reliability: the download could not be saved at ' + path + ':', error);
      }));
    },
  },

  page_automation_settle__deps: ['$PageAutomation'],
  page_automation_settle: function () {
    return Asyncify.handleAsync(PageAutomation.settle);
  },

  // The key pressed and released through the browser's input, as from a keyboard: `key` is
  // the key's code ("Tab", "KeyS", "NumpadDecimal").
  page_automation_press__deps: ['$Page', '$PageAutomation'],
  page_automation_press: function (key, length, control, shift) {
    const code = Page.text(key, length);
    return Asyncify.handleAsync(async function () {
      await PageAutomation.host().press(code, !!control, !!shift);
    });
  },

  // The mouse moved over the middle of raster pixel (x, y) of the picture, through the browser's
  // input, which sends a move to where the mouse already is as well; for x below 0, off it, to
  // the page's corner (the other corner where the picture reaches that one).
  page_automation_point__deps: ['$Page', '$PageAutomation'],
  page_automation_point: function (handle, x, y) {
    const canvas = Page.elements[handle];
    return Asyncify.handleAsync(async function () {
      const box = canvas.getBoundingClientRect();
      let to;
      if (x < 0)
        to = box.left <= 0 && box.top <= 0 ? [innerWidth - 1, innerHeight - 1] : [0, 0];
      else
        to = [box.left + (x + 0.5) * box.width / canvas.width, box.top + (y + 0.5) * box.height / canvas.height];
      await PageAutomation.host().point(to[0], to[1]);
    });
  },

  // The readout's lines as its box shows them, ended by "\n" but the last; empty where it shows
  // none.
  page_automation_readout_text__deps: ['$Page'],
  page_automation_readout_text: function (handle, buffer, capacity) {
    const state = Page.elements[handle].readoutState;
    const box = state && state.box;
    const shown = box && !box.hidden && box.isConnected && box.getClientRects().length > 0;
    const text = shown ? Array.from(box.children, function (line) { return line.textContent; }).join('\n') : '';
    return Page.write(text, buffer, capacity);
  },

  // The open error box: 1 and its caption and text as results 0 and 1, or 0 when none is open.
  page_automation_open_box__deps: ['$PageAutomation', '$PageDialogs'],
  page_automation_open_box: function () {
    const dialog = PageDialogs.open;
    if (!dialog || !dialog.open)
      return 0;
    PageAutomation.results = [dialog.querySelector('.caption').textContent, dialog.querySelector('.text').textContent];
    return 1;
  },

  // Its OK button clicked.
  page_automation_close_box__deps: ['$PageDialogs'],
  page_automation_close_box: function () {
    if (PageDialogs.open)
      PageDialogs.open.querySelector('.buttons button').click();
  },

  // A click through the page's own dispatch, as the element's activation: nothing for a
  // disabled button, and the focus stays where it is.
  page_automation_click__deps: ['$Page'],
  page_automation_click: function (handle) {
    Page.elements[handle].click();
  },

  // The clipboard's text as another program would paste it, as result 0, its line ends as the
  // system's (Automation.cpp makes them the program's).
  page_automation_read_clipboard__deps: ['$PageAutomation'],
  page_automation_read_clipboard: function () {
    return Asyncify.handleAsync(async function () {
      let text = '';
      try {
        text = await navigator.clipboard.readText();
      } catch (error) {
        text = '';  // nothing there that is text
      }
      PageAutomation.results = [text];
    });
  },

  // What the browser's accessibility tree tells a screen reader of the element: 1 with its name
  // and description as results 0 and 1, or 0 where the tree passes over it. Result 2 is a
  // picture's readout as the tree has its status region say it, while the readout it told of
  // shows; empty otherwise.
  page_automation_accessible__deps: ['$Page', '$PageAutomation'],
  page_automation_accessible: function (handle) {
    const element = Page.elements[handle];
    const id = Page.id(element);
    return Asyncify.handleAsync(async function () {
      const host = PageAutomation.host();
      const seen = await host.accessible(id);
      if (!seen)
        return 0;
      let value = '';
      if (element.readout && element.readout.told()) {
        const said = await host.accessible(Page.id(element.liveRegion));
        value = said ? said.name || '' : '';
      }
      PageAutomation.results = [seen.name || '', seen.description || '', value];
      return 1;
    });
  },

  page_automation_result__deps: ['$Page', '$PageAutomation'],
  page_automation_result: function (index, buffer, capacity) {
    return Page.write(PageAutomation.results[index] || '', buffer, capacity);
  },

  // Save dialogs answered with the path from now on; an empty path cancels them.
  page_automation_answer_saves__deps: ['$Page', '$PageAutomation', '$FS'],
  page_automation_answer_saves: function (path, length) {
    if (!PageAutomation.saves)
      document.addEventListener('click', PageAutomation.answerSave, true);
    PageAutomation.saves = { path: Page.text(path, length), offered: [] };
  },

  page_automation_stop_saves__deps: ['$PageAutomation'],
  page_automation_stop_saves: function () {
    document.removeEventListener('click', PageAutomation.answerSave, true);
    PageAutomation.saves = null;
  },

  // The name the next save dialog offered, as result 0: 1, or 0 when none is left to tell.
  page_automation_take_offered__deps: ['$PageAutomation'],
  page_automation_take_offered: function () {
    const saves = PageAutomation.saves;
    if (!saves || saves.offered.length === 0)
      return 0;
    PageAutomation.results = [saves.offered.shift()];
    return 1;
  },

  // Print dialogs answered from now on by the browser printing the page for the printer to a PDF
  // file at the path; an empty path cancels them, and the page made for the printer goes.
  page_automation_answer_prints__deps: ['$Page', '$PageAutomation', '$PageReport', '$FS'],
  page_automation_answer_prints: function (path, length) {
    const file = Page.text(path, length);
    PageReport.printer = function () {
      if (!file) {
        PageReport.afterPrint();
        return 0;
      }
      Page.track(PageAutomation.host().print().then(function (base64) {
        const text = atob(base64);
        const bytes = new Uint8Array(text.length);
        for (let i = 0; i < text.length; ++i)
          bytes[i] = text.charCodeAt(i);
        FS.writeFile(file, bytes);
      }).catch(function (error) {
        console.error('operator-reliability: the page could not be printed to ' + file + ':', error);
      }));
      return 1;
    };
  },

  page_automation_stop_prints__deps: ['$PageReport'],
  page_automation_stop_prints: function () {
    PageReport.printer = null;
  },

  // A label's or button's size on the screen and the least size that shows its text, in device
  // pixels: the ink the browser paints of its text where the page lays it out (a wrapping label
  // at its own width), with a button's frame and padding around it.
  page_automation_measure__deps: ['$Page', '$PageSnapshot'],
  page_automation_measure: function (handle, extent) {
    const element = Page.elements[handle];
    const ratio = window.devicePixelRatio || 1;
    const style = getComputedStyle(element);
    const box = element.getBoundingClientRect();
    const margin = Math.ceil(parseFloat(style.fontSize) * 2);
    const canvas = document.createElement('canvas');
    canvas.width = Math.ceil((box.width + 2 * margin) * ratio);
    canvas.height = Math.ceil((box.height + 2 * margin) * ratio);
    const context = canvas.getContext('2d', { willReadFrequently: true });
    context.scale(ratio, ratio);
    const origin = { left: box.left - margin, top: box.top - margin };
    PageSnapshot.drawText(context, element, style, origin);
    const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
    let left = canvas.width;
    let top = canvas.height;
    let right = -1;
    let bottom = -1;
    for (let y = 0; y < canvas.height; ++y)
      for (let x = 0; x < canvas.width; ++x)
        if (pixels[(y * canvas.width + x) * 4 + 3] !== 0) {
          left = Math.min(left, x);
          right = Math.max(right, x);
          top = Math.min(top, y);
          bottom = Math.max(bottom, y);
        }
    let needed = [0, 0];
    if (right >= 0 && element instanceof HTMLButtonElement) {
      // A caption in the middle: its ink, and the frame and padding around it.
      const around = function (a, b, c, d) { return (parseFloat(a) + parseFloat(b) + parseFloat(c) + parseFloat(d)) * ratio; };
      needed = [right + 1 - left + Math.round(around(style.borderLeftWidth, style.borderRightWidth, style.paddingLeft, style.paddingRight)),
                bottom + 1 - top + Math.round(around(style.borderTopWidth, style.borderBottomWidth, style.paddingTop, style.paddingBottom))];
    } else if (right >= 0) {
      // A label's text from its corner, and what reaches out beyond it to the left or above.
      const corner = Math.round(margin * ratio);
      needed = [Math.max(right + 1 - corner, 0) + Math.max(corner - left, 0),
                Math.max(bottom + 1 - corner, 0) + Math.max(corner - top, 0)];
    }
    HEAP32[extent >> 2] = Math.round(box.width * ratio);
    HEAP32[(extent >> 2) + 1] = Math.round(box.height * ratio);
    HEAP32[(extent >> 2) + 2] = needed[0];
    HEAP32[(extent >> 2) + 3] = needed[1];
  },
});
