// The program's end: its tables emptied, then the end page, which is start.js's (written into the page),
// since that page also ends the program after a fault, when this script may never have loaded.
'use strict';
mergeInto(LibraryManager.library, {
  $vhEndPage: function (VH) {
    VH.ended = function () {
      VH.elements.clear();
      VH.stack = [];
      if (self.varnholtEnd)
        self.varnholtEnd();
    };
  },
});
