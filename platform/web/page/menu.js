// The main window and its menu bar: the pop-ups the build wrote from the program's menus, opened by the
// mouse, Alt and an access key, F10 or a lone Alt, and worked by the arrows, Enter and Esc.
'use strict';
mergeInto(LibraryManager.library, {
  $vhMenu: function (VH) {
    Object.assign(VH, {
      mainWindow: function (handle, title, x, y, width, height, menu) {
        const window_ = VH.frame(handle, 'main-window', 'region', title);
        window_.style.left = x + 'px';
        window_.style.top = y + 'px';
        window_.style.width = width + 'px';
        window_.style.height = height + 'px';
        const bar = document.createElement('div');
        bar.className = 'menubar';
        bar.setAttribute('role', 'menubar');
        bar.setAttribute('aria-label', 'Menü');
        window_.insertBefore(bar, window_.vhClient);
        window_.vhMenu = { bar: bar, titles: [], open: -1 };
        window_.vhClient.tabIndex = -1;   // takes the focus when no other window has it, so that it shows
        // Named by the window's title, so that a screen reader says where the focus went back to when a
        // dialog or the editor closes.
        window_.vhClient.setAttribute('role', 'document');
        window_.vhClient.setAttribute('aria-label', title);
        menu.forEach(function (popup, index) { VH.addPopup(window_, handle, popup, index); });
        // Hidden until ShowWindow, as the C++ side asks at once: the page then lays the window out once.
        window_.hidden = true;
        VH.screen().appendChild(window_);
        return window_;
      },

      addPopup: function (window_, handle, popup, index) {
        const state = window_.vhMenu;
        const title = document.createElement('div');
        title.className = 'menutitle' + (popup.help ? ' help' : '');
        title.setAttribute('role', 'menuitem');
        title.setAttribute('aria-haspopup', 'menu');
        title.setAttribute('aria-expanded', 'false');
        title.setAttribute('aria-label', VH.plain(popup.text));
        title.tabIndex = -1;
        const key = VH.withAccessKey(title, popup.text);
        if (key)
          title.setAttribute('aria-keyshortcuts', 'Alt+' + key.toUpperCase());
        const list = document.createElement('div');
        list.className = 'menu';
        list.setAttribute('role', 'menu');
        list.setAttribute('aria-label', VH.plain(popup.text));
        list.hidden = true;
        const items = [];
        popup.items.forEach(function (item) {
          const entry = document.createElement('div');
          if (item.separator) {
            entry.className = 'separator';
            entry.setAttribute('role', 'separator');
          } else {
            entry.className = 'menuentry';
            entry.setAttribute('role', 'menuitem');
            entry.setAttribute('aria-label', VH.plain(item.text));
            entry.tabIndex = -1;
            entry.vhKey = VH.withAccessKey(entry, item.text).toLowerCase();
            entry.vhId = item.id;
            entry.addEventListener('click', function (event) {
              event.stopPropagation();
              VH.closeMenu(window_);
              VH.push(VH.event.MenuCommand, handle, item.id);
            });
            entry.addEventListener('mouseenter', function () { entry.focus(); });
            items.push(entry);
          }
          list.appendChild(entry);
        });
        title.addEventListener('click', function (event) {
          event.stopPropagation();
          if (state.open === index)
            VH.closeMenu(window_);
          else
            VH.openMenu(window_, index, true);
        });
        title.addEventListener('mouseenter', function () {
          if (state.open >= 0 && state.open !== index)
            VH.openMenu(window_, index, false);
        });
        title.appendChild(list);
        state.bar.appendChild(title);
        state.titles.push({
          title: title, list: list, items: items, key: key.toLowerCase(), text: popup.text,
          entries: popup.items.map(function (item) { return item.separator ? '-' : item.text; }),
        });
      },

      openMenu: function (window_, index, focusFirst) {
        const state = window_.vhMenu;
        VH.closeMenu(window_);
        const popup = state.titles[index];
        state.open = index;
        popup.list.hidden = false;
        popup.title.setAttribute('aria-expanded', 'true');
        popup.title.classList.add('open');
        VH.keepOnScreen(popup.list);
        if (focusFirst && popup.items.length)
          popup.items[0].focus();
        else
          popup.title.focus();
      },

      // An open pop-up stays on the screen: where it would reach past the viewport's right edge (the
      // "Hilfe" pop-up at the bar's right end on a narrow screen) it is moved left, and where it would
      // reach below the bottom it scrolls in the room there is.
      keepOnScreen: function (list) {
        list.style.left = '';
        list.style.maxHeight = '';
        list.style.overflowY = '';
        const root = document.documentElement;
        const box = list.getBoundingClientRect();
        const over = box.right - root.clientWidth;
        if (over > 0)
          list.style.left = (list.offsetLeft - Math.min(over, box.left)) + 'px';
        if (box.bottom > root.clientHeight) {
          list.style.maxHeight = Math.max(0, root.clientHeight - box.top) + 'px';
          list.style.overflowY = 'auto';
        }
      },

      closeMenu: function (window_) {
        const state = window_.vhMenu;
        const inMenu = window_.vhMenu.bar.contains(document.activeElement);
        state.titles.forEach(function (popup) {
          popup.list.hidden = true;
          popup.title.setAttribute('aria-expanded', 'false');
          popup.title.classList.remove('open', 'selected');
        });
        state.open = -1;
        if (inMenu && !state.titles.some(function (popup) { return popup.title === document.activeElement; }))
          window_.vhClient.focus({ preventScroll: true });
      },

      // A key while no modal window is open: Alt+F4 closes the main window; the rest goes to its menu.
      mainWindowKey: function (event) {
        const main = document.querySelector('.main-window');
        if (!main || main.inert)
          return;
        if (event.key === 'F4' && event.altKey) {
          event.preventDefault();
          VH.push(VH.event.Close, main.vhHandle);
          return;
        }
        if (VH.menuKey(main, event))
          event.preventDefault();
      },

      // The menu's keys: Alt+letter or F10 opens it, the arrows move, Enter chooses, Esc closes.
      menuKey: function (window_, event) {
        const state = window_.vhMenu;
        const key = event.key;
        if (key !== 'Alt')
          state.altArmed = false;   // Alt held for another key is no lone Alt
        if (event.altKey && key.length === 1) {
          const wanted = key.toLowerCase();
          for (let i = 0; i < state.titles.length; ++i)
            if (state.titles[i].key === wanted) {
              VH.openMenu(window_, i, true);
              return true;
            }
          return false;
        }
        if (key === 'F10' || (key === 'Alt' && state.open < 0 && !state.altArmed)) {
          if (key === 'Alt') {
            state.altArmed = true;   // a lone Alt opens the bar when it is let go
            return false;
          }
          VH.openMenu(window_, 0, false);
          state.titles[0].title.classList.add('selected');
          return true;
        }
        if (state.open < 0)
          return false;
        const popup = state.titles[state.open];
        const at = popup.items.indexOf(document.activeElement);
        const count = state.titles.length;
        switch (key) {
        case 'Escape': VH.closeMenu(window_); return true;
        case 'ArrowLeft': VH.openMenu(window_, (state.open + count - 1) % count, true); return true;
        case 'ArrowRight': VH.openMenu(window_, (state.open + 1) % count, true); return true;
        case 'ArrowDown': popup.items[(at + 1) % popup.items.length].focus(); return true;
        case 'ArrowUp': popup.items[(at + popup.items.length - 1) % popup.items.length].focus(); return true;
        case 'Enter':
        case ' ':
          if (at < 0)
            popup.items[0].focus();
          else
            popup.items[at].click();
          return true;
        default:
          if (key.length === 1)
            for (let j = 0; j < popup.items.length; ++j)
              if (popup.items[j].vhKey === key.toLowerCase()) {
                popup.items[j].click();
                return true;
              }
          return true;
        }
      },

      keyup: function (event) {
        const main = document.querySelector('.main-window');
        if (!main || !main.vhMenu)
          return;
        const state = main.vhMenu;
        if (event.key === 'Alt' && state.altArmed && !VH.stack.length) {
          state.altArmed = false;
          event.preventDefault();
          if (state.open >= 0) {
            VH.closeMenu(main);
          } else {
            VH.openMenu(main, 0, false);
            state.titles[0].title.classList.add('selected');
          }
        }
      },
    });

    document.addEventListener('keyup', VH.keyup, true);
    // A click anywhere else closes an open pop-up.
    document.addEventListener('click', function () {
      const main = document.querySelector('.main-window');
      if (main && main.vhMenu && main.vhMenu.open >= 0)
        VH.closeMenu(main);
    });
  },
});
