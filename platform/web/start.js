// Compiles the program's WebAssembly as soon as its bytes are there (the page preloads them), while the
// style sheet and varnholt.js still load and run; page.js instantiates the compiled module once
// varnholt.js runs. The build writes this script into index.html (scripts/make-web-site.sh), so that it
// runs while the page is still being read rather than once a file of its own has come.
// A server that does not hand out .wasm as application/wasm gets the same module from its bytes.
self.varnholtWasm = (function () {
  var request = fetch('varnholt.wasm', { credentials: 'same-origin' });
  var fromBytes = function () {
    return request.then(function (response) {
      if (!response.ok)
        throw new Error('varnholt.wasm: ' + response.status);
      return response.arrayBuffer();
    }).then(function (bytes) { return WebAssembly.compile(bytes); });
  };
  if (typeof WebAssembly.compileStreaming !== 'function')
    return fromBytes();
  return request.then(function (response) { return WebAssembly.compileStreaming(response.clone()); })
    .catch(fromBytes);
})();
