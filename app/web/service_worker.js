// The site kept for play without a network (scripts/web-offline.py writes it out as sw.js
// with the files of its build). Installing, it copies every one of them into a cache of its
// own, each checked against the digest it was built with: a host caught between two builds
// fails the install, and the worker before it goes on. It answers the site's files from
// that copy only, so a page and the files it loads always come from one build. A newer
// worker waits until no page of the old build is open, or until a page starting alone asks
// it to take over (app/web/offline_site.js); the page then loads again, whole, from the new copy.
'use strict';

const kSite = null;
const kPrefix = 'wardrobe-site-';
const kCache = kPrefix + kSite.version;
const kScope = new URL(self.registration.scope);
// Named after their content, a host keeps these for good: the browser's own cache may answer.
const kHashed = /\.[0-9a-f]{10}(\.[A-Za-z0-9]+)?$/;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

async function keep(cache, name, digest) {
  const url = new URL(name, kScope);
  const response = await fetch(url, { cache: kHashed.test(name) ? 'default' : 'no-cache' });
  if (!response.ok) throw new Error(`${name}: ${response.status}`);
  const found = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
  if (found !== digest) throw new Error(`${name} is not the file of this build`);
  await cache.put(url, response);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const existed = await caches.has(kCache);  // this build's copy, in use: never thrown away here
    const cache = await caches.open(kCache);
    try {
      await Promise.all(Object.entries(kSite.files).map(([name, digest]) => keep(cache, name, digest)));
    } catch (e) {
      if (!existed) await caches.delete(kCache);
      throw e;
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(kPrefix) && name !== kCache) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('message', (event) => {
  if (event.data !== 'take-over') return;
  // Another page of the old build still running would be left on files that are gone.
  event.waitUntil(self.clients.matchAll({ type: 'window', includeUncontrolled: true }).then((pages) => {
    if (pages.length <= 1) return self.skipWaiting();
  }));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== kScope.origin || !url.pathname.startsWith(kScope.pathname)) return;
  let name = url.pathname.slice(kScope.pathname.length);
  if (name === '' && request.mode === 'navigate') name = 'index.html';
  if (!Object.prototype.hasOwnProperty.call(kSite.files, name)) return;  // not the site's: the network's
  event.respondWith((async () => {
    const kept = await (await caches.open(kCache)).match(new URL(name, kScope));
    return kept || fetch(request);
  })());
});
