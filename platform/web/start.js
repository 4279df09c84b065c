// The page's first script. The build writes it into index.html (scripts/make-web-site.sh), so that it runs
// while the page is still being read: it keeps the page's last word (self.varnholtEnd: the program's end,
// and every fault that ends it, in German, without page.js, which may be what failed to load), refuses to
// run framed by another site, and compiles the program's WebAssembly as soon as its bytes are there (the
// page preloads them); page.js instantiates the compiled module once varnholt.js runs.
(function () {
  'use strict';
  var again = 'Mit „Neu starten“ beginnt das Programm von vorn; das zuletzt geschriebene Datenblatt bleibt gespeichert.';
  var reload = 'Vielleicht wird die Seite gerade erneuert: dann in einigen Minuten „Neu starten“. ' +
    'Wer die Seite betreibt, legt alle Dateien des Ordners unverändert auf den Server.';
  var stopped = 'Varnholt wurde beendet.';
  var notStarted = 'Varnholt konnte nicht gestartet werden.';
  // What happened and what to do, for each way the program can end: [heading, sentence, restart offered].
  var faults = {
    abort: [stopped, 'Im Programm ist ein Fehler aufgetreten, und es wurde angehalten. ' + again, true],
    error: [stopped, 'Ein unerwarteter Fehler hat das Programm angehalten. ' + again, true],
    missing: [notStarted, 'Die Programmdatei varnholt.wasm ist auf dem Server nicht zu finden. ' + reload, true],
    invalid: [notStarted, 'Die Programmdatei varnholt.wasm ist beschädigt, oder der Server liefert statt ihrer ' +
      'etwas anderes. ' + reload, true],
    network: [notStarted, 'Die Programmdatei varnholt.wasm kam nicht an: keine Verbindung zum Server. ' +
      'Mit „Neu starten“ versuchen Sie es noch einmal, sobald das Netz wieder da ist.', true],
    mixed: [notStarted, 'Die Programmdatei varnholt.wasm auf dem Server gehört nicht zu dieser Seite. ' + reload, true],
    script: [notStarted, 'Die Programmdatei varnholt.js kam nicht an. ' + reload, true],
    nowasm: [notStarted, 'Dieser Browser kann das Programm nicht ausführen: ihm fehlt WebAssembly, oder es ist ' +
      'abgeschaltet. Bitte öffnen Sie die Seite in einem aktuellen Browser (Firefox, Chrome, Edge oder Safari).', false],
    file: [notStarted, 'Die Seite wurde als Datei geöffnet; so lädt kein Browser das Programm. Sie muss über ' +
      'http:// oder https:// kommen: etwa mit „python3 -m http.server“ in ihrem Ordner, dann ' +
      'http://127.0.0.1:8000/ öffnen, oder von einem Webserver.', false],
    framed: ['Varnholt läuft nur in einem eigenen Fenster.', 'Eine andere Seite hat Varnholt in einen Rahmen gesetzt; ' +
      'dort startet es nicht.', false],
  };
  var ended = false;

  // Ends the page: the program's windows go, and the page says that it has ended and, for a fault (a key of
  // `faults`), what happened and what to do; `detail` is the technical word beside it. The first end
  // stays; the site's storage is never touched here.
  self.varnholtEnd = function (fault, detail) {
    if (ended)
      return;
    ended = true;
    var words = faults[fault] || [stopped, '', true];
    var show = function () {
      var screen = document.getElementById('screen');
      if (screen) {
        while (screen.firstChild)
          screen.firstChild.remove();
        screen.hidden = true;   // whatever a stopped program might still draw stays unseen
      }
      var page = document.createElement('div');
      page.id = 'ended';
      page.setAttribute('role', 'status');
      var add = function (tag, text, kind) {
        var element = document.createElement(tag);
        element.textContent = text;
        if (kind)
          element.className = kind;
        page.appendChild(element);
        return element;
      };
      add('p', words[0]);
      if (words[1])
        add('p', words[1], 'reason');
      if (detail)
        add('p', String(detail).slice(0, 300), 'detail');
      var action;
      if (fault === 'framed') {
        action = add('a', 'Varnholt in einem eigenen Fenster öffnen');
        action.href = location.href;
        action.target = '_blank';
        action.rel = 'noopener';
      } else if (words[2]) {
        action = add('button', 'Neu starten');
        action.type = 'button';
        action.addEventListener('click', function () { location.reload(); });
      }
      document.body.appendChild(page);
      if (action)
        action.focus();
    };
    if (document.body)
      show();
    else
      document.addEventListener('DOMContentLoaded', show);
  };

  // Once the page has ended, no key reaches the program any more, nor a click outside the page's last word
  // and the notice of a new version: a program stopped in the middle of a dialog must not go on.
  var outside = function (event) {
    return !(event.target.closest && event.target.closest('#ended, #update'));
  };
  ['keydown', 'keyup', 'keypress'].forEach(function (type) {
    self.addEventListener(type, function (event) {
      if (ended)
        event.stopImmediatePropagation();
    }, true);
  });
  // Passive: the guard only stops the event, so a tap never waits for the page's main thread to say
  // whether it may go on.
  ['pointerdown', 'pointerup', 'mousedown', 'mouseup', 'click', 'touchstart', 'touchend'].forEach(function (type) {
    self.addEventListener(type, function (event) {
      if (ended && outside(event))
        event.stopImmediatePropagation();
    }, { capture: true, passive: true });
  });

  // An exception or a rejection that nothing caught leaves the program in a state it cannot go on from.
  // The run time's own ends (an exit status, the unwinding of a suspended call) are not faults.
  var runTimeEnd = function (error) {
    return error === 'unwind' || (error && error.name === 'ExitStatus');
  };
  self.addEventListener('error', function (event) {
    var target = event.target;
    if (target && target.tagName === 'SCRIPT') {
      if (/(^|\/)varnholt\.js(\?|$)/.test(target.src))
        self.varnholtEnd('script', target.src);
      return;
    }
    if (target !== self || runTimeEnd(event.error) || /^ResizeObserver loop/.test(event.message || ''))
      return;
    self.varnholtEnd('error', event.message);
  }, true);
  self.addEventListener('unhandledrejection', function (event) {
    if (!runTimeEnd(event.reason))
      self.varnholtEnd('error', event.reason && event.reason.message || String(event.reason));
  });

  var framed = function () {
    try {
      return self.top !== self.self && self.top.location.origin !== self.location.origin;
    } catch (error) {
      return true;   // the top is of another origin
    }
  };
  var never = new Promise(function () {});
  if (location.protocol === 'file:') {
    self.varnholtEnd('file');
    self.varnholtWasm = never;
    return;
  }
  if (framed()) {
    self.varnholtEnd('framed');
    self.varnholtWasm = never;
    return;
  }
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.compile !== 'function') {
    self.varnholtEnd('nowasm');
    self.varnholtWasm = never;
    return;
  }

  // The module's address is the one the page preloads (the build names it with its hash), so that the
  // preload's bytes are the ones compiled; they are compiled while they come. Where the browser can hash
  // them (a secure context), a module of another build than the page's (a first visit while a new build
  // is being copied) is refused by the hash the build wrote beside the address. A server that does not
  // hand out .wasm as application/wasm gets the same module from its bytes.
  var preload = document.querySelector('link[rel="preload"][as="fetch"]');
  var expected = preload && preload.getAttribute('data-integrity');
  var hashes = expected && self.crypto && self.crypto.subtle;
  var load = function (response) {
    if (!response.ok) {
      var failure = new Error('varnholt.wasm: ' + response.status);
      failure.status = response.status;
      throw failure;
    }
    var copy = hashes ? response.clone() : null;
    var fromBytes = function () {
      return response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
    };
    var compiled = typeof WebAssembly.compileStreaming === 'function' ?
      WebAssembly.compileStreaming(response.clone()).catch(fromBytes) : fromBytes();
    var genuine = !copy ? Promise.resolve(true) : copy.arrayBuffer()
      .then(function (bytes) { return self.crypto.subtle.digest('SHA-256', bytes); })
      .then(function (digest) {
        return 'sha256-' + btoa(String.fromCharCode.apply(null, new Uint8Array(digest))) === expected;
      });
    return compiled.then(function (module) {
      return genuine.then(function (same) {
        if (!same)
          throw Object.assign(new Error('varnholt.wasm: not the module of this page'), { mixed: true });
        return module;
      });
    });
  };
  self.varnholtWasm = fetch(preload ? preload.href : 'varnholt.wasm', { credentials: 'same-origin' }).then(load);
  self.varnholtWasm.catch(function (error) {
    var missing = error.status === 404 || error.status === 410;
    var kind = missing ? 'missing' : error.mixed ? 'mixed' :
      !error.status && error instanceof TypeError ? 'network' : 'invalid';
    self.varnholtEnd(kind, String(error));
  });
})();
