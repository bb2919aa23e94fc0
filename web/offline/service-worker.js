// SPDX-License-Identifier: GPL-3.0-or-later
// The page's service worker: it keeps every file of one build of the page (the page, its
// modules and libraries, the engine's script, WebAssembly and worker), so that the page starts
// and plays with the server gone. The build writes into KEPT below the list of those files and
// a version made from their bytes (web/offline/keep.mjs). A new build is therefore a new
// worker, which the browser finds on the next visit: it fetches the whole new set, takes over
// the open pages at once and drops the sets of older builds.
'use strict';

const KEPT = { version: 'unbuilt', files: [] };  // written by the build

const PREFIX = 'orvex-';
const CACHE = PREFIX + KEPT.version;

// The page is cross-origin isolated (the engine's input channel is shared memory) only if its
// files come with these: every answer from the cache gets them, whatever the host sent.
const ISOLATION = {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
};

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Past the browser's HTTP cache, which could hand back files of an older build. One file
    // that cannot be had fails the whole install: the worker before stays, with its whole set.
    await cache.addAll(KEPT.files.map((file) => new Request(file, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  event.respondWith(answer(event.request, url, scope));
});

// The kept file, else the network (a file this build does not keep).
async function answer(request, url, scope) {
  const key = url.pathname === scope.pathname ? new URL('index.html', scope).href : url.href;
  const kept = await (await caches.open(CACHE)).match(key);
  if (!kept) return fetch(request);
  const headers = new Headers(kept.headers);
  for (const [name, value] of Object.entries(ISOLATION)) headers.set(name, value);
  return new Response(kept.body, { status: kept.status, statusText: kept.statusText, headers });
}
