// The page shown once the program has ended: every window gone, a word of it and "Neu starten".
'use strict';
mergeInto(LibraryManager.library, {
  $vhEndPage: function (VH) {
    VH.ended = function () {
      const screen = VH.screen();
      while (screen.firstChild)
        screen.firstChild.remove();
      VH.elements.clear();
      VH.stack = [];
      screen.style.transform = '';
      const page = document.createElement('div');
      page.id = 'ended';
      page.setAttribute('role', 'status');
      const text = document.createElement('p');
      text.textContent = 'Varnholt wurde beendet.';
      const again = document.createElement('button');
      again.type = 'button';
      again.textContent = 'Neu starten';
      again.addEventListener('click', function () { location.reload(); });
      page.appendChild(text);
      page.appendChild(again);
      screen.appendChild(page);
      again.focus();
    };
  },
});
