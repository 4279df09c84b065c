// Registers the service worker that keeps the site's files, so that the program also starts offline once
// it has been visited, and says when a whole new build is waiting: a small notice with "Neu laden",
// which lets the new worker take over and loads the page again. Until then the page runs on as it is
// (an open dialog stays; the sheet is in the site's storage either way).
(function () {
  'use strict';
  if (!('serviceWorker' in navigator) || location.protocol === 'file:')
    return;
  var container = navigator.serviceWorker;
  var reloading = false;

  var offer = function (registration) {
    if (document.getElementById('update'))
      return;
    var notice = document.createElement('div');
    notice.id = 'update';
    notice.setAttribute('aria-live', 'polite');
    var text = document.createElement('span');
    text.textContent = 'Eine neue Version von Varnholt ist da.';
    var button = document.createElement('button');
    button.type = 'button';
    button.textContent = 'Neu laden';
    button.addEventListener('click', function () {
      var waiting = registration.waiting;
      if (!waiting) {
        location.reload();   // another page has let it take over already
        return;
      }
      reloading = true;
      waiting.postMessage('varnholt:activate');
    });
    notice.appendChild(text);
    notice.appendChild(button);
    document.body.appendChild(notice);
  };

  // A new worker has come whole (installed) while an older one serves this page.
  var watch = function (registration, worker) {
    if (!worker)
      return;
    worker.addEventListener('statechange', function () {
      if (worker.state === 'installed' && container.controller)
        offer(registration);
    });
  };

  container.addEventListener('controllerchange', function () {
    if (reloading)
      location.reload();
  });
  container.register('sw.js').then(function (registration) {
    if (registration.waiting && container.controller)
      offer(registration);
    watch(registration, registration.installing);
    registration.addEventListener('updatefound', function () { watch(registration, registration.installing); });
    // A page kept open for long asks now and then, as a new visit does.
    setInterval(function () { registration.update().catch(function () {}); }, 60 * 60 * 1000);
  }).catch(function () {});
})();
