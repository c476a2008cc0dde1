// What the page asks of the browser for the program: the decimal symbol of its languages and
// word of their change, Unicode's lower case, the clipboard and downloads.

mergeInto(LibraryManager.library, {
  $PageSystem: {
    languageListener: null,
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

  page_watch_language__deps: ['$PageSystem'],
  page_watch_language: function (watch) {
    if (watch && !PageSystem.languageListener) {
      PageSystem.languageListener = function () { _PageLanguageChanged(); };
      window.addEventListener('languagechange', PageSystem.languageListener);
    } else if (!watch && PageSystem.languageListener) {
      window.removeEventListener('languagechange', PageSystem.languageListener);
      PageSystem.languageListener = null;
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
      Page.track(navigator.clipboard.writeText(value).catch(byCommand));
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
    // What it offers, for an answer in the browser's place (PageAutomation.js).
    link.contents = blob;
    link.hidden = true;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 0);
  },
});
