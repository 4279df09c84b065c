// The editor: a window of the page, beside the program, with the sheet's text, its download and, where
// the browser can hand files to another app (a phone's share sheet), "Teilen".
'use strict';
mergeInto(LibraryManager.library, {
  $vhEditor: function (VH) {
    // "Teilen": the sheet's very bytes as the file waffe.txt to the browser's share call, offered only
    // where the browser says it can share such a file. A share the user cancels is no fault.
    VH.shareButton = function (bytes, window_) {
      if (typeof File !== 'function' || !navigator.canShare || !navigator.share)
        return null;
      const file = new File([bytes], 'waffe.txt', { type: 'text/plain' });
      let can = false;
      try {
        can = navigator.canShare({ files: [file] });
      } catch {
        // a browser that cannot judge such a share offers none
      }
      if (!can)
        return null;
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'share';
      button.textContent = 'Teilen';
      button.addEventListener('click', function (event) {
        if (!VH.pressedIn(event, button, window_))
          return;
        navigator.share({ files: [file], title: 'waffe.txt' }).catch(function () {});
      });
      return button;
    };

    VH.editor = function (bytes) {
      const old = document.querySelector('.editor');
      if (old) {
        URL.revokeObjectURL(old.vhUrl);
        old.remove();
      }
      const window_ = VH.frame(-1, 'editor', 'dialog', 'waffe.txt - Editor');
      VH.elements.delete(-1);
      const text = document.createElement('textarea');
      text.readOnly = true;
      text.setAttribute('aria-label', 'waffe.txt');
      text.value = new TextDecoder('windows-1252').decode(bytes);
      const link = document.createElement('a');
      link.download = 'waffe.txt';
      window_.vhUrl = link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain;charset=windows-1252' }));
      link.textContent = 'waffe.txt';
      const bar = document.createElement('div');
      bar.className = 'download';
      bar.appendChild(document.createTextNode('Herunterladen: '));
      bar.appendChild(link);
      const share = VH.shareButton(bytes, window_);
      if (share)
        bar.appendChild(share);
      window_.vhClient.appendChild(bar);
      window_.vhClient.appendChild(text);
      // The download and the close box act on a click pressed on them since the editor showed, so that
      // the second click of a double click on the last dialog's OK neither downloads nor closes it.
      link.addEventListener('click', function (event) {
        if (!VH.pressedIn(event, link, window_))
          event.preventDefault();
      });
      const close = window_.querySelector('.close-box');
      close.onclick = function (event) {
        if (!VH.pressedIn(event, close, window_))
          return;
        URL.revokeObjectURL(window_.vhUrl);
        window_.remove();
        VH.keepFocus();
      };
      close.tabIndex = 0;
      window_.addEventListener('keydown', function (event) {
        if (event.key === 'Escape') {
          event.stopPropagation();
          close.click();
        }
      });
      const main = document.querySelector('.main-window');
      window_.style.left = ((main ? main.offsetLeft : 0) + 40) + 'px';
      window_.style.top = ((main ? main.offsetTop : 0) + 60) + 'px';
      VH.screen().appendChild(window_);
      VH.fit();
      text.focus({ preventScroll: true });
    };
  },
});
