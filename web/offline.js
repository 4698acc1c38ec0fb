// Registers the service worker that keeps the game's files (sw.js), and tells
// it what this page fetched before the worker took control, so that the first
// visit is enough to play offline afterwards.
(function () {
  'use strict';
  const page = (window.HalcyraPage = window.HalcyraPage || {});
  const sent = new Set();

  function ownResources() {
    const urls = [location.href.split('#')[0]];
    for (const entry of performance.getEntriesByType('resource')) {
      if (new URL(entry.name).origin === location.origin) urls.push(entry.name);
    }
    return urls.filter((url) => !sent.has(url));
  }

  function keep(worker) {
    const urls = ownResources();
    if (!worker || urls.length === 0) return;
    for (const url of urls) sent.add(url);
    worker.postMessage({ kind: 'keep', urls });
  }

  async function register() {
    if (!('serviceWorker' in navigator)) {
      console.warn('Offline: this page cannot keep its files (no service worker; it needs https or localhost)');
      return null;
    }
    try {
      const registration = await navigator.serviceWorker.register('sw.js');
      const ready = await navigator.serviceWorker.ready;
      keep(ready.active);
      // Files that arrive while the worker is not yet in control (the music after the title).
      if (!navigator.serviceWorker.controller) {
        const observer = new PerformanceObserver(() => keep(ready.active));
        observer.observe({ type: 'resource', buffered: false });
        navigator.serviceWorker.addEventListener('controllerchange', () => {
          keep(ready.active);
          observer.disconnect();
        });
      }
      return registration;
    } catch (e) {
      console.warn('Offline: the service worker was not registered: ' + e);
      return null;
    }
  }

  page.offline = { register, keep: () => navigator.serviceWorker && navigator.serviceWorker.ready.then((r) => keep(r.active)) };
  if (document.readyState === 'complete') register();
  else window.addEventListener('load', register);
})();
