// SPDX-License-Identifier: MIT
// The service worker: caches every file of one build at its first visit and serves them,
// online or offline. A new build comes with a new worker (the file list below carries
// each file's content hash); it fills a cache of its own, checking every file it fetched
// against its hash, and waits. An open page that has all its files asks it to take over
// (src/offline.js); it then deletes the old cache. So no page mixes files of two builds:
// the next visit is wholly the new one.
'use strict';

const BUILD = self.POLITY_BUILD;  // { version, files: { name: sha-256 } }, written by make_site.mjs
const CACHE = `polity-${BUILD.version}`;
const scope = new URL(self.registration.scope);
const urlOf = (name) => new URL(name, scope).href;
const NAMES = new Map(Object.keys(BUILD.files).map((name) => [urlOf(name), name]));
NAMES.set(scope.href, 'index.html');

const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');

async function fill() {
  const cache = await caches.open(CACHE);
  await Promise.all(Object.entries(BUILD.files).map(async ([name, hash]) => {
    // Past the HTTP cache: a file kept from another build must not slip in.
    const response = await fetch(urlOf(name), { cache: 'no-cache', credentials: 'same-origin' });
    if (!response.ok) throw new Error(`${name}: ${response.status}`);
    const body = await response.clone().arrayBuffer();
    const got = hex(await crypto.subtle.digest('SHA-256', body));
    if (got !== hash) throw new Error(`${name} is not this build's (server sent another version)`);
    await cache.put(urlOf(name), response);
  }));
}

self.addEventListener('install', (event) => {
  // A build that cannot be had whole leaves nothing behind; the old one stays in charge.
  event.waitUntil(fill().catch(async (error) => {
    await caches.delete(CACHE);
    throw error;
  }));
});

self.addEventListener('message', (event) => {
  if (event.data === 'activate') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) {
      if (key.startsWith('polity-') && key !== CACHE) await caches.delete(key);
    }
  })());
});

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  const name = NAMES.get(url.href);
  if (!name) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    return (await cache.match(urlOf(name))) || fetch(request);
  })());
});
