// Registers the service worker that keeps the site's files, so that the program also starts offline once
// it has been visited.
if ('serviceWorker' in navigator && location.protocol !== 'file:')
  navigator.serviceWorker.register('sw.js').catch(function () {});
