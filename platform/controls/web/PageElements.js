// The page's side of the web controls, linked into the program by Emscripten (--js-library):
// the element registry and what every control's element has in common. The other files of
// this folder each do one job: the kinds of control (PageControls.js), the picture
// (PagePicture.js), the readout over it (PageReadout.js), the picture for a report, copied and
// printed (PageReport.js), the form (PageForm.js), the picture's context menu (PageMenu.js),
// the window drawn again as a picture (PageSnapshot.js), the error boxes and the program's end
// (PageDialogs.js), the browser's services (PageSystem.js), the window laid out anew where the
// screen cannot hold it (PageLayout.js) and what a finger reaches of it (PageTouch.js).
//
// Every control is one element of the page, numbered by a handle that C++ keeps; 0 is none.
// Texts cross as UTF-8 with their length in bytes. Ill-formed UTF-8 from C++ arrives on the
// page as U+FFFD, and so does a lone surrogate of the page's text in C++: TextDecoder and
// TextEncoder replace both, as the desktop edition's conversions do.
//
// Nothing here runs the program's code except the exported entries named _Page...; each of
// them catches the program's exceptions itself, so none reaches a listener of the page.
// Texts are always set with textContent or value, never as markup: a caption or a message may
// hold what the user typed.
//
// An element may carry hooks that its kind's file gives it: whenDestroyed (before it leaves
// the page) and whenDescribed (after what a screen reader is told of it changed).

