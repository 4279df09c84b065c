// Dialogs: the modal window over its owner, placed and sized by the C++ side in dialog units of the
// page's font, its controls as elements with their roles and names, the groups a screen reader speaks
// them in, the check marks, and the dialog manager's keys, which go to the C++ side.
'use strict';
/* global vhTouch -- the touch sheet (touch.js), set up with the dialogs */
mergeInto(LibraryManager.library, {
  $vhDialog__deps: ['$vhTouch'],
  $vhDialog: function (VH) {
    vhTouch(VH);
    // The class of each kind of control: its name in VH.kind, in lower case with hyphens.
    VH.kindClass = {};
    Object.keys(VH.kind).forEach(function (name) {
      VH.kindClass[VH.kind[name]] = name.replace(/[A-Z]/g, function (c, at) {
        return (at ? '-' : '') + c.toLowerCase();
      });
    });

    Object.assign(VH, {
      dialog: function (handle, owner, caption, hasCaption, closeBox, templateName) {
        const window_ = VH.frame(handle, 'dialog', 'dialog', caption, !!closeBox);
        window_.setAttribute('aria-modal', 'true');
        window_.dataset.template = templateName;
        window_.id = 'vh-dialog-' + handle;
        if (!hasCaption)
          window_.classList.add('no-caption');
        const layer = document.createElement('div');
        layer.className = 'modal-layer';
        layer.appendChild(window_);
        VH.screen().appendChild(layer);
        const ownerElement = VH.elements.get(owner);
        if (ownerElement)
          ownerElement.inert = true;
        window_.vhOwner = ownerElement || null;
        window_.vhLayer = layer;
        VH.stack.push(window_);
        return window_;
      },

      // What a dialog's frame and title bar add to its client area: [width, height].
      frameExtras: function (handle) {
        const window_ = VH.elements.get(handle);
        return [window_.offsetWidth - window_.vhClient.offsetWidth,
                window_.offsetHeight - window_.vhClient.offsetHeight];
      },

      // The dialog's client area in pixels and its font size; placed at x, y of its owner's client area,
      // kept on the screen.
      placeDialog: function (handle, x, y, width, height, fontSize) {
        const window_ = VH.elements.get(handle);
        window_.vhClient.style.width = width + 'px';
        window_.vhClient.style.height = height + 'px';
        if (fontSize !== 14)
          window_.vhClient.style.fontSize = fontSize + 'px';
        window_.vhFontSize = fontSize;
        window_.vhPlace = [x, y];
        window_.vhClassicSize = [window_.offsetWidth, window_.offsetHeight];
        VH.placeClassic(window_);
        VH.fit();
      },

      // The classic dialog at its place (vhPlace, in its owner's client area), kept on the screen; again
      // whenever the screen changes.
      placeClassic: function (window_) {
        const ownerElement = window_.vhOwner;
        const origin = ownerElement && ownerElement.isConnected ? VH.clientOrigin(ownerElement) : [0, 0];
        const area = VH.screenArea();
        const x = window_.vhPlace[0], y = window_.vhPlace[1];
        const left = Math.max(area[0], Math.min(origin[0] + x, area[0] + area[2] - window_.offsetWidth));
        const top = Math.max(area[1], Math.min(origin[1] + y, area[1] + area[3] - window_.offsetHeight));
        window_.style.left = left + 'px';
        window_.style.top = top + 'px';
      },

      // The whole dialog is built: the page lays it out, classic or as the touch sheet (touch.js).
      dialogBuilt: function (handle) {
        VH.layoutDialog(VH.elements.get(handle));
      },

      // One control of a dialog, of a kind of VH.kind, with flags of VH.flag.
      // A push button's label is drawn at labelSize pixels, with its standard picture where flags say so.
      control: function (dialog, handle, controlKind, id, text, x, y, width, height, flags, name, labelSize) {
        const window_ = VH.elements.get(dialog);
        const parent = window_.vhClient;
        // A button's picture or a check mark's box (of that class, drawn by the style sheet and silent to a
        // screen reader; none for ''), then the label with its access key.
        const markAndLabel = function (element, markClass) {
          if (markClass) {
            const mark = document.createElement('span');
            mark.className = markClass;
            mark.setAttribute('aria-hidden', 'true');
            element.appendChild(mark);
          }
          const label = document.createElement('span');
          label.className = 'label';
          VH.withAccessKey(label, text);
          element.appendChild(label);
        };
        let element;
        switch (controlKind) {
        case VH.kind.PushButton:
          element = document.createElement('button');
          element.type = 'button';
          // The picture by the button's id: a check mark (OK, Ja), a cross (Abbrechen, Nein), a question
          // mark (Hilfe).
          markAndLabel(element, flags & VH.flag.Picture ? 'picture' : '');
          if (labelSize)
            element.style.fontSize = labelSize + 'px';
          if (flags & VH.flag.Default)
            element.classList.add('default');
          break;
        case VH.kind.CheckBox:
        case VH.kind.RadioButton: {
          element = document.createElement('div');
          element.setAttribute('role', controlKind === VH.kind.CheckBox ? 'checkbox' : 'radio');
          element.setAttribute('aria-checked', 'false');
          markAndLabel(element, 'mark');
          break;
        }
        case VH.kind.Edit:
          element = document.createElement('input');
          element.type = 'text';
          element.spellcheck = false;
          element.autocomplete = 'off';
          // A one-line edit takes of a pasted text only what comes before its first line break (the
          // browser would make the breaks blanks) or its first NUL (where the classic edit's text ends).
          element.addEventListener('beforeinput', function (event) {
            const pasted = typeof event.data === 'string' ? event.data :
              event.dataTransfer ? event.dataTransfer.getData('text/plain') : '';
            const cut = pasted ? pasted.search(/[\r\n\0]/) : -1;
            if (cut < 0)
              return;
            event.preventDefault();
            element.setRangeText(pasted.substring(0, cut), element.selectionStart, element.selectionEnd, 'end');
          });
          break;
        case VH.kind.Text:
          element = document.createElement('label');
          element.style.lineHeight = VH.baseUnits(window_.vhFontSize)[1] + 'px';
          VH.withAccessKey(element, text);
          if (flags & VH.flag.Centred)
            element.classList.add('center');
          if (flags & VH.flag.RightAligned)
            element.classList.add('right');
          break;
        default:
          element = document.createElement('div');
          // Frames and lines alike: the groups they mark off are objects of their own (VH.group).
          element.setAttribute('role', 'separator');
          if (controlKind !== VH.kind.Frame)
            element.setAttribute('aria-orientation',
                                 controlKind === VH.kind.HorizontalLine ? 'horizontal' : 'vertical');
          break;
        }
        const framing = controlKind === VH.kind.Frame || controlKind === VH.kind.HorizontalLine ||
                        controlKind === VH.kind.VerticalLine;
        // The style sheet draws each kind by its name: kind-push-button, kind-check-box, ...
        element.className += ' control kind-' + VH.kindClass[controlKind];
        element.dataset.id = id;
        if (name && controlKind !== VH.kind.Edit && !framing)
          element.setAttribute('aria-label', name);
        if (controlKind !== VH.kind.Text && !framing) {
          element.tabIndex = -1;   // the dialog manager moves the focus, never the browser
          element.addEventListener('click', function (event) {
            if (VH.pressedIn(event, element, window_))
              VH.push(VH.event.Click, handle);
          });
        }
        if (flags & VH.flag.Disabled) {
          element.setAttribute('aria-disabled', 'true');
          if (controlKind === VH.kind.PushButton || controlKind === VH.kind.Edit)
            element.disabled = true;
        }
        element.style.left = x + 'px';
        element.style.top = y + 'px';
        element.style.width = width + 'px';
        element.style.height = height + 'px';
        element.vhHandle = handle;
        element.vhKind = controlKind;
        parent.appendChild(element);   // template order; frames and lines lie behind by their style
        VH.elements.set(handle, element);
      },

      // A group of a dialog's controls for screen readers: an object of the grouping role named by its
      // heading that owns its members (in the dialog, or in the group numbered parent). The controls keep
      // their places.
      group: function (dialog, index, parent, name, handles) {
        const window_ = VH.elements.get(dialog);
        const idOf = function (element, id) {
          if (!element.id)
            element.id = id;
          return element.id;
        };
        const element = document.createElement('div');
        element.className = 'group';
        element.setAttribute('role', 'group');
        element.setAttribute('aria-label', name);
        element.id = 'vh-group-' + dialog + '-' + index;
        const owned = handles.map(function (h) { return idOf(VH.elements.get(h), 'vh' + h); });
        element.setAttribute('aria-owns', owned.join(' '));
        window_.vhClient.appendChild(element);
        (window_.vhGroups || (window_.vhGroups = [])).push({ index: index, parent: parent, name: name, handles: handles });
        if (parent >= 0) {
          const owner = document.getElementById('vh-group-' + dialog + '-' + parent);
          owner.setAttribute('aria-owns', (owner.getAttribute('aria-owns') + ' ' + element.id).trim());
        }
      },

      // An edit is named by the text that labels it.
      label: function (edit, text) {
        const label = VH.elements.get(text);
        if (!label.id)
          label.id = 'vh' + text;
        VH.elements.get(edit).setAttribute('aria-labelledby', label.id);
      },

      // A check box or radio button's mark: 0 unchecked, 1 checked, 2 the third state of a three-state
      // check box, which shows as neither.
      setCheck: function (handle, state) {
        const element = VH.elements.get(handle);
        if (element)
          element.setAttribute('aria-checked', state === 2 ? 'mixed' : state ? 'true' : 'false');
      },

      // A key in the topmost dialog. Space clicks the focused button, check box or radio button (an edit
      // takes it as a character); the dialog manager's keys go to the C++ side with the focused control.
      dialogKey: function (top, event) {
        const target = document.activeElement;
        const inEdit = target && target.tagName === 'INPUT';
        if (event.key === ' ') {
          if (inEdit || !target || !target.vhHandle)
            return;
          event.preventDefault();
          if (!event.repeat)
            target.click();
          return;
        }
        const code = VH.key[event.key];
        if (!code || (code === VH.key.F4 && !event.altKey))
          return;
        const arrow = code === VH.key.ArrowUp || code === VH.key.ArrowDown || code === VH.key.ArrowLeft ||
                      code === VH.key.ArrowRight;
        if (inEdit && arrow)
          return;   // the edit's own cursor keys
        event.preventDefault();
        const modifiers = (event.shiftKey ? VH.modifier.Shift : 0) | (event.ctrlKey ? VH.modifier.Control : 0) |
                          (event.altKey ? VH.modifier.Alt : 0);
        VH.push(VH.event.KeyPress, VH.focused() || top.vhHandle, code, modifiers);
      },
    });
  },
});
