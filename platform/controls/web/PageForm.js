// The form: a box with the caption as its title bar and a close box, over a client area of the
// layout's size in the form's font, in which its controls stand; hidden until shown.

mergeInto(LibraryManager.library, {
  $PageForms__deps: ['$PageLayout'],
  $PageForms: {
    list: [],  // the forms on the page

    remove: function (form) {
      document.removeEventListener('keydown', form.keyListener);
      PageLayout.forget(form);
      PageForms.list = PageForms.list.filter(function (other) { return other !== form; });
    },
    removeAll: function () {
      for (const form of PageForms.list.slice()) {
        PageForms.remove(form);
        form.remove();
      }
    },
  },

  // The close box asks the form to close, as the desktop's does.
  page_form_create__deps: ['$Page', '$PageForms', '$PageDialogs', '$PageMenu', '$PageLayout', '$PageTouch'],
  page_form_create: function (caption, captionLength, clientWidth, clientHeight, font, fontLength, fontPixelSize,
                              context) {
    const form = document.createElement('section');
    form.className = 'form';
    form.hidden = true;
    const titleBar = document.createElement('div');
    titleBar.className = 'title-bar';
    const title = document.createElement('h1');
    title.className = 'caption';
    title.textContent = Page.text(caption, captionLength);
    const closeBox = document.createElement('button');
    closeBox.type = 'button';
    closeBox.className = 'close-box';
    closeBox.tabIndex = -1;
    closeBox.setAttribute('aria-label', 'Закрыть');
    closeBox.addEventListener('click', function () { _PageCloseRequested(context); });
    titleBar.append(title, closeBox);
    const client = document.createElement('div');
    client.className = 'client';
    // The layout's size and font size, which the style sheet gives the client area where the
    // screen holds the window as laid out.
    client.style.setProperty('--client-width', clientWidth + 'px');
    client.style.setProperty('--client-height', clientHeight + 'px');
    client.style.setProperty('--font-size', fontPixelSize + 'px');
    client.style.fontFamily = Page.text(font, fontLength);
    form.append(titleBar, client);
    form.setAttribute('aria-labelledby', Page.id(title));
    form.client = client;
    form.caption = title;
    form.pendingFocus = null;
    form.shortCuts = [];
    // Anywhere on the page while the window is on it, as the desktop's work anywhere in the
    // window; not while an error box is open.
    form.keyListener = function (event) {
      if (form.hidden || PageDialogs.open)
        return;
      for (const shortCut of form.shortCuts) {
        if (event.code === 'Key' + shortCut.letter && event.ctrlKey === shortCut.control
            && event.shiftKey === shortCut.shift && !event.altKey && !event.metaKey) {
          event.preventDefault();
          PageMenu.close();
          _PageShortCut(context, shortCut.index);
          return;
        }
      }
    };
    form.whenDestroyed = function () { PageForms.remove(form); };
    document.addEventListener('keydown', form.keyListener);
    Page.host().appendChild(form);
    PageForms.list.push(form);
    PageLayout.watch(form, fontPixelSize);
    PageTouch.watch();
    return Page.add(form);
  },

  // The colour of a locked box's field as the style sheet gives it (--locked-field), 0xRRGGBB: the
  // program picks the grey of the text for it (ReadableLockedText), which the boxes of the form
  // take as --locked-text. A canvas writes any colour of CSS as #rrggbb.
  page_form_locked_field__deps: ['$Page'],
  page_form_locked_field: function (handle) {
    const context = document.createElement('canvas').getContext('2d');
    context.fillStyle = getComputedStyle(Page.elements[handle]).getPropertyValue('--locked-field').trim();
    return parseInt(context.fillStyle.slice(1), 16) >>> 0;
  },

  page_form_set_locked_text__deps: ['$Page'],
  page_form_set_locked_text: function (handle, colour) {
    Page.elements[handle].style.setProperty('--locked-text', '#' + (colour >>> 0).toString(16).padStart(6, '0'));
  },

  // A key that runs a command wherever the focus is: Ctrl and Shift with a letter, by the key's
  // place on the keyboard, so that it works in any keyboard layout.
  page_form_add_short_cut__deps: ['$Page'],
  page_form_add_short_cut: function (handle, letter, control, shift, context, index) {
    Page.elements[handle].shortCuts.push({ letter: String.fromCharCode(letter), control: !!control, shift: !!shift,
                                           index: index });
  },

  page_form_show__deps: ['$Page', '$PageLayout'],
  page_form_show: function (handle) {
    const form = Page.elements[handle];
    form.hidden = false;
    PageLayout.update(form);
    if (form.pendingFocus && form.contains(form.pendingFocus))
      form.pendingFocus.focus();
    form.pendingFocus = null;
  },

  page_form_hide__deps: ['$Page', '$PageMenu'],
  page_form_hide: function (handle) {
    const form = Page.elements[handle];
    if (form.hidden)
      return;
    if (form.client.contains(document.activeElement)) {
      form.pendingFocus = document.activeElement;
      document.activeElement.blur();
    }
    PageMenu.close();
    form.hidden = true;
  },

  page_form_visible__deps: ['$Page'],
  page_form_visible: function (handle) {
    return Page.elements[handle].hidden ? 0 : 1;
  },

  page_form_caption__deps: ['$Page'],
  page_form_caption: function (handle, buffer, capacity) {
    return Page.write(Page.elements[handle].caption.textContent, buffer, capacity);
  },
});
