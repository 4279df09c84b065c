// Varnholt's service worker: on the first visit it puts every file of the page into the browser's cache,
// and from then on answers the page's requests from there, so that the program starts without a
// network. scripts/make-web-site.sh fills in the list of files, each by the address the page asks for
// ("./", the start address, among them) with the hash of its contents, and the version, a hash of them
// all. A new build is installed whole or not at all: every file is fetched past the HTTP cache and
// checked against its hash, and only when all match does the new cache exist. A new worker waits until
// the page lets it take over (the page's notice "Neu laden") or no page of the old one is open.
"use strict";
const VERSION = "@VERSION@";
const FILES = @FILES@;   // [address, "sha256-<base64>"]
// Each install of the program on a site (one folder, one scope) keeps caches of its own.
const SCOPE = self.registration.scope;
const PREFIX = "varnholt " + SCOPE + " ";
const CACHE = PREFIX + VERSION;
// The caches of builds from before the scope was part of the name.
const UNSCOPED = /^varnholt-[0-9a-f]{16}$/;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    // A file that does not match its hash (a copy of the site not yet complete, a cache of the network
    // that holds an older file) fails the fetch and with it the install; the old worker keeps serving,
    // and the next check for an update tries again.
    const fetched = await Promise.all(FILES.map(async ([address, integrity]) => {
      const request = new Request(address, { cache: "no-cache", integrity });
      const response = await fetch(request);
      if (!response.ok)
        throw new Error(`${address}: ${response.status}`);
      return [request, response];
    }));
    await caches.delete(CACHE);
    const cache = await caches.open(CACHE);
    try {
      await Promise.all(fetched.map(([request, response]) => cache.put(request, response)));
    } catch (error) {
      await caches.delete(CACHE);   // full storage: no half cache is left behind
      throw error;
    }
  })());
});

// The page's notice "Neu laden" asks the waiting worker to take over.
self.addEventListener("message", (event) => {
  if (event.data === "varnholt:activate")
    self.skipWaiting();
});

// Only this install's older caches go; another folder's install on the same site keeps its own.
self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name === CACHE)
        continue;
      if (name.startsWith(PREFIX) || (UNSCOPED.test(name) && await (await caches.open(name)).match(SCOPE)))
        await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The page's own files come from the cache, by the very address the page asks for (the program's files
// carry their hash in it); a page opened with a query of its own is the cached page. Anything else of
// the site comes from the network as usual. The page asks for nothing elsewhere; such a request is not
// touched.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin)
    return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(request) ||
      (request.mode === "navigate" ? await cache.match(request, { ignoreSearch: true }) : undefined);
    return hit || fetch(request);
  })());
});
