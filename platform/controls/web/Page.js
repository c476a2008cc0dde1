// The page's side of the web controls, linked into the program by Emscripten (--js-library).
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

mergeInto(LibraryManager.library, {
  $Page: {
    elements: [null],  // handle -> element; freed handles hold null
    decoder: null,
    encoder: null,
    nextId: 0,
    dialogs: [],       // error boxes waiting while one is open: [caption, text]
    dialogOpen: false,
    ending: false,     // the program has ended; the page says so once no box is open
    endAnnounced: false,
    forms: [],
    languageListener: null,
    menu: null,        // the open context menu

    add: function (element) {
      Page.elements.push(element);
      return Page.elements.length - 1;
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
    place: function (element, left, top, width, height) {
      element.style.left = left + 'px';
      element.style.top = top + 'px';
      if (width >= 0)
        element.style.width = width + 'px';
      if (height >= 0)
        element.style.height = height + 'px';
    },
    // The raster's words, 0xFFRRGGBB, into the picture's RGBA bytes: read as little-endian
    // words, as the page's typed arrays are, those are 0xAABBGGRR, red and blue swapped.
    paint: function (image) {
      image.pending = 0;
      const raster = image.raster;
      const source = HEAPU32;
      const pixels = raster.words;
      const stride = raster.bytesPerLine >> 2;
      let to = 0;
      for (let y = 0; y < raster.height; ++y) {
        let from = (raster.bits >> 2) + y * stride;
        for (let x = 0; x < raster.width; ++x, ++from, ++to) {
          const word = source[from];
          pixels[to] = (word & 0xFF00FF00) | ((word >>> 16) & 0xFF) | ((word & 0xFF) << 16);
        }
      }
      raster.context.putImageData(raster.picture, 0, 0);
    },
    // A label a screen reader passes over: an ornament, or a caption of nothing but spaces.
    announce: function (label) {
      if (label.classList.contains('decorative') || !label.textContent.trim())
        label.setAttribute('aria-hidden', 'true');
      else
        label.removeAttribute('aria-hidden');
    },
    formOf: function (element) {
      return element.closest('.form');
    },
    closeMenu: function () {
      const menu = Page.menu;
      if (!menu)
        return;
      Page.menu = null;
      document.removeEventListener('pointerdown', menu.onOutside, true);
      window.removeEventListener('blur', Page.closeMenu);
      menu.remove();
    },
    // The picture's context menu at the pointer: its commands as buttons, Up and Down between
    // them, Escape or a click elsewhere to close it without a command.
    openMenu: function (canvas, x, y) {
      Page.closeMenu();
      const menu = document.createElement('div');
      menu.className = 'context-menu';
      menu.setAttribute('role', 'menu');
      const items = canvas.commands.map(function (command) {
        const item = document.createElement('button');
        item.type = 'button';
        item.setAttribute('role', 'menuitem');
        item.tabIndex = -1;
        const caption = document.createElement('span');
        caption.textContent = command.caption;
        item.appendChild(caption);
        if (command.shortCut) {
          const keys = document.createElement('span');
          keys.className = 'short-cut';
          keys.textContent = command.shortCut;
          item.appendChild(keys);
        }
        item.disabled = !!command.unavailable;
        item.addEventListener('click', function () {
          Page.closeMenu();
          canvas.focus();
          command.run();
        });
        menu.appendChild(item);
        return item;
      });
      menu.addEventListener('keydown', function (event) {
        const enabled = items.filter(function (item) { return !item.disabled; });
        const at = enabled.indexOf(document.activeElement);
        const count = enabled.length;
        if (event.key === 'Escape') {
          event.preventDefault();
          Page.closeMenu();
          canvas.focus();
        } else if (event.key === 'Tab') {
          Page.closeMenu();
        } else if ((event.key === 'ArrowDown' || event.key === 'ArrowUp') && count > 0) {
          event.preventDefault();
          const down = event.key === 'ArrowDown';
          const next = at < 0 ? (down ? 0 : count - 1) : (at + (down ? 1 : count - 1)) % count;
          enabled[next].focus();
        }
      });
      menu.onOutside = function (event) {
        if (!menu.contains(event.target))
          Page.closeMenu();
      };
      document.addEventListener('pointerdown', menu.onOutside, true);
      window.addEventListener('blur', Page.closeMenu);
      document.body.appendChild(menu);
      // At the pointer, but inside the viewport near its right and bottom edges.
      menu.style.left = Math.max(0, Math.min(x, document.documentElement.clientWidth - menu.offsetWidth)) + 'px';
      menu.style.top = Math.max(0, Math.min(y, document.documentElement.clientHeight - menu.offsetHeight)) + 'px';
      Page.menu = menu;
      const first = items.find(function (item) { return !item.disabled; });
      if (first)
        first.focus();
    },
    // The raster as a PNG picture, pixel for pixel, on the clipboard; where the browser lets a
    // page write pictures there at all (a secure page).
    copyPicture: function (canvas) {
      if (!Page.canCopyPictures())
        return;
      canvas.toBlob(function (blob) {
        if (blob)
          navigator.clipboard.write([new ClipboardItem({ 'image/png': blob })]).catch(function (error) {
            console.warn('operator-reliability: the picture could not be copied:', error);
          });
      }, 'image/png');
    },
    canCopyPictures: function () {
      return !!(navigator.clipboard && navigator.clipboard.write && typeof ClipboardItem === 'function');
    },
    // --- The window drawn again, for a picture of it ---------------------------------
    //
    // A page cannot read its own pixels off the screen. A snapshot draws the controls again
    // on a canvas, from where and how the page lays them out: each one's background and
    // borders as its style has them, its text in its font at the places the page put each
    // character, the chart's raster as it is. The browser's own text engine draws the text,
    // so the picture is the window as shown, but for a focus ring or the caret.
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
            firstBaseline = Page.baseline(element);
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
        Page.drawText(context, element, style, origin);
      }
      context.restore();
    },
    snapshot: null,  // the last picture drawn, until C++ has copied it

    showNextDialog: function () {
      if (Page.dialogOpen)
        return;
      const next = Page.dialogs.shift();
      if (!next) {
        if (Page.ending && !Page.endAnnounced) {
          Page.endAnnounced = true;
          if (Module['onProgramEnd'])
            Module['onProgramEnd']();
        }
        return;
      }
      const dialog = document.createElement('dialog');
      dialog.className = 'message-box';
      dialog.setAttribute('role', 'alertdialog');
      const titleBar = document.createElement('div');
      titleBar.className = 'title-bar';
      const caption = document.createElement('h2');
      caption.className = 'caption';
      caption.textContent = next[0];
      titleBar.appendChild(caption);
      const message = document.createElement('div');
      message.className = 'message';
      const icon = document.createElement('span');
      icon.className = 'stop-icon';
      icon.setAttribute('aria-hidden', 'true');
      const text = document.createElement('p');
      text.className = 'text';
      text.textContent = next[1];
      message.append(icon, text);
      const buttons = document.createElement('div');
      buttons.className = 'buttons';
      const ok = document.createElement('button');
      ok.type = 'button';
      ok.textContent = 'OK';
      ok.autofocus = true;
      ok.addEventListener('click', function () { dialog.close(); });
      buttons.appendChild(ok);
      dialog.append(titleBar, message, buttons);
      dialog.setAttribute('aria-labelledby', Page.id(caption));
      dialog.setAttribute('aria-describedby', Page.id(text));
      // Escape closes the box as OK does; either way the next one, if any, follows.
      dialog.addEventListener('close', function () {
        dialog.remove();
        Page.dialogOpen = false;
        Page.showNextDialog();
      });
      Page.host().appendChild(dialog);
      Page.dialogOpen = true;
      dialog.showModal();
      ok.focus();
    },
  },

  // --- The form --------------------------------------------------------------------------

  // A box with the caption as its title bar and a close box, over a client area of the given
  // size in the form's font; hidden until shown. The close box asks the form to close, as
  // the desktop's does.
  page_form_create__deps: ['$Page'],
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
    client.style.width = clientWidth + 'px';
    client.style.height = clientHeight + 'px';
    client.style.fontFamily = Page.text(font, fontLength);
    client.style.fontSize = fontPixelSize + 'px';
    form.append(titleBar, client);
    form.setAttribute('aria-labelledby', Page.id(title));
    form.client = client;
    form.caption = title;
    form.pendingFocus = null;
    form.shortCuts = [];
    // Anywhere on the page while the window is on it, as the desktop's work anywhere in the
    // window; not while an error box is open.
    form.keyListener = function (event) {
      if (form.hidden || Page.dialogOpen)
        return;
      for (const shortCut of form.shortCuts) {
        if (event.code === 'Key' + shortCut.letter && event.ctrlKey === shortCut.control
            && event.shiftKey === shortCut.shift && !event.altKey && !event.metaKey) {
          event.preventDefault();
          Page.closeMenu();
          _PageShortCut(context, shortCut.index);
          return;
        }
      }
    };
    document.addEventListener('keydown', form.keyListener);
    Page.host().appendChild(form);
    Page.forms.push(form);
    return Page.add(form);
  },

  // A key that runs a command wherever the focus is: Ctrl and Shift with a letter, by the key's
  // place on the keyboard, so that it works in any keyboard layout.
  page_form_add_short_cut__deps: ['$Page'],
  page_form_add_short_cut: function (handle, letter, control, shift, context, index) {
    Page.elements[handle].shortCuts.push({ letter: String.fromCharCode(letter), control: !!control, shift: !!shift,
                                           index: index });
  },

  page_form_show__deps: ['$Page'],
  page_form_show: function (handle) {
    const form = Page.elements[handle];
    form.hidden = false;
    if (form.pendingFocus && form.contains(form.pendingFocus))
      form.pendingFocus.focus();
    form.pendingFocus = null;
  },

  page_form_hide__deps: ['$Page'],
  page_form_hide: function (handle) {
    const form = Page.elements[handle];
    if (form.hidden)
      return;
    if (form.client.contains(document.activeElement)) {
      form.pendingFocus = document.activeElement;
      document.activeElement.blur();
    }
    Page.closeMenu();
    form.hidden = true;
  },

  // The part of the client area at (left, top), width x height, as the page shows it now, in
  // the screen's pixels: the size times the device pixel ratio. Writes the picture's size to
  // `size`, two ints; page_form_snapshot_copy then takes its pixels.
  page_form_snapshot__deps: ['$Page'],
  page_form_snapshot: function (handle, left, top, width, height, size) {
    const client = Page.elements[handle].client;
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
        Page.drawControl(context, element, origin);
    }
    Page.snapshot = context.getImageData(0, 0, pixelsWide, pixelsHigh);
    HEAP32[size >> 2] = pixelsWide;
    HEAP32[(size >> 2) + 1] = pixelsHigh;
  },

  // The snapshot's pixels as the raster's words, 0xFFRRGGBB, row after row from the top.
  page_form_snapshot_copy__deps: ['$Page'],
  page_form_snapshot_copy: function (words) {
    const pixels = new Uint32Array(Page.snapshot.data.buffer);
    const target = HEAPU32;
    for (let i = 0, to = words >> 2; i < pixels.length; ++i, ++to) {
      const word = pixels[i];
      target[to] = 0xFF000000 | ((word & 0xFF) << 16) | (word & 0xFF00) | ((word >>> 16) & 0xFF);
    }
    Page.snapshot = null;
  },

  page_form_visible__deps: ['$Page'],
  page_form_visible: function (handle) {
    return Page.elements[handle].hidden ? 0 : 1;
  },

  page_form_caption__deps: ['$Page'],
  page_form_caption: function (handle, buffer, capacity) {
    return Page.write(Page.elements[handle].caption.textContent, buffer, capacity);
  },

  // The control that has the focus when it lies on this form; 0 otherwise.
  page_form_focused__deps: ['$Page'],
  page_form_focused: function (handle) {
    const active = document.activeElement;
    if (!active || !Page.elements[handle].client.contains(active))
      return 0;
    const found = Page.elements.indexOf(active);
    return found > 0 ? found : 0;
  },

  // --- Controls --------------------------------------------------------------------------

  // Kinds: 0 label, 1 edit box, 2 button, 3 picture, 4 bevel. Created in order, each above
  // the ones before, at client coordinates; a width or height below 0 leaves it to the
  // content. `context` comes back to C++ with the control's events.
  page_control_create__deps: ['$Page'],
  page_control_create: function (form, kind, left, top, width, height, context) {
    let element;
    switch (kind) {
    case 0:
      element = document.createElement('span');
      element.className = 'label';
      break;
    case 1:
      element = document.createElement('input');
      element.type = 'text';
      element.className = 'edit';
      element.autocomplete = 'off';
      element.spellcheck = false;
      element.setAttribute('autocorrect', 'off');
      element.setAttribute('autocapitalize', 'off');
      // The numeric keypad's decimal key types the separator the numbers are read with,
      // whichever of "." and "," the keyboard layout gives it.
      element.addEventListener('keydown', function (event) {
        if (event.code !== 'NumpadDecimal' || event.ctrlKey || event.altKey || event.metaKey)
          return;
        event.preventDefault();
        const separator = String.fromCodePoint(_PageDecimalSeparator());
        if (!document.execCommand('insertText', false, separator)) {
          element.setRangeText(separator, element.selectionStart, element.selectionEnd, 'end');
          element.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText', data: separator }));
        }
      });
      break;
    case 2:
      element = document.createElement('button');
      element.type = 'button';
      element.className = 'button';
      element.addEventListener('click', function () { _PageClicked(context); });
      break;
    case 3:
      element = document.createElement('canvas');
      element.className = 'image';
      element.setAttribute('role', 'img');
      break;
    case 4:
      element = document.createElement('div');
      element.className = 'bevel';
      break;
    default:
      throw new Error('page_control_create: no kind ' + kind);
    }
    Page.place(element, left, top, width, height);
    Page.elements[form].client.appendChild(element);
    return Page.add(element);
  },

  page_destroy__deps: ['$Page'],
  page_destroy: function (handle) {
    const element = Page.elements[handle];
    if (!element)
      return;
    if (element.pending)
      cancelAnimationFrame(element.pending);
    if (element.description)
      element.description.remove();
    if (element.keyListener)
      document.removeEventListener('keydown', element.keyListener);
    element.remove();
    Page.forms = Page.forms.filter(function (form) { return form !== element; });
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
      if (element.classList.contains('label'))
        Page.announce(element);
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

  // A label sizes itself to its caption; a wrapping one keeps the width it was placed with
  // and takes the height of its lines.
  page_label_style__deps: ['$Page'],
  page_label_style: function (handle, bold, wrap, transparent) {
    const label = Page.elements[handle];
    label.classList.toggle('bold', !!bold);
    label.classList.toggle('wrap', !!wrap);
    label.classList.toggle('transparent', !!transparent);
    Page.announce(label);
    if (!wrap)
      label.style.width = '';
    label.style.height = '';
  },

  // The caption can be selected with the mouse and copied; a click gives it the focus, Tab
  // never does.
  page_label_decorative__deps: ['$Page'],
  page_label_decorative: function (handle) {
    const label = Page.elements[handle];
    label.classList.add('decorative');
    Page.announce(label);
  },

  page_label_selectable__deps: ['$Page'],
  page_label_selectable: function (handle) {
    const label = Page.elements[handle];
    label.classList.add('selectable');
    label.tabIndex = -1;
  },

  // The place in the Tab cycle, from 0; below 0, out of it (a click may still focus it).
  page_set_tab_order__deps: ['$Page'],
  // Only boxes and buttons take the focus by nature; outside the cycle they take it by a click
  // alone. The cycle is the page's, so Tab from its last control goes on to the browser's own.
  page_set_tab_order: function (handle, order) {
    const element = Page.elements[handle];
    if (order >= 0)
      element.tabIndex = order + 1;
    else if (element instanceof HTMLInputElement || element instanceof HTMLButtonElement)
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

  page_bevel_style__deps: ['$Page'],
  page_bevel_style: function (handle, lowered) {
    Page.elements[handle].classList.toggle('raised', !lowered);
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
    element.description.textContent = Page.text(text, length);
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

  // --- The picture -----------------------------------------------------------------------

  // The canvas shows the raster at `bits`, rows of `bytesPerLine` bytes of 32-bit words
  // 0xFFRRGGBB, one raster pixel per CSS pixel; scaled by a zoom or a dense screen, each pixel
  // becomes a sharp block. The raster must stay where it is while the picture exists.
  page_image_attach__deps: ['$Page'],
  page_image_attach: function (handle, bits, width, height, bytesPerLine) {
    const canvas = Page.elements[handle];
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    const context = canvas.getContext('2d', { alpha: false });
    const picture = context.createImageData(width, height);
    canvas.raster = { bits: bits, width: width, height: height, bytesPerLine: bytesPerLine, context: context,
                      picture: picture, words: new Uint32Array(picture.data.buffer) };
    canvas.pending = 0;
    Page.paint(canvas);
    // A click gives the picture the focus, so that the copy key reaches it; Tab never does.
    canvas.tabIndex = -1;
    canvas.commands = [{ caption: 'Копировать', shortCut: 'Ctrl+C', unavailable: !Page.canCopyPictures(),
                         run: function () { Page.copyPicture(canvas); } }];
    canvas.addEventListener('keydown', function (event) {
      if (event.code === 'KeyC' && (event.ctrlKey || event.metaKey) && !event.shiftKey && !event.altKey) {
        event.preventDefault();
        Page.copyPicture(canvas);
      }
    });
    canvas.addEventListener('contextmenu', function (event) {
      event.preventDefault();
      canvas.focus();
      let x = event.clientX;
      let y = event.clientY;
      if (!event.clientX && !event.clientY) {
        // From the keyboard: at the picture's corner.
        const box = canvas.getBoundingClientRect();
        x = box.left + 4;
        y = box.top + 4;
      }
      Page.openMenu(canvas, x, y);
    });
  },

  // A command of the picture's context menu, after the copy command.
  page_image_add_menu_command__deps: ['$Page'],
  page_image_add_menu_command: function (handle, caption, captionLength, shortCut, shortCutLength, context, index) {
    Page.elements[handle].commands.push({ caption: Page.text(caption, captionLength),
                                          shortCut: Page.text(shortCut, shortCutLength),
                                          run: function () { _PageMenuCommand(context, index); } });
  },

  // Repaints at the next frame: one repaint however many changes come before it, and never
  // inside the command that drew.
  page_image_invalidate__deps: ['$Page'],
  page_image_invalidate: function (handle) {
    const canvas = Page.elements[handle];
    if (!canvas.pending)
      canvas.pending = requestAnimationFrame(function () { Page.paint(canvas); });
  },

  // --- The application -------------------------------------------------------------------

  // A modal box over the page: the caption as its title bar, the text as given, the stop
  // icon and one OK button, which takes the focus. The rest of the page is inert while it is
  // open. It does not block: the program goes on with the next event once it is closed.
  page_show_error__deps: ['$Page'],
  page_show_error: function (caption, captionLength, text, textLength) {
    Page.dialogs.push([Page.text(caption, captionLength), Page.text(text, textLength)]);
    Page.showNextDialog();
  },

  // The decimal symbol of the browser's languages, in order of preference.
  page_locale_decimal__deps: ['$Page'],
  page_locale_decimal: function (buffer, capacity) {
    let symbol = '';
    try {
      const languages = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language];
      const part = new Intl.NumberFormat(languages).formatToParts(1.5).find(function (p) { return p.type === 'decimal'; });
      symbol = part ? part.value : '';
    } catch (error) {
      symbol = '';  // a language tag that Intl refuses: the symbol cannot be read
    }
    return Page.write(symbol, buffer, capacity);
  },

  page_watch_language__deps: ['$Page'],
  page_watch_language: function (watch) {
    if (watch && !Page.languageListener) {
      Page.languageListener = function () { _PageLanguageChanged(); };
      window.addEventListener('languagechange', Page.languageListener);
    } else if (!watch && Page.languageListener) {
      window.removeEventListener('languagechange', Page.languageListener);
      Page.languageListener = null;
    }
  },

  page_copy_text__deps: ['$Page'],
  page_copy_text: function (text, length) {
    const value = Page.text(text, length);
    const byCommand = function () {
      const area = document.createElement('textarea');
      area.value = value;
      area.setAttribute('readonly', '');
      area.className = 'clipboard-text';
      document.body.appendChild(area);
      area.select();
      document.execCommand('copy');
      area.remove();
    };
    if (navigator.clipboard && navigator.clipboard.writeText)
      navigator.clipboard.writeText(value).catch(byCommand);
    else
      byCommand();
  },

  // The browser's download of the bytes under the name: the page cannot reach the user's files.
  page_save_file__deps: ['$Page'],
  page_save_file: function (name, nameLength, contents, size) {
    const blob = new Blob([HEAPU8.slice(contents, contents + size)], { type: 'application/octet-stream' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = Page.text(name, nameLength);
    link.hidden = true;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 0);
  },

  // The program has ended: its windows leave the page, which says so after any error box that
  // is still open.
  page_program_end__deps: ['$Page'],
  page_program_end: function () {
    if (Page.ending)
      return;
    Page.ending = true;
    Page.closeMenu();
    for (const form of Page.forms) {
      document.removeEventListener('keydown', form.keyListener);
      form.remove();
    }
    Page.forms = [];
    Page.showNextDialog();
  },
});
