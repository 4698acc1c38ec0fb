// Keeps the game's files so that, once loaded, it plays with no network.
// The cache is named after the build (written here by tools/web/stamp-site.mjs
// when the site is made): a new build installs a new cache, and the old one is
// removed when the new worker takes over.
'use strict';
const BUILD = '__HALCYRA_BUILD__';
const CACHE = 'halcyra-' + BUILD;

async function precache() {
  const cache = await caches.open(CACHE);
  const response = await fetch('precache.json', { cache: 'no-store' });
  const files = response.ok ? await response.json() : [];
  await cache.addAll(['./', ...files].map((file) => new Request(file, { cache: 'no-store' })));
}

self.addEventListener('install', (event) => {
  event.waitUntil(precache().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) if (name.startsWith('halcyra-') && name !== CACHE) await caches.delete(name);
      await self.clients.claim();
    })(),
  );
});

function sameOrigin(request) {
  return new URL(request.url).origin === self.location.origin;
}

async function fromCacheOrNetwork(request) {
  const cache = await caches.open(CACHE);
  const hit = await cache.match(request, { ignoreSearch: request.mode === 'navigate' });
  if (hit) return hit;
  try {
    const response = await fetch(request);
    // Whole answers only (a range answer cannot be kept).
    if (response.ok && response.status === 200 && response.type === 'basic') await cache.put(request, response.clone());
    return response;
  } catch (e) {
    const shell = request.mode === 'navigate' ? await cache.match('./') : null;
    if (shell) return shell;
    throw e;
  }
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !sameOrigin(request)) return;
  event.respondWith(fromCacheOrNetwork(request));
});

// The page names what it fetched before this worker controlled it (the first
// visit), so that those files are kept too.
self.addEventListener('message', (event) => {
  const message = event.data || {};
  if (message.kind !== 'keep' || !Array.isArray(message.urls)) return;
  event.waitUntil(
    (async () => {
      const cache = await caches.open(CACHE);
      for (const url of message.urls) {
        let target;
        try {
          target = new URL(url, self.location.href);
        } catch (e) {
          continue;
        }
        if (target.origin !== self.location.origin || (await cache.match(target.href))) continue;
        try {
          const response = await fetch(target.href);
          if (response.ok && response.status === 200) await cache.put(target.href, response);
        } catch (e) {
          // offline again: kept the next time
        }
      }
    })(),
  );
});
