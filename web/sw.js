// sw.js - the offline copy: every file of the page and the game, kept by the browser after the
// first visit, so a second start works without a network.
//
// Requests are answered from the copy when it has them, and fetched afresh meanwhile to update
// it (the next start gets the new build); without a copy they go to the network and are kept.
'use strict';

const CACHE = 'offroad-v1';
const FILES = [
  './', 'index.html', 'offroad-page.js', 'offroad.js', 'offroad.wasm', 'offroad.data',
  'manifest.webmanifest', 'icons/icon-192.png', 'icons/icon-512.png', 'icons/icon-maskable-512.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    // The query (?autopilot=1...) does not change the file.
    const kept = await cache.match(request, { ignoreSearch: true });
    const fresh = fetch(request).then((response) => {
      if (response.ok) cache.put(request, response.clone());
      return response;
    });
    if (kept) {
      event.waitUntil(fresh.catch(() => {}));
      return kept;
    }
    return fresh;
  }));
});
