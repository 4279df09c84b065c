// The test seam's side in the page (test_seam.cpp, the test runner only): what the seam reads of the
// page's windows, answered as text to vhSeamAsk(question, handle, argument). Each question takes the
// element of the handle (e), the argument as text, and the handle itself.
'use strict';
/* global vhSeamQuestions -- the object below, as the library names it in varnholt_tests.js */
mergeInto(LibraryManager.library, {
  $vhSeamQuestions: {
    // Where each control of `list` stands in the client area of the window `e` and what its text needs,
    // from the page's layout: "id,x,y,width,height,onTop,textWidth,textHeight,fontHeight;..."
    measure: function (e, list) {
      const client = e.vhClient.getBoundingClientRect();
        return list.map((c) => {
        const r = c.getBoundingClientRect();
        const cx = r.left + r.width / 2, cy = r.top + r.height / 2;
        const hit = document.elementFromPoint(cx, cy);
        const onTop = hit === c || c.contains(hit);
        const controlKind = c.vhKind || VH.kind.PushButton;
        const marked = controlKind === VH.kind.CheckBox || controlKind === VH.kind.RadioButton;
        let tw = 0, th = 0, fh = 0;
        const text = marked ? c.querySelector('.label') : c;
        const hasText = controlKind === VH.kind.PushButton || marked || controlKind === VH.kind.Text;
        if (hasText && text.textContent) {
          const range = document.createRange();
          range.selectNodeContents(text);
          const t = range.getBoundingClientRect();
          const style = getComputedStyle(c);
          const bevel = controlKind === VH.kind.PushButton ?
            parseFloat(style.borderLeftWidth) + parseFloat(style.paddingLeft) : 0;
          tw = Math.ceil(marked ? t.right - r.left : t.width + 2 * bevel);
          const lines = new Set(Array.from(range.getClientRects()).map((l) => Math.round(l.top))).size;
          th = controlKind === VH.kind.Text ? lines * parseFloat(style.lineHeight)
            : Math.ceil(marked ? Math.max(t.height, 13) : t.height);
          fh = Math.round(parseFloat(style.fontSize));
        }
        return [c.dataset.id || 0, Math.round(r.left - client.left), Math.round(r.top - client.top),
                Math.round(r.width), Math.round(r.height), onTop ? 1 : 0, tw, th, fh].join(',');
      }).join(';');
    },

    // The centre of the element, or of what the selector finds inside it: "x,y".
    clickPoint: function (e, selector) {
      const t = e && (selector ? e.querySelector(selector) : e);
      if (!t)
        return '';
      const r = t.getBoundingClientRect();
      return Math.round(r.left + r.width / 2) + ',' + Math.round(r.top + r.height / 2);
    },

    caption: function (e) { return e ? e.querySelector('.caption').textContent : ''; },
    checkState: function (e) { return e ? e.getAttribute('aria-checked') : ''; },

    focusedId: function (e) {
      const f = document.activeElement;
      return e && f && f !== e && e.contains(f) && f.dataset.id !== undefined ? f.dataset.id : '';
    },

    controlsLayout: function (e) {
      return vhSeamQuestions.measure(e, Array.from(e.vhClient.querySelectorAll('[data-id]')));
    },

    hasCaptionBar: function (e) {
      const bar = e && e.querySelector('.titlebar');
      return bar && bar.getClientRects().length ? 1 : 0;
    },

    // The boxes the page draws in the title bar, by the names a screen reader gives them.
    titleBoxes: function (e) {
      const bar = e && e.querySelector('.titlebar');
      if (!bar || !bar.getClientRects().length)
        return '';
      return Array.from(bar.querySelectorAll('button')).filter((b) => b.getClientRects().length)
        .map((b) => b.getAttribute('aria-label')).join('\x1f');
    },

    frame: function (e) { return e ? [e.offsetLeft, e.offsetTop, e.offsetWidth, e.offsetHeight].join(',') : ''; },

    client: function (e) {
      if (!e)
        return '';
      const o = VH.clientOrigin(e);
      return [o[0], o[1], e.vhClient.clientWidth, e.vhClient.clientHeight].join(',');
    },

    screenArea: function () { return VH.screenArea().join(','); },

    // Once a message box is on the page, looks at it (`look`: "buttons" or "wholeText"), keeps what it
    // saw for messageBoxSeen, and closes it with a real click on its OK button.
    watchMessageBox: function (e, look) {
      vhSeamQuestions.seen = 'no message box was shown';
      const watch = async () => {
        const box = document.querySelector('.message-box');
        if (!box) {
          setTimeout(watch, 10);
          return;
        }
        try {
          vhSeamQuestions.seen = String(await vhSeamQuestions.looks[look](box));
        } catch (error) {
          vhSeamQuestions.seen = 'the look failed: ' + error;
        }
        const r = box.querySelector('.client button').getBoundingClientRect();
        await window.vhSeam({ kind: 'click', x: Math.round(r.left + r.width / 2),
                              y: Math.round(r.top + r.height / 2) });
      };
      setTimeout(watch, 0);
      return '';
    },
    messageBoxSeen: function () { return vhSeamQuestions.seen; },
    seen: '',
    looks: {
      // The buttons as the page lays them out, then their names from the accessibility tree.
      buttons: async function (box) {
        const places = vhSeamQuestions.measure(box, Array.from(box.vhClient.querySelectorAll('button')));
        const names = await window.vhSeam({ kind: 'accessibility', selector: '.message-box .client button' });
        return places + '\x1d' + names;
      },
      // Why the box's text or the box itself does not show whole; '' when both do.
      wholeText: function (box) {
        const message = box.querySelector('.message');
        if (!message)
          return 'the box has no text';
        if (message.scrollWidth > message.clientWidth || message.scrollHeight > message.clientHeight)
          return 'the text needs more room than the box gives it: ' + message.scrollWidth + 'x' +
                 message.scrollHeight + ' in ' + message.clientWidth + 'x' + message.clientHeight;
        const a = VH.screenArea();
        if (box.offsetLeft < a[0] || box.offsetTop < a[1] || box.offsetLeft + box.offsetWidth > a[0] + a[2] ||
            box.offsetTop + box.offsetHeight > a[1] + a[3])
          return 'the box is not on the screen';
        return '';
      },
    },

    isActive: function (e) {
      if (!e || e.hidden)
        return 0;
      const top = VH.stack.length ? VH.stack[VH.stack.length - 1] : null;
      return top ? (top === e ? 1 : 0) : (e.inert ? 0 : 1);
    },

    isVisible: function (e) { return e && !e.hidden && e.isConnected ? 1 : 0; },

    menuTitles: function (e) { return e && e.vhMenu ? e.vhMenu.titles.map((t) => t.text).join('\x1f') : ''; },

    menuTitleRects: function (e) {
      if (!e || !e.vhMenu)
        return '';
      const bar = e.vhMenu.bar.getBoundingClientRect();
      return e.vhMenu.titles.map((t) => {
        const r = t.title.getBoundingClientRect();
        return [Math.round(r.left - bar.left), Math.round(r.top - bar.top), Math.round(r.width),
                Math.round(r.height)].join(',');
      }).join(';');
    },

    menuBarWidth: function (e) { return e && e.vhMenu ? e.vhMenu.bar.clientWidth : 0; },

    menuItems: function (e, index) {
      const p = e && e.vhMenu ? e.vhMenu.titles[Number(index)] : null;
      return p ? p.entries.join('\x1f') : '';
    },

    // The pop-up that holds the command, -1 where none does.
    menuIndexOf: function (e, command) {
      if (!e || !e.vhMenu)
        return '';
      return e.vhMenu.titles.findIndex((t) => t.items.some((i) => i.vhId === Number(command)));
    },

    // The centre of the command's item in the pop-up numbered index: argument "index,command".
    menuItemPoint: function (e, where) {
      const [index, command] = where.split(',').map(Number);
      const item = e.vhMenu.titles[index].items.find((i) => i.vhId === command);
      return vhSeamQuestions.clickPoint(item, '');
    },

    focusWindow: function (e) {
      if (e)
        e.focus();
      return '';
    },
  },

  // The answer as a string the C++ side frees.
  vhSeamAsk__deps: ['$vhSeamQuestions'],
  vhSeamAsk: function (question, handle, argument) {
    const asked = vhSeamQuestions[UTF8ToString(question)];
    const answer = String(asked(VH.elements.get(handle), UTF8ToString(argument), handle));
    const size = lengthBytesUTF8(answer) + 1;
    const buffer = _malloc(size);
    stringToUTF8(answer, buffer, size);
    return buffer;
  },
});
