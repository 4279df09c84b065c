// Varnholt's service worker: on the first visit it puts every file of the page into the browser's cache,
// and from then on answers the page's requests from there, so that the program starts without a
// network. scripts/make-web-site.sh fills in the list of files ("./", the start address, among them)
// and the version, a hash of their contents: a new build is a new cache, which replaces the old one
// once it is complete.
"use strict";
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "varnholt-" + VERSION;

self.addEventListener("install", (event) => {
  // "no-cache" asks the server whether the browser's HTTP cache is still current, so that an older
  // build's file never lands in a newer build's cache.
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: "no-cache" }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith("varnholt-") && name !== CACHE)
        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// The page's own files come from the cache, anything else of the site from the network as usual. The
// page asks for nothing elsewhere; such a request is not touched.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin)
    return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((hit) => hit || fetch(request)));
});
