// The picture's context menu: its commands as buttons at the pointer, Up and Down between
// them, Escape, Tab or a click elsewhere to close it without a command. One is open at most.

mergeInto(LibraryManager.library, {
  $PageMenu: {
    menu: null,  // the open menu

    close: function () {
      const menu = PageMenu.menu;
      if (!menu)
        return;
      PageMenu.menu = null;
      document.removeEventListener('pointerdown', menu.onOutside, true);
      window.removeEventListener('blur', PageMenu.close);
      menu.remove();
    },

    // `owner` is the element the menu belongs to, with its commands: { caption, shortCut,
    // unavailable, run }. The focus goes back to it when the menu closes by a key or a command.
    open: function (owner, x, y) {
      PageMenu.close();
      const menu = document.createElement('div');
      menu.className = 'context-menu';
      menu.setAttribute('role', 'menu');
      const items = owner.commands.map(function (command) {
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
          PageMenu.close();
          owner.focus();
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
          PageMenu.close();
          owner.focus();
        } else if (event.key === 'Tab') {
          PageMenu.close();
        } else if ((event.key === 'ArrowDown' || event.key === 'ArrowUp') && count > 0) {
          event.preventDefault();
          const down = event.key === 'ArrowDown';
          const next = at < 0 ? (down ? 0 : count - 1) : (at + (down ? 1 : count - 1)) % count;
          enabled[next].focus();
        }
      });
      menu.onOutside = function (event) {
        if (!menu.contains(event.target))
          PageMenu.close();
      };
      document.addEventListener('pointerdown', menu.onOutside, true);
      window.addEventListener('blur', PageMenu.close);
      document.body.appendChild(menu);
      // At the pointer, but inside the viewport near its right and bottom edges.
      menu.style.left = Math.max(0, Math.min(x, document.documentElement.clientWidth - menu.offsetWidth)) + 'px';
      menu.style.top = Math.max(0, Math.min(y, document.documentElement.clientHeight - menu.offsetHeight)) + 'px';
      PageMenu.menu = menu;
      const first = items.find(function (item) { return !item.disabled; });
      if (first)
        first.focus();
    },
  },
});
