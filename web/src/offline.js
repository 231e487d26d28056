// SPDX-License-Identifier: MIT
// The installable application: its icon and manifest, linked once the first paint is up,
// and offline play: the service worker (sw.js) keeps this build's files once the page has
// been opened. From disk (file://) there is no worker; polity.html is the edition for that,
// and has neither the links nor this part.
import { afterFirstPaint, loaded } from './loader.js';

export function setUpOffline() {
  afterFirstPaint.then(() => {
    const links = document.getElementById('app-links');
    if (links) document.head.append(links.content);
  });

  if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
  window.addEventListener('load', async () => {
    // Registered once the game has loaded: the worker's first fetches then find the
    // game's files in the HTTP cache instead of downloading them a second time.
    await loaded;
    let registration;
    try {
      registration = await navigator.serviceWorker.register('sw.js');
    } catch (error) {
      console.info('polity: no offline copy:', error.message);
      return;
    }
    // A new build's worker takes over only once this page holds all its files (the game
    // loaded, above), so the page keeps one build; the next visit is wholly the new one.
    const activate = (worker) => worker.postMessage('activate');
    const watch = (worker) => {
      if (!worker) return;
      if (worker.state === 'installed') activate(worker);
      else worker.addEventListener('statechange', () => { if (worker.state === 'installed') activate(worker); });
    };
    watch(registration.waiting);
    watch(registration.installing);
    registration.addEventListener('updatefound', () => watch(registration.installing));
  });
}
