// What a finger reaches that a mouse pointer reaches by resting: a tap on a control shows its
// hint (a tooltip, which a touch screen never shows) until the next touch, a long press on the
// picture opens its context menu where the browser does not (Safari on a phone), and a finger
// dragged sideways along the picture moves its readout (PageReadout.js), which stays once the
// finger lifts, until a touch elsewhere; a tap on the picture then moves it there. The hint's
// text is the control's, which a screen reader is told already; the bubble is for the eyes
// only.

mergeInto(LibraryManager.library, {
  $PageTouch__deps: ['$PageMenu'],
  $PageTouch: {
    watching: false,
    bubble: null,   // the hint shown
    press: null,    // the touch going on: where and when it began, and on what
    reading: null,  // the picture whose readout a finger left there
    // Longer than Chromium's own long press, so that the browser's menu comes first where it
    // has one.
    longPress: 650,
    // How far a finger may move and still tap, in CSS pixels.
    slop: 10,

    watch: function () {
      if (PageTouch.watching)
        return;
      PageTouch.watching = true;
      PageTouch.listeners().forEach(function (entry) { entry[0].addEventListener(entry[1], entry[2], true); });
    },
    // When the program ends: a program started again on the page has listeners of its own.
    unwatch: function () {
      if (!PageTouch.watching)
        return;
      PageTouch.watching = false;
      PageTouch.cancel();
      PageTouch.hide();
      PageTouch.reading = null;
      PageTouch.listeners().forEach(function (entry) { entry[0].removeEventListener(entry[1], entry[2], true); });
    },
    // What watching listens to, in the capture phase, as [target, type, listener]: one list, so
    // that an end removes exactly what a start added.
    listeners: function () {
      return [
        [document, 'pointerdown', PageTouch.down],
        [document, 'pointermove', PageTouch.move],
        [document, 'pointerup', PageTouch.up],
        [document, 'pointercancel', PageTouch.cancel],
        [document, 'contextmenu', PageTouch.cancel],
        [window, 'scroll', PageTouch.hide],
      ];
    },
    // The control of a shown window under the point: disabled boxes get no events of their
    // own, so it is found by where it is.
    controlAt: function (x, y) {
      for (const element of document.elementsFromPoint(x, y)) {
        const form = element.closest('.form');
        if (form && !form.hidden && element.dataset.name)
          return element;
      }
      return null;
    },
    down: function (event) {
      PageTouch.hide();
      PageTouch.cancel();
      if (event.pointerType !== 'touch' || !event.isPrimary)
        return;
      const control = PageTouch.controlAt(event.clientX, event.clientY);
      if (PageTouch.reading && PageTouch.reading !== control) {
        const picture = PageTouch.reading;
        PageTouch.reading = null;
        picture.readout.leave();
      }
      if (!control)
        return;
      // A tap on the picture shows its hint and gives it no focus: with the focus, it would show
      // its readout in the hint's place.
      if (control.readout)
        event.preventDefault();
      const press = { id: event.pointerId, x: event.clientX, y: event.clientY, control: control, timer: 0,
                      dragging: false };
      if (control.commands) {
        press.timer = setTimeout(function () {
          PageTouch.press = null;
          control.focus();
          PageMenu.open(control, press.x, press.y);
        }, PageTouch.longPress);
      }
      PageTouch.press = press;
    },
    // Past the slop, the touch is neither a tap nor a long press: sideways along the picture it
    // reads the picture from there on (its touch-action lets the page scroll only up and down),
    // and otherwise the browser scrolls.
    move: function (event) {
      const press = PageTouch.press;
      if (!press || event.pointerId !== press.id)
        return;
      if (press.dragging) {
        press.control.readout.point(event.clientX, event.clientY);
        return;
      }
      const across = event.clientX - press.x;
      const down = event.clientY - press.y;
      if (Math.hypot(across, down) <= PageTouch.slop)
        return;
      if (!press.control.readout || Math.abs(across) <= Math.abs(down)) {
        PageTouch.cancel();
        return;
      }
      clearTimeout(press.timer);
      press.dragging = true;
      PageTouch.reading = press.control;
      press.control.readout.point(event.clientX, event.clientY);
    },
    up: function (event) {
      const press = PageTouch.press;
      PageTouch.cancel();
      if (!press || event.pointerType !== 'touch' || press.dragging)
        return;
      const control = press.control;
      if (control.readout && control.readout.shown()) {
        PageTouch.reading = control;
        control.readout.point(event.clientX, event.clientY);
      } else if (control.title) {
        PageTouch.show(control);
      }
    },
    cancel: function () {
      if (PageTouch.press)
        clearTimeout(PageTouch.press.timer);
      PageTouch.press = null;
    },
    // Under the control, or over it where the screen has no room below; inside the screen.
    show: function (control) {
      const bubble = document.createElement('div');
      bubble.className = 'touch-hint';
      bubble.setAttribute('aria-hidden', 'true');
      bubble.textContent = control.title;
      document.body.appendChild(bubble);
      const box = control.getBoundingClientRect();
      const screen = document.documentElement;
      const gap = 4;
      let top = box.bottom + gap;
      if (top + bubble.offsetHeight > screen.clientHeight)
        top = Math.max(0, box.top - gap - bubble.offsetHeight);
      const left = Math.max(0, Math.min(box.left, screen.clientWidth - bubble.offsetWidth));
      bubble.style.left = left + 'px';
      bubble.style.top = top + 'px';
      PageTouch.bubble = bubble;
    },
    hide: function () {
      if (PageTouch.bubble)
        PageTouch.bubble.remove();
      PageTouch.bubble = null;
    },
  },
});
