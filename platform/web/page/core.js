// The page side of the browser backend, the part every other file of this folder builds on: the table of
// the program's windows by handle, the queue of what the user does to them, the page's screen, the
// dialog font's measures, window frames, where a click may act and where the focus stays, and the
// page's keys, which each kind of window takes in its own file (menu.js, dialog.js, message_box.js).
//
// The files of this folder are an emscripten JavaScript library (--js-library): each adds its part to
// the one object VH, which the C++ side (platform/web/*.cpp) calls through EM_JS. The C++ side decides
// everything the dialog manager and the window procedures decide; the page only draws, labels for
// screen readers, and reports clicks and keys. Handles are the C++ side's window pointers.
'use strict';
/* global vhNumbers, vhCore, vhMenu, vhDialog, vhMessageBox, vhEditor, vhEndPage -- the library's parts */
mergeInto(LibraryManager.library, {
  $VH: {},

  // The whole page, set up once the program's script has loaded: every part of VH with its listeners.
  // The link includes it by name (DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=vhPage), since the C++ side calls VH
  // through EM_JS, which names no library function.
  vhPage__deps: ['$VH', '$vhNumbers', '$vhCore', '$vhMenu', '$vhDialog', '$vhMessageBox', '$vhEditor',
                 '$vhEndPage'],
  vhPage__postset: '_vhPage();',
  vhPage: function () {
    [vhNumbers, vhCore, vhMenu, vhDialog, vhMessageBox, vhEditor, vhEndPage].forEach((part) => part(VH));
  },

  $vhCore: function (VH) {
    Object.assign(VH, {
      elements: new Map(),   // handle -> element
      events: [],            // [type, handle, a, b]
      waiting: null,         // resolves the C++ side's wait for the next event
      font: '14px VarnholtSans, "DejaVu Sans", sans-serif',
      base: {},              // font size -> its base units
      stack: [],             // the open modal windows (dialogs and message boxes), topmost last
      press: null,           // the last press of a mouse button or a finger: { target, at }

      push: function (type, handle, a, b) {
        VH.events.push([type, handle, a || 0, b || 0]);
        if (VH.waiting) {
          const wake = VH.waiting;
          VH.waiting = null;
          wake();
        }
      },

      screen: function () {
        let screen = document.getElementById('screen');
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
          const context = document.createElement('canvas').getContext('2d');
          context.font = VH.fontAt(size);
          const metrics = context.measureText('ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz');
          const height = Math.ceil(metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent);
          VH.base[size] = [Math.floor((metrics.width + 26) / 52), height > 0 ? height : Math.ceil(size * 17 / 14)];
        }
        return VH.base[size];
      },

      // The width of a label drawn in the dialog font at that size, in whole pixels.
      labelWidth: function (size, label) {
        const context = VH.measure || (VH.measure = document.createElement('canvas').getContext('2d'));
        context.font = VH.fontAt(size);
        return Math.ceil(context.measureText(label).width);
      },

      // What a push button's face keeps beside its label on each side: its bevel (border and padding).
      buttonBevel: function () {
        if (VH.bevel === undefined) {
          const probe = document.createElement('button');
          probe.className = 'control';
          probe.style.visibility = 'hidden';
          VH.screen().appendChild(probe);
          const style = getComputedStyle(probe);
          VH.bevel = Math.ceil(parseFloat(style.borderLeftWidth) + parseFloat(style.paddingLeft));
          probe.remove();
        }
        return VH.bevel;
      },

      // What a check box's or radio button's mark, the gap after it and its label's padding take left of
      // its text at that size, in whole pixels.
      markRoom: function (size) {
        VH.marks = VH.marks || {};
        if (VH.marks[size] === undefined) {
          const probe = document.createElement('div');
          probe.className = 'control kind-check-box';
          probe.style.visibility = 'hidden';
          probe.style.fontSize = size + 'px';
          const mark = document.createElement('span');
          mark.className = 'mark';
          const label = document.createElement('span');
          label.className = 'label';
          label.textContent = 'x';
          probe.appendChild(mark);
          probe.appendChild(label);
          VH.screen().appendChild(probe);
          const style = getComputedStyle(label);
          VH.marks[size] = Math.ceil(label.offsetLeft + parseFloat(style.paddingLeft) + parseFloat(style.paddingRight));
          probe.remove();
        }
        return VH.marks[size];
      },

      // A text with its access key: "&Datei" shows "Datei" with the D underlined; "&&" is one "&".
      withAccessKey: function (element, text) {
        // One text node for the letters before the key, the key in its <u>, one for the rest: a screen
        // reader walks a text as a whole, never letter by letter.
        let key = '';
        let run = '';
        for (let i = 0; i < text.length; ++i) {
          let c = text[i];
          if (c === '&' && i + 1 < text.length) {
            ++i;
            if (text[i] !== '&' && !key) {
              key = text[i];
              if (run)
                element.appendChild(document.createTextNode(run));
              run = '';
              const u = document.createElement('u');
              u.textContent = text[i];
              element.appendChild(u);
              continue;
            }
            c = text[i];
          }
          run += c;
        }
        if (run)
          element.appendChild(document.createTextNode(run));
        return key;
      },

      plain: function (text) { return text.replace(/&(.)/g, '$1'); },

      // A window on the page: frame, title bar with the caption and (unless closeBox is false) the close
      // box, and the client area.
      frame: function (handle, className, role, caption, closeBox) {
        const window_ = document.createElement('div');
        window_.className = 'window ' + className;
        window_.setAttribute('role', role);
        window_.setAttribute('aria-label', caption);
        const title = document.createElement('div');
        title.className = 'titlebar';
        const text = document.createElement('span');
        text.className = 'caption';
        text.textContent = caption;
        const close = document.createElement('button');
        close.className = 'close-box';
        close.tabIndex = -1;
        close.setAttribute('aria-label', 'Schließen');
        close.textContent = '\u00d7';
        close.addEventListener('click', function (event) {
          event.stopPropagation();
          if (VH.pressedIn(event, close, window_))
            VH.push(VH.event.Close, handle);
        });
        title.appendChild(text);
        if (closeBox !== false)
          title.appendChild(close);
        window_.appendChild(title);
        const client = document.createElement('div');
        client.className = 'client';
        window_.appendChild(client);
        window_.vhClient = client;
        window_.vhHandle = handle;
        window_.vhShownAt = performance.now();
        VH.elements.set(handle, window_);
        return window_;
      },

      // Whether a click acts on a control of a window: one from the keyboard or a screen reader always;
      // one of the mouse or a finger only when its press came down on that control after the window was
      // shown, as on the desktop (so that the second click of a double click on OK never acts in the next
      // dialog, whatever of it lies under the pointer by then).
      pressedIn: function (event, control, window_) {
        if (!event.detail)
          return true;
        const press = VH.press;
        return !!press && control.contains(press.target) && press.at >= window_.vhShownAt;
      },

      // Every press of a mouse button or a finger: where and when it came down, for VH.pressedIn. A press
      // on nothing that takes the focus (an empty part of a dialog or of the main window, a label, a frame,
      // the page around the windows) leaves the focus where it was, as on the desktop.
      pressed: function (event) {
        // When the press happened, which may be before the page took it; a browser whose events carry no
        // time on the page's clock (none, or one since 1970) has it now.
        const now = performance.now();
        VH.press = { target: event.target, at: event.timeStamp > 0 && event.timeStamp <= now ? event.timeStamp : now };
        const target = event.target instanceof Element ? event.target : null;
        const takesFocus = target &&
          target.closest('button:not([disabled]), input:not([disabled]), textarea, a[href], [tabindex]');
        if (!takesFocus || takesFocus.getAttribute('aria-disabled') === 'true')
          event.preventDefault();
      },

      // The page's screen, where the windows are kept: the viewport, and no narrower than a small desktop's
      // screen. A dialog higher than it is drawn smaller.
      screenArea: function () {
        const root = document.documentElement;
        return [0, 0, Math.max(root.clientWidth, 800), root.clientHeight];
      },

      // Every window is whole across the viewport, each at its own size: on a narrow screen (a phone) the
      // style sheet has the main window, the message boxes and the editor fill the viewport's width at the
      // normal font; a window still wider than the viewport, or reaching past its right edge, is moved
      // in from the edge and, where it must be, drawn smaller by itself. The page itself is never scaled.
      fit: function () {
        const room = document.documentElement.clientWidth;
        VH.screen().querySelectorAll('.window').forEach(function (element) {
          element.style.transform = '';
          element.style.transformOrigin = '0 0';
          if (element.hidden || element.offsetWidth === 0)
            return;
          const scale = Math.min(1, room / element.offsetWidth);
          const shift = Math.min(0, room - element.offsetLeft - element.offsetWidth * scale);
          if (scale < 1 || shift < 0)
            element.style.transform = 'translateX(' + shift + 'px)' + (scale < 1 ? ' scale(' + scale + ')' : '');
        });
      },

      // The top-left corner of a window's client area in the page's own pixels (unscaled).
      clientOrigin: function (element) {
        const client = element.vhClient || element;
        let x = 0, y = 0;
        for (let node = client; node && node.id !== 'screen'; node = node.offsetParent) {
          x += node.offsetLeft + node.clientLeft;
          y += node.offsetTop + node.clientTop;
        }
        return [x - client.clientLeft, y - client.clientTop];
      },

      focus: function (handle) {
        const element = VH.elements.get(handle);
        if (element)
          element.focus({ preventScroll: true });
      },

      focused: function () {
        const element = document.activeElement;
        return element && element.vhHandle && VH.elements.get(element.vhHandle) === element ? element.vhHandle : 0;
      },

      // A window or control leaves the page with every control in it, and so do the events the page still
      // holds for any of them.
      remove: function (handle) {
        const element = VH.elements.get(handle);
        if (!element)
          return;
        const gone = new Set();
        VH.elements.forEach(function (other, otherHandle) {
          if (other === element || element.contains(other))
            gone.add(otherHandle);
        });
        gone.forEach(function (goneHandle) { VH.elements.delete(goneHandle); });
        VH.events = VH.events.filter(function (event) { return !gone.has(event[1]); });
        if (element.vhLayer) {
          const at = VH.stack.indexOf(element);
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
        const top = VH.stack.length ? VH.stack[VH.stack.length - 1] : null;
        const main = document.querySelector('.main-window');
        if (!top && main && !main.inert && !main.hidden)
          main.vhClient.focus({ preventScroll: true });
      },

      // A key goes to the topmost modal window, a message box or a dialog, and otherwise to the main
      // window and its menu.
      keydown: function (event) {
        const top = VH.stack.length ? VH.stack[VH.stack.length - 1] : null;
        if (top && top.vhMessageBox)
          VH.messageBoxKey(top, event);
        else if (top)
          VH.dialogKey(top, event);
        else
          VH.mainWindowKey(event);
      },
    });

    // The page's font loads while the program's module compiles (index.html preloads both); the dialog
    // units are measured in it (page.js holds the program's start until it is there).
    VH.fontLoaded = document.fonts && document.fonts.load ? document.fonts.load(VH.font).catch(function () {}) :
      Promise.resolve();
    document.addEventListener('keydown', VH.keydown, true);
    document.addEventListener('mousedown', VH.pressed, true);
    window.addEventListener('resize', function () { VH.fit(); });
  },
});