mergeInto(LibraryManager.library, {
  $Page: {
    elements: [null],  // handle -> element; freed handles hold null
    decoder: null,
    encoder: null,
    nextId: 0,
    pending: null,  // a Set of the work begun for the program that the browser finishes later

    // Work that the browser finishes later (a copy to the clipboard, a file read), kept until it
    // has, so that whoever drives the page can wait for it.
    track: function (promise) {
      if (!Page.pending)
        Page.pending = new Set();
      Page.pending.add(promise);
      const done = function () { Page.pending.delete(promise); };
      promise.then(done, done);
      return promise;
    },
    add: function (element) {
      Page.elements.push(element);
      return Page.elements.length - 1;
    },
    // The element's handle; 0 for null or an element that is no control's.
    handle: function (element) {
      const found = element ? Page.elements.indexOf(element) : -1;
      return found > 0 ? found : 0;
    },
    text: function (pointer, length) {
      if (!Page.decoder)
        Page.decoder = new TextDecoder('utf-8');
      return Page.decoder.decode(HEAPU8.subarray(pointer, pointer + length));
    },
    // Writes at most `capacity` bytes of the text's UTF-8 and returns its whole length, so that
    // the caller can ask again with room enough.
    write: function (text, buffer, capacity) {
      if (!Page.encoder)
        Page.encoder = new TextEncoder();
      const bytes = Page.encoder.encode(text);
      HEAPU8.set(bytes.subarray(0, Math.min(bytes.length, capacity)), buffer);
      return bytes.length;
    },
    id: function (element) {
      if (!element.id)
        element.id = 'operator-reliability-' + (++Page.nextId);
      return element.id;
    },
    host: function () {
      return Module['host'] || document.body;
    },
    // The layout's place of the control, as custom properties that the style sheet turns into
    // its position and size; the window laid out anew places its controls otherwise
    // (style.css). A width or height below 0 leaves that to the content.
    place: function (element, left, top, width, height) {
      element.style.setProperty('--left', left + 'px');
      element.style.setProperty('--top', top + 'px');
      Page.size(element, width, height);
    },
    size: function (element, width, height) {
      if (width >= 0)
        element.style.setProperty('--width', width + 'px');
      if (height >= 0)
        element.style.setProperty('--height', height + 'px');
    },
    formOf: function (element) {
      return element.closest('.form');
    },
    // A new control of the form: created in order, each above the ones before.
    append: function (form, element, left, top, width, height) {
      Page.place(element, left, top, width, height);
      Page.elements[form].client.appendChild(element);
      return Page.add(element);
    },
  },

  page_destroy__deps: ['$Page'],
  page_destroy: function (handle) {
    const element = Page.elements[handle];
    if (!element)
      return;
    if (element.whenDestroyed)
      element.whenDestroyed();
    if (element.description)
      element.description.remove();
    element.remove();
    Page.elements[handle] = null;
  },

  page_set_name__deps: ['$Page'],
  page_set_name: function (handle, name, length) {
    Page.elements[handle].dataset.name = Page.text(name, length);
  },

  // A label's or button's caption, or an edit box's text.
  page_set_text__deps: ['$Page'],
  page_set_text: function (handle, text, length) {
    const element = Page.elements[handle];
    const value = Page.text(text, length);
    if (element instanceof HTMLInputElement) {
      element.value = value;
    } else if (element.textContent !== value) {
      // The same caption again would only lay the page out again.
      element.textContent = value;
    }
  },

  page_text__deps: ['$Page'],
  page_text: function (handle, buffer, capacity) {
    const element = Page.elements[handle];
    return Page.write(element instanceof HTMLInputElement ? element.value : element.textContent, buffer, capacity);
  },

  page_set_enabled__deps: ['$Page'],
  page_set_enabled: function (handle, enabled) {
    Page.elements[handle].disabled = !enabled;
  },

  page_enabled__deps: ['$Page'],
  page_enabled: function (handle) {
    return Page.elements[handle].disabled ? 0 : 1;
  },

  page_bounds__deps: ['$Page'],
  page_bounds: function (handle, bounds) {
    const element = Page.elements[handle];
    HEAP32[bounds >> 2] = element.offsetLeft;
    HEAP32[(bounds >> 2) + 1] = element.offsetTop;
    HEAP32[(bounds >> 2) + 2] = element.offsetWidth;
    HEAP32[(bounds >> 2) + 3] = element.offsetHeight;
  },

  page_set_hint__deps: ['$Page'],
  page_set_hint: function (handle, hint, length) {
    const text = Page.text(hint, length);
    if (text)
      Page.elements[handle].title = text;
    else
      Page.elements[handle].removeAttribute('title');
  },

  page_hint__deps: ['$Page'],
  page_hint: function (handle, buffer, capacity) {
    return Page.write(Page.elements[handle].title, buffer, capacity);
  },

  // The Tab cycle, in order: the page's own, by the order of the elements (a positive tabindex
  // would put them before everything else the page could ever focus). A control that stands in
  // the page before the one the cycle puts before it is moved after that one. Only boxes and
  // buttons take the focus by nature; outside the cycle they take it by a click alone. The cycle
  // is the page's, so Tab from its last control goes on to the browser's own.
  page_set_tab_cycle__deps: ['$Page'],
  page_set_tab_cycle: function (handles, count) {
    const cycle = [];
    for (let i = 0; i < count; ++i)
      cycle.push(Page.elements[HEAP32[(handles >> 2) + i]]);
    for (let i = 0; i < cycle.length; ++i) {
      cycle[i].tabIndex = 0;
      if (i > 0 && cycle[i].compareDocumentPosition(cycle[i - 1]) & Node.DOCUMENT_POSITION_FOLLOWING)
        cycle[i - 1].after(cycle[i]);
    }
  },

  // Out of the Tab cycle: a box or button then takes the focus by a click alone.
  page_set_no_tab_stop__deps: ['$Page'],
  page_set_no_tab_stop: function (handle) {
    const element = Page.elements[handle];
    if (element instanceof HTMLInputElement || element instanceof HTMLButtonElement)
      element.tabIndex = -1;
  },

  // On a hidden form the control gets the focus when the form is shown.
  page_focus__deps: ['$Page'],
  page_focus: function (handle) {
    const element = Page.elements[handle];
    const form = Page.formOf(element);
    if (form.hidden)
      form.pendingFocus = element;
    else
      element.focus();
  },

  page_focused__deps: ['$Page'],
  page_focused: function (handle) {
    const element = Page.elements[handle];
    const form = Page.formOf(element);
    return (form.hidden ? form.pendingFocus === element : document.activeElement === element) ? 1 : 0;
  },

  page_set_accessible_name__deps: ['$Page'],
  page_set_accessible_name: function (handle, name, length) {
    Page.elements[handle].setAttribute('aria-label', Page.text(name, length));
  },

  // What a screen reader says of the control besides its name: the text of a hidden element
  // that the control is described by.
  page_set_accessible_description__deps: ['$Page'],
  page_set_accessible_description: function (handle, text, length) {
    const element = Page.elements[handle];
    if (!element.description) {
      element.description = document.createElement('span');
      element.description.hidden = true;
      element.parentNode.appendChild(element.description);
      element.setAttribute('aria-describedby', Page.id(element.description));
    }
    const description = Page.text(text, length);
    if (element.description.textContent === description)
      return;
    element.description.textContent = description;
    if (element.whenDescribed)
      element.whenDescribed(description);
  },

  page_accessible_description__deps: ['$Page'],
  page_accessible_description: function (handle, buffer, capacity) {
    const element = Page.elements[handle];
    return Page.write(element.description ? element.description.textContent : '', buffer, capacity);
  },

  // The label is the prompt of the control: a screen reader names the control by the caption.
  page_set_labelled_by__deps: ['$Page'],
  page_set_labelled_by: function (control, label) {
    Page.elements[control].setAttribute('aria-labelledby', Page.id(Page.elements[label]));
  },
});
