// The kinds of control on the page: labels, edit boxes, buttons and bevels (the picture is
// PagePicture.js). Each is created on its form at client coordinates, above the controls
// before it; a width or height below 0 leaves it to the content. `context` comes back to C++
// with the control's events.

mergeInto(LibraryManager.library, {
  $PageControls: {
    // The numeric keypad's decimal key types the separator the numbers are read with,
    // whichever of "." and "," the keyboard layout gives it.
    typeSeparator: function (event) {
      if (event.code !== 'NumpadDecimal' || event.ctrlKey || event.altKey || event.metaKey)
        return;
      event.preventDefault();
      const box = event.currentTarget;
      const separator = String.fromCodePoint(_PageDecimalSeparator());
      if (!document.execCommand('insertText', false, separator)) {
        box.setRangeText(separator, box.selectionStart, box.selectionEnd, 'end');
        box.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText', data: separator }));
      }
    },
  },

  page_label_create__deps: ['$Page'],
  page_label_create: function (form, left, top, width, height) {
    const label = document.createElement('span');
    label.className = 'label';
    return Page.append(form, label, left, top, width, height);
  },

  // A box for a number: a phone offers its keyboard for decimal numbers, whose Enter key says
  // that typing is done, since Enter in a box presses nothing.
  page_edit_create__deps: ['$Page', '$PageControls'],
  page_edit_create: function (form, left, top, width, height) {
    const box = document.createElement('input');
    box.type = 'text';
    box.className = 'edit';
    box.setAttribute('inputmode', 'decimal');
    box.setAttribute('enterkeyhint', 'done');
    box.autocomplete = 'off';
    box.spellcheck = false;
    box.setAttribute('autocorrect', 'off');
    box.setAttribute('autocapitalize', 'off');
    box.addEventListener('keydown', PageControls.typeSeparator);
    return Page.append(form, box, left, top, width, height);
  },

  // A click on the button's element: by the mouse, or by Space or Enter while it has the focus.
  page_button_create__deps: ['$Page'],
  page_button_create: function (form, left, top, width, height, context) {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'button';
    button.addEventListener('click', function () { _PageClicked(context); });
    return Page.append(form, button, left, top, width, height);
  },

  page_bevel_create__deps: ['$Page'],
  page_bevel_create: function (form, left, top, width, height) {
    const bevel = document.createElement('div');
    bevel.className = 'bevel';
    return Page.append(form, bevel, left, top, width, height);
  },

  // A label sizes itself to its caption; a wrapping one keeps the width it was placed with
  // and takes the height of its lines.
  page_label_style__deps: ['$Page'],
  page_label_style: function (handle, bold, wrap, transparent) {
    const label = Page.elements[handle];
    label.classList.toggle('bold', !!bold);
    label.classList.toggle('wrap', !!wrap);
    label.classList.toggle('transparent', !!transparent);
    if (!wrap)
      label.style.removeProperty('--width');
    label.style.removeProperty('--height');
  },

  // Whether a screen reader reads the label out: the program decides (IsAnnounced).
  page_label_announced__deps: ['$Page'],
  page_label_announced: function (handle, announced) {
    const label = Page.elements[handle];
    if (announced)
      label.removeAttribute('aria-hidden');
    else if (label.getAttribute('aria-hidden') !== 'true')
      label.setAttribute('aria-hidden', 'true');
  },

  // The caption can be selected with the mouse and copied; a click gives it the focus, Tab
  // never does.
  page_label_selectable__deps: ['$Page'],
  page_label_selectable: function (handle) {
    const label = Page.elements[handle];
    label.classList.add('selectable');
    label.tabIndex = -1;
  },

  page_bevel_style__deps: ['$Page'],
  page_bevel_style: function (handle, lowered) {
    Page.elements[handle].classList.toggle('raised', !lowered);
  },
});
