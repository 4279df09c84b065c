// What the program's module is told before it starts (--pre-js, in front of varnholt.js): when to start,
// and where its compiled code comes from. The page itself, the windows and dialogs the C++ side draws on
// it, is the JavaScript library in page/ (--js-library), which sets up VH; the whole of varnholt.js is
// in strict mode (page/strict.js).
'use strict';

// The page's font loads while the program's module compiles (index.html preloads both). Every text of the
// program is drawn in it, and the dialog units are measured in it: the first dialog waits for it, and the
// program starts once the page has it, so that its first frame shows the main window's texts in their
// font; a font that takes longer than the three seconds a text may wait for it (font-display: block)
// holds the start no longer than that.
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
Module['onAbort'] = function (what) {
  if (self.varnholtEnd)
    self.varnholtEnd('abort', what);
};
