// The message box: the page's own modal window over everything else, with its text, an icon by the
// box's type and one OK button; it answers once it is closed.
'use strict';
mergeInto(LibraryManager.library, {
  $vhMessageBox: function (VH) {
    Object.assign(VH, {
      messageBox: function (text, caption, type, buttonSize) {
        return new Promise(function (resolve) {
          const box = VH.frame(0, 'dialog message-box', 'alertdialog', caption);
          VH.elements.delete(0);   // the box is the page's own, no window of the program
          box.setAttribute('aria-modal', 'true');
          const icon = type & 0xF0;
          const body = document.createElement('div');
          body.className = 'message' + (icon === 0x10 ? ' stop' : icon === 0x40 ? ' information' : '');
          body.textContent = text;
          body.id = 'vh-message-' + VH.stack.length;
          box.setAttribute('aria-describedby', body.id);
          const ok = document.createElement('button');
          ok.type = 'button';
          ok.textContent = 'OK';
          ok.className = 'default';
          ok.style.fontSize = buttonSize + 'px';
          box.vhClient.appendChild(body);
          box.vhClient.appendChild(ok);
          const layer = document.createElement('div');
          layer.className = 'modal-layer';
          layer.appendChild(box);
          VH.screen().appendChild(layer);
          const blocked = document.querySelectorAll('#screen > .window, #screen > .modal-layer:not(:last-child)');
          blocked.forEach(function (element) { element.inert = true; });
          box.vhMessageBox = true;
          box.style.left = Math.max(0, (document.documentElement.clientWidth - box.offsetWidth) / 2) + 'px';
          box.style.top = '120px';
          VH.stack.push(box);
          const previous = document.activeElement;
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
          // Its OK and its close box answer a click pressed on them since the box showed (VH.pressedIn).
          [ok, box.querySelector('.close-box')].forEach(function (button) {
            button.addEventListener('click', function (event) {
              if (VH.pressedIn(event, button, box))
                box.vhAnswer();
            });
          });
          ok.focus();
        });
      },

      // Enter, Esc and Space close the box; Tab has nowhere else to go.
      messageBoxKey: function (box, event) {
        if (event.key === 'Enter' || event.key === 'Escape' || event.key === ' ') {
          event.preventDefault();
          box.vhAnswer();
        } else if (event.key === 'Tab') {
          event.preventDefault();
        }
      },
    });
  },
});
