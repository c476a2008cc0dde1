// The error boxes, one at a time in the order they come, and the program's end, which the page
// learns of once no box is open any more.

mergeInto(LibraryManager.library, {
  $PageDialogs__deps: ['$Page'],
  $PageDialogs: {
    waiting: [],       // error boxes waiting while one is open: [caption, message]
    open: null,        // the box on the page
    ending: false,     // the program has ended; the page says so once no box is open
    endAnnounced: false,

    // A modal box over the page: the caption as its title bar, the message, the stop icon and
    // one OK button, which takes the focus. The rest of the page is inert while it is open. The
    // message's own words are marked with their language where it is not the page's, so that a
    // screen reader reads them in it; the text it quotes, the user's, and the box's own texts
    // keep the page's.
    messageText: function (message) {
      const text = document.createElement('p');
      text.className = 'text';
      const words = function (part) {
        if (!part)
          return;
        if (message.language === document.documentElement.lang) {
          text.append(part);
          return;
        }
        const span = document.createElement('span');
        span.lang = message.language;
        span.textContent = part;
        text.appendChild(span);
      };
      words(message.before);
      if (message.quoted)
        text.append(message.quoted);
      words(message.after);
      return text;
    },
    showNext: function () {
      if (PageDialogs.open)
        return;
      const next = PageDialogs.waiting.shift();
      if (!next) {
        if (PageDialogs.ending && !PageDialogs.endAnnounced) {
          PageDialogs.endAnnounced = true;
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
      const text = PageDialogs.messageText(next[1]);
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
      // Escape closes the box as OK does; either way the next one, if any, follows. The focus
      // is back where it was, and the view with it: on a zoomed page a person may have moved
      // the view to read the box.
      dialog.addEventListener('close', function () {
        dialog.remove();
        PageDialogs.open = null;
        const back = document.activeElement;
        if (back && back !== document.body && back.closest('.form'))
          back.scrollIntoView({ block: 'nearest', inline: 'nearest' });
        PageDialogs.showNext();
      });
      Page.host().appendChild(dialog);
      PageDialogs.open = dialog;
      dialog.showModal();
      ok.focus();
    },
  },

  // It does not block: the program goes on with the next event once it is closed.
  page_show_error__deps: ['$Page', '$PageDialogs'],
  page_show_error: function (caption, captionLength, language, languageLength, before, beforeLength, quoted,
                             quotedLength, after, afterLength) {
    PageDialogs.waiting.push([Page.text(caption, captionLength), {
      language: Page.text(language, languageLength),
      before: Page.text(before, beforeLength),
      quoted: Page.text(quoted, quotedLength),
      after: Page.text(after, afterLength),
    }]);
    PageDialogs.showNext();
  },

  // The program has ended: its windows leave the page, which says so after any error box that
  // is still open.
  page_program_end__deps: ['$PageDialogs', '$PageForms', '$PageMenu', '$PageTouch'],
  page_program_end: function () {
    if (PageDialogs.ending)
      return;
    PageDialogs.ending = true;
    PageMenu.close();
    PageTouch.unwatch();
    PageForms.removeAll();
    PageDialogs.showNext();
  },
});
