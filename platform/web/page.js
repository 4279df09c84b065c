// The page side of the browser backend: the windows, dialogs and controls as DOM elements, the queue of
// what the user does to them, the editor window, the message box and the page shown when the program has
// ended. The C++ side (platform/web/*.cpp) decides everything the dialog manager and the window
// procedures decide; this file only draws, labels for screen readers, and reports clicks and keys.
// Prepended to varnholt.js (--pre-js); handles are the C++ side's window pointers.

var VH = {
  elements: new Map(),   // handle -> element
  events: [],            // [type, handle, a, b]
  waiting: null,         // resolves the C++ side's wait for the next event
  font: '14px VarnholtSans, "DejaVu Sans", sans-serif',
  base: {},              // font size -> its base units
  stack: [],             // the open modal dialogs, topmost last

  // Event types and keys; platform/web/web_p.h names the same numbers.
  CLICK: 1, KEY: 2, MENU: 3, CLOSE: 4,
  keys: { Tab: 1, ArrowUp: 2, ArrowDown: 3, ArrowLeft: 4, ArrowRight: 5, Enter: 6, Escape: 7, F4: 8, ' ': 9 },

  push: function (type, handle, a, b) {
    VH.events.push([type, handle, a || 0, b || 0]);
    if (VH.waiting) {
      var wake = VH.waiting;
      VH.waiting = null;
      wake();
    }
  },

  screen: function () {
    var screen = document.getElementById('screen');
    if (!screen) {
      screen = document.createElement('main');
      screen.id = 'screen';
      document.body.appendChild(screen);
    }
    return screen;
  },

  // The dialog font at a size in pixels (14 unless a dialog is drawn smaller).
  fontAt: function (size) { return VH.font.replace(/^14px/, (size || 14) + 'px'); },

  // The classic base units of the dialog font at that size: the average width of "A".."Z" "a".."z",
  // rounded, and the height of a line.
  baseUnits: function (size) {
    size = size || 14;
    if (!VH.base[size]) {
      var context = document.createElement('canvas').getContext('2d');
      context.font = VH.fontAt(size);
      var metrics = context.measureText('ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz');
      var height = Math.ceil(metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent);
      VH.base[size] = [Math.floor((metrics.width + 26) / 52), height > 0 ? height : Math.ceil(size * 17 / 14)];
    }
    return VH.base[size];
  },

  // The width of a label drawn in the dialog font at that size, in whole pixels.
  labelWidth: function (size, label) {
    var context = VH.measure || (VH.measure = document.createElement('canvas').getContext('2d'));
    context.font = VH.fontAt(size);
    return Math.ceil(context.measureText(label).width);
  },

  // What a push button's face keeps beside its label on each side: its bevel (border and padding).
  buttonBevel: function () {
    if (VH.bevel === undefined) {
      var probe = document.createElement('button');
      probe.className = 'control';
      probe.style.visibility = 'hidden';
      VH.screen().appendChild(probe);
      var style = getComputedStyle(probe);
      VH.bevel = Math.ceil(parseFloat(style.borderLeftWidth) + parseFloat(style.paddingLeft));
      probe.remove();
    }
    return VH.bevel;
  },

  // A text with its access key: "&Datei" shows "Datei" with the D underlined; "&&" is one "&".
  withAccessKey: function (element, text) {
    var key = '';
    for (var i = 0; i < text.length; ++i) {
      var c = text[i];
      if (c === '&' && i + 1 < text.length) {
        ++i;
        if (text[i] !== '&' && !key) {
          key = text[i];
          var u = document.createElement('u');
          u.textContent = text[i];
          element.appendChild(u);
          continue;
        }
        c = text[i];
      }
      element.appendChild(document.createTextNode(c));
    }
    return key;
  },

  plain: function (text) { return text.replace(/&(.)/g, '$1'); },

  // A window on the page: frame, title bar with the caption and (unless closeBox is false) the close
  // box, and the client area.
  frame: function (handle, className, role, caption, closeBox) {
    var window_ = document.createElement('div');
    window_.className = 'window ' + className;
    window_.setAttribute('role', role);
    window_.setAttribute('aria-label', caption);
    var title = document.createElement('div');
    title.className = 'titlebar';
    var text = document.createElement('span');
    text.className = 'caption';
    text.textContent = caption;
    var close = document.createElement('button');
    close.className = 'close-box';
    close.tabIndex = -1;
    close.setAttribute('aria-label', 'Schließen');
    close.textContent = '\u00d7';
    close.addEventListener('click', function (event) {
      event.stopPropagation();
      VH.push(VH.CLOSE, handle);
    });
    title.appendChild(text);
    if (closeBox !== false)
      title.appendChild(close);
    window_.appendChild(title);
    var client = document.createElement('div');
    client.className = 'client';
    window_.appendChild(client);
    window_.vhClient = client;
    window_.vhHandle = handle;
    VH.elements.set(handle, window_);
    return window_;
  },

  // ---- the main window and its menu -------------------------------------------------------------------

  mainWindow: function (handle, title, x, y, width, height, menu) {
    var window_ = VH.frame(handle, 'main-window', 'region', title);
    window_.style.left = x + 'px';
    window_.style.top = y + 'px';
    window_.style.width = width + 'px';
    window_.style.height = height + 'px';
    var bar = document.createElement('div');
    bar.className = 'menubar';
    bar.setAttribute('role', 'menubar');
    bar.setAttribute('aria-label', 'Menü');
    window_.insertBefore(bar, window_.vhClient);
    window_.vhMenu = { bar: bar, titles: [], open: -1 };
    window_.vhClient.tabIndex = -1;   // takes the focus when no other window has it, so that it shows
    menu.forEach(function (popup, index) { VH.addPopup(window_, handle, popup, index); });
    // Hidden until ShowWindow, as the C++ side asks at once: the page then lays the window out once.
    window_.hidden = true;
    VH.screen().appendChild(window_);
    return window_;
  },

  addPopup: function (window_, handle, popup, index) {
    var state = window_.vhMenu;
    var title = document.createElement('div');
    title.className = 'menutitle' + (popup.help ? ' help' : '');
    title.setAttribute('role', 'menuitem');
    title.setAttribute('aria-haspopup', 'menu');
    title.setAttribute('aria-expanded', 'false');
    title.setAttribute('aria-label', VH.plain(popup.text));
    title.tabIndex = -1;
    var key = VH.withAccessKey(title, popup.text);
    if (key)
      title.setAttribute('aria-keyshortcuts', 'Alt+' + key.toUpperCase());
    var list = document.createElement('div');
    list.className = 'menu';
    list.setAttribute('role', 'menu');
    list.setAttribute('aria-label', VH.plain(popup.text));
    list.hidden = true;
    var items = [];
    popup.items.forEach(function (item) {
      var entry = document.createElement('div');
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
          VH.push(VH.MENU, handle, item.id);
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
    var state = window_.vhMenu;
    VH.closeMenu(window_);
    var popup = state.titles[index];
    state.open = index;
    popup.list.hidden = false;
    popup.title.setAttribute('aria-expanded', 'true');
    popup.title.classList.add('open');
    if (focusFirst && popup.items.length)
      popup.items[0].focus();
    else
      popup.title.focus();
  },

  closeMenu: function (window_) {
    var state = window_.vhMenu;
    var inMenu = window_.vhMenu.bar.contains(document.activeElement);
    state.titles.forEach(function (popup) {
      popup.list.hidden = true;
      popup.title.setAttribute('aria-expanded', 'false');
      popup.title.classList.remove('open', 'selected');
    });
    state.open = -1;
    if (inMenu && !state.titles.some(function (popup) { return popup.title === document.activeElement; }))
      window_.vhClient.focus({ preventScroll: true });
  },

  // The menu's keys: Alt+letter or F10 opens it, the arrows move, Enter chooses, Esc closes.
  menuKey: function (window_, event) {
    var state = window_.vhMenu;
    var key = event.key;
    if (key !== 'Alt')
      state.altArmed = false;   // Alt held for another key is no lone Alt
    if (event.altKey && key.length === 1) {
      var wanted = key.toLowerCase();
      for (var i = 0; i < state.titles.length; ++i)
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
    var popup = state.titles[state.open];
    var at = popup.items.indexOf(document.activeElement);
    var count = state.titles.length;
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
        for (var j = 0; j < popup.items.length; ++j)
          if (popup.items[j].vhKey === key.toLowerCase()) {
            popup.items[j].click();
            return true;
          }
      return true;
    }
  },

  // The page's screen, where the windows are kept: the viewport, and no narrower than a small desktop's
  // screen, since a narrow one shows the whole page scaled down (which never makes a window higher than
  // the viewport). A dialog higher than it is drawn smaller.
  screenArea: function () {
    var root = document.documentElement;
    return [0, 0, Math.max(root.clientWidth, 800), root.clientHeight];
  },

  // The windows fit the viewport: on a narrow screen the whole page is scaled down until the widest
  // window, main window or dialog, fits.
  fit: function () {
    var screen = VH.screen();
    var widest = 0;
    screen.querySelectorAll('.window').forEach(function (element) {
      if (!element.hidden)
        widest = Math.max(widest, element.offsetLeft + element.offsetWidth);
    });
    var room = document.documentElement.clientWidth;
    var scale = widest > room && widest > 0 ? room / widest : 1;
    screen.style.transform = scale < 1 ? 'scale(' + scale + ')' : '';
  },

  // ---- dialogs -----------------------------------------------------------------------------------------

  dialog: function (handle, owner, caption, hasCaption, closeBox, templateName) {
    var window_ = VH.frame(handle, 'dialog', 'dialog', caption, !!closeBox);
    window_.setAttribute('aria-modal', 'true');
    window_.dataset.template = templateName;
    window_.id = 'vh-dialog-' + handle;
    if (!hasCaption)
      window_.classList.add('no-caption');
    var layer = document.createElement('div');
    layer.className = 'modal-layer';
    layer.appendChild(window_);
    VH.screen().appendChild(layer);
    var ownerElement = VH.elements.get(owner);
    if (ownerElement)
      ownerElement.inert = true;
    window_.vhOwner = ownerElement || null;
    window_.vhLayer = layer;
    VH.stack.push(window_);
    return window_;
  },

  // What a dialog's frame and title bar add to its client area: [width, height].
  frameExtras: function (handle) {
    var window_ = VH.elements.get(handle);
    return [window_.offsetWidth - window_.vhClient.offsetWidth, window_.offsetHeight - window_.vhClient.offsetHeight];
  },

  // The dialog's client area in pixels and its font size; placed at x, y of its owner's client area, kept
  // on the screen.
  placeDialog: function (handle, x, y, width, height, fontSize) {
    var window_ = VH.elements.get(handle);
    window_.vhClient.style.width = width + 'px';
    window_.vhClient.style.height = height + 'px';
    if (fontSize !== 14)
      window_.vhClient.style.fontSize = fontSize + 'px';
    window_.vhFontSize = fontSize;
    var ownerElement = window_.vhOwner;
    var origin = ownerElement ? VH.clientOrigin(ownerElement) : [0, 0];
    var area = VH.screenArea();
    var left = Math.max(area[0], Math.min(origin[0] + x, area[0] + area[2] - window_.offsetWidth));
    var top = Math.max(area[1], Math.min(origin[1] + y, area[1] + area[3] - window_.offsetHeight));
    window_.style.left = left + 'px';
    window_.style.top = top + 'px';
    VH.fit();
  },

  // The top-left corner of a window's client area in the page's own pixels (unscaled).
  clientOrigin: function (element) {
    var client = element.vhClient || element;
    var x = 0, y = 0;
    for (var node = client; node && node.id !== 'screen'; node = node.offsetParent) {
      x += node.offsetLeft + node.clientLeft;
      y += node.offsetTop + node.clientTop;
    }
    return [x - client.clientLeft, y - client.clientTop];
  },

  // Kinds as platform/web/web_p.h numbers them.
  control: function (dialog, handle, kind, id, text, x, y, width, height, flags, name) {
    var window_ = VH.elements.get(dialog);
    var parent = window_.vhClient;
    var element;
    switch (kind) {
    case 1: // push button
      element = document.createElement('button');
      element.type = 'button';
      VH.withAccessKey(element, text);
      if (flags & 1)
        element.classList.add('default');
      break;
    case 2: // check box
    case 3: // radio button
      element = document.createElement('div');
      element.setAttribute('role', kind === 2 ? 'checkbox' : 'radio');
      element.setAttribute('aria-checked', 'false');
      var mark = document.createElement('span');
      mark.className = 'mark';
      mark.setAttribute('aria-hidden', 'true');
      element.appendChild(mark);
      var label = document.createElement('span');
      label.className = 'label';
      VH.withAccessKey(label, text);
      element.appendChild(label);
      break;
    case 4: // edit
      element = document.createElement('input');
      element.type = 'text';
      element.spellcheck = false;
      element.autocomplete = 'off';
      // A one-line edit takes of a pasted text only what comes before its first line break (the
      // browser would make the breaks blanks) or its first NUL (where the classic edit's text ends).
      element.addEventListener('beforeinput', function (event) {
        var text = typeof event.data === 'string' ? event.data :
          event.dataTransfer ? event.dataTransfer.getData('text/plain') : '';
        var cut = text ? text.search(/[\r\n\0]/) : -1;
        if (cut < 0)
          return;
        event.preventDefault();
        element.setRangeText(text.substring(0, cut), element.selectionStart, element.selectionEnd, 'end');
      });
      break;
    case 5: // text
      element = document.createElement('label');
      element.style.lineHeight = VH.baseUnits(window_.vhFontSize)[1] + 'px';
      VH.withAccessKey(element, text);
      if (flags & 2)
        element.classList.add('center');
      if (flags & 4)
        element.classList.add('right');
      break;
    default: // 6 frame, 7 horizontal line, 8 vertical line
      element = document.createElement('div');
      // Frames and lines alike: the groups they mark off are objects of their own (VH.group).
      element.setAttribute('role', 'separator');
      if (kind !== 6)
        element.setAttribute('aria-orientation', kind === 7 ? 'horizontal' : 'vertical');
      break;
    }
    element.className += ' control kind' + kind;
    element.dataset.id = id;
    if (name && kind !== 4 && kind < 6)
      element.setAttribute('aria-label', name);
    if (kind <= 4) {
      element.tabIndex = -1;   // the dialog manager moves the focus, never the browser
      element.addEventListener('click', function () { VH.push(VH.CLICK, handle); });
    }
    if (flags & 8) {
      element.setAttribute('aria-disabled', 'true');
      if (kind === 1 || kind === 4)
        element.disabled = true;
    }
    element.style.left = x + 'px';
    element.style.top = y + 'px';
    element.style.width = width + 'px';
    element.style.height = height + 'px';
    element.vhHandle = handle;
    element.vhKind = kind;
    parent.appendChild(element);   // template order; frames and lines lie behind by their style
    VH.elements.set(handle, element);
  },

  // A group of a dialog's controls for screen readers: an object of the grouping role named by its heading
  // that owns its members (in the dialog, or in the group numbered parent). The controls keep their places.
  group: function (dialog, index, parent, name, handles) {
    var window_ = VH.elements.get(dialog);
    var idOf = function (element, id) {
      if (!element.id)
        element.id = id;
      return element.id;
    };
    var element = document.createElement('div');
    element.className = 'group';
    element.setAttribute('role', 'group');
    element.setAttribute('aria-label', name);
    element.id = 'vh-group-' + dialog + '-' + index;
    element.setAttribute('aria-owns', handles.map(function (h) { return idOf(VH.elements.get(h), 'vh' + h); }).join(' '));
    window_.vhClient.appendChild(element);
    if (parent >= 0) {
      var owner = document.getElementById('vh-group-' + dialog + '-' + parent);
      owner.setAttribute('aria-owns', (owner.getAttribute('aria-owns') + ' ' + element.id).trim());
    }
  },

  // The push buttons of a dialog draw their labels in the one push-button font size.
  buttonFont: function (dialog, size) {
    VH.elements.get(dialog).querySelectorAll('button.control').forEach(function (button) {
      button.style.fontSize = size + 'px';
    });
  },

  // An edit is named by the text that labels it.
  label: function (edit, text) {
    var label = VH.elements.get(text);
    if (!label.id)
      label.id = 'vh' + text;
    VH.elements.get(edit).setAttribute('aria-labelledby', label.id);
  },

  setCheck: function (handle, state) {
    var element = VH.elements.get(handle);
    if (element)
      element.setAttribute('aria-checked', state === 2 ? 'mixed' : state ? 'true' : 'false');
  },

  focus: function (handle) {
    var element = VH.elements.get(handle);
    if (element)
      element.focus({ preventScroll: true });
  },

  focused: function () {
    var element = document.activeElement;
    return element && element.vhHandle && VH.elements.get(element.vhHandle) === element ? element.vhHandle : 0;
  },

  remove: function (handle) {
    var element = VH.elements.get(handle);
    if (!element)
      return;
    VH.elements.delete(handle);
    if (element.vhLayer) {
      var at = VH.stack.indexOf(element);
      if (at >= 0)
        VH.stack.splice(at, 1);
      if (element.vhOwner && !VH.stack.some(function (d) { return d.vhOwner === element.vhOwner; }))
        element.vhOwner.inert = false;
      element.vhLayer.remove();
    } else {
      element.remove();
    }
    VH.fit();
    VH.keepFocus();
  },

  // The focus always stands somewhere the user sees it: where a window that had it goes, the main
  // window's client area takes it.
  keepFocus: function () {
    if (document.activeElement && document.activeElement !== document.body)
      return;
    var top = VH.stack.length ? VH.stack[VH.stack.length - 1] : null;
    var main = document.querySelector('.main-window');
    if (!top && main && !main.inert && !main.hidden)
      main.vhClient.focus({ preventScroll: true });
  },

  // ---- keys ---------------------------------------------------------------------------------------------

  keydown: function (event) {
    var top = VH.stack.length ? VH.stack[VH.stack.length - 1] : null;
    if (top && top.vhMessageBox) {
      if (event.key === 'Enter' || event.key === 'Escape' || event.key === ' ') {
        event.preventDefault();
        top.vhAnswer();
      } else if (event.key === 'Tab') {
        event.preventDefault();
      }
      return;
    }
    if (top) {
      var code = VH.keys[event.key];
      if (!code)
        return;
      var target = document.activeElement;
      var inEdit = target && target.tagName === 'INPUT';
      if (code === 9) {
        // Space clicks the focused button, check box or radio button; an edit takes it as a character.
        if (inEdit || !target || !target.vhHandle)
          return;
        event.preventDefault();
        if (!event.repeat)
          target.click();
        return;
      }
      if (code === 8 && !event.altKey)
        return;
      if (inEdit && code >= 2 && code <= 5)
        return;   // the edit's own cursor keys
      event.preventDefault();
      var modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
      VH.push(VH.KEY, VH.focused() || top.vhHandle, code, modifiers);
      return;
    }
    var main = document.querySelector('.main-window');
    if (main && !main.inert) {
      if (event.key === 'F4' && event.altKey) {
        event.preventDefault();
        VH.push(VH.CLOSE, main.vhHandle);
        return;
      }
      if (VH.menuKey(main, event))
        event.preventDefault();
    }
  },

  keyup: function (event) {
    var main = document.querySelector('.main-window');
    if (!main || !main.vhMenu)
      return;
    var state = main.vhMenu;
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

  // ---- message box, editor, end -------------------------------------------------------------------------

  messageBox: function (text, caption, type, buttonSize) {
    return new Promise(function (resolve) {
      var box = VH.frame(0, 'dialog message-box', 'alertdialog', caption);
      VH.elements.delete(0);   // the box is the page's own, no window of the program
      box.setAttribute('aria-modal', 'true');
      var icon = type & 0xF0;
      var body = document.createElement('div');
      body.className = 'message' + (icon === 0x10 ? ' stop' : icon === 0x40 ? ' information' : '');
      body.textContent = text;
      body.id = 'vh-message-' + VH.stack.length;
      box.setAttribute('aria-describedby', body.id);
      var ok = document.createElement('button');
      ok.type = 'button';
      ok.textContent = 'OK';
      ok.className = 'default';
      ok.style.fontSize = buttonSize + 'px';
      box.vhClient.appendChild(body);
      box.vhClient.appendChild(ok);
      var layer = document.createElement('div');
      layer.className = 'modal-layer';
      layer.appendChild(box);
      VH.screen().appendChild(layer);
      var blocked = document.querySelectorAll('#screen > .window, #screen > .modal-layer:not(:last-child)');
      blocked.forEach(function (element) { element.inert = true; });
      box.vhMessageBox = true;
      box.style.left = Math.max(0, (document.documentElement.clientWidth - box.offsetWidth) / 2) + 'px';
      box.style.top = '120px';
      VH.stack.push(box);
      var previous = document.activeElement;
      box.vhAnswer = function () {
        VH.stack.splice(VH.stack.indexOf(box), 1);
        layer.remove();
        blocked.forEach(function (element) { element.inert = false; });
        VH.stack.forEach(function (dialog) { if (dialog.vhOwner) dialog.vhOwner.inert = true; });
        if (previous && previous.focus && previous.isConnected)
          previous.focus({ preventScroll: true });
        VH.keepFocus();
        resolve(1);
      };
      box.querySelector('.close-box').onclick = box.vhAnswer;
      ok.addEventListener('click', box.vhAnswer);
      ok.focus();
    });
  },

  // The editor: a window of the page, beside the program, with the sheet's text and its download.
  editor: function (bytes) {
    var old = document.querySelector('.editor');
    if (old) {
      URL.revokeObjectURL(old.vhUrl);
      old.remove();
    }
    var window_ = VH.frame(-1, 'editor', 'dialog', 'waffe.txt - Editor');
    VH.elements.delete(-1);
    var text = document.createElement('textarea');
    text.readOnly = true;
    text.setAttribute('aria-label', 'waffe.txt');
    text.value = new TextDecoder('windows-1252').decode(bytes);
    var link = document.createElement('a');
    link.download = 'waffe.txt';
    window_.vhUrl = link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain;charset=windows-1252' }));
    link.textContent = 'waffe.txt';
    var bar = document.createElement('div');
    bar.className = 'download';
    bar.appendChild(document.createTextNode('Herunterladen: '));
    bar.appendChild(link);
    window_.vhClient.appendChild(bar);
    window_.vhClient.appendChild(text);
    window_.querySelector('.close-box').onclick = function () {
      URL.revokeObjectURL(window_.vhUrl);
      window_.remove();
      VH.keepFocus();
    };
    window_.querySelector('.close-box').tabIndex = 0;
    window_.addEventListener('keydown', function (event) {
      if (event.key === 'Escape') {
        event.stopPropagation();
        window_.querySelector('.close-box').click();
      }
    });
    var main = document.querySelector('.main-window');
    window_.style.left = ((main ? main.offsetLeft : 0) + 40) + 'px';
    window_.style.top = ((main ? main.offsetTop : 0) + 60) + 'px';
    VH.screen().appendChild(window_);
    text.focus({ preventScroll: true });
  },

  ended: function () {
    var screen = VH.screen();
    while (screen.firstChild)
      screen.firstChild.remove();
    VH.elements.clear();
    VH.stack = [];
    screen.style.transform = '';
    var page = document.createElement('div');
    page.id = 'ended';
    page.setAttribute('role', 'status');
    var text = document.createElement('p');
    text.textContent = 'Varnholt wurde beendet.';
    var again = document.createElement('button');
    again.type = 'button';
    again.textContent = 'Neu starten';
    again.addEventListener('click', function () { location.reload(); });
    page.appendChild(text);
    page.appendChild(again);
    screen.appendChild(page);
    again.focus();
  },
};

document.addEventListener('keydown', VH.keydown, true);
document.addEventListener('keyup', VH.keyup, true);
document.addEventListener('click', function () {
  var main = document.querySelector('.main-window');
  if (main && main.vhMenu && main.vhMenu.open >= 0)
    VH.closeMenu(main);
});
window.addEventListener('resize', function () { VH.fit(); });

// The page's font loads while the program's module compiles (index.html preloads both). Every text of the
// program is drawn in it, and the dialog units are measured in it: the first dialog waits for it, and the
// program starts once the page has it, so that its first frame shows the main window's texts in their
// font; a font that takes longer than the three seconds a text may wait for it (font-display: block)
// holds the start no longer than that.
VH.fontLoaded = document.fonts && document.fonts.load ? document.fonts.load(VH.font).catch(function () {}) :
  Promise.resolve();
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  addRunDependency('font');
  Promise.race([
    VH.fontLoaded.then(function () { return document.fonts && document.fonts.ready; }),
    new Promise(function (resolve) { setTimeout(resolve, 3000); }),
  ]).then(function () { removeRunDependency('font'); });
});

// start.js, which the build writes into index.html, has compiled the program's module since the page began
// to load; without it (a page that does not carry start.js) varnholt.js fetches the module itself.
if (self.varnholtWasm) {
  Module['instantiateWasm'] = function (imports, done) {
    self.varnholtWasm.then(function (module) {
      return WebAssembly.instantiate(module, imports).then(function (instance) { done(instance, module); });
    }).catch(function (error) {
      abort('varnholt.wasm: ' + error);
    });
    return {};
  };
}
