// Small helpers shared by the browser tests.
import { after, before } from 'node:test';
import { serve } from '../../../tools/web/serve.mjs';
import { launch } from './chromium.mjs';

export async function startServer(site) {
  const started = await serve(site, { port: 0 });
  const sockets = new Set();
  started.server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  // Stops at once, open connections too: the network is gone for the page.
  started.stop = () =>
    new Promise((resolve) => {
      started.server.close(() => resolve());
      for (const socket of sockets) socket.destroy();
    });
  return started;
}

// One server for `site` and one browser for the whole test file, both closed
// after it; `prepare` runs before they start (a missing build fails there).
// Read `server` and `browser` of the result inside the tests.
export function servedInBrowser(site, { prepare } = {}) {
  const held = { server: null, browser: null };
  before(async () => {
    prepare?.();
    held.server = await startServer(site);
    held.browser = await launch();
  });
  after(async () => {
    await held.browser?.close();
    await held.server?.stop();
  });
  return held;
}

export function until(page, predicate, arg, timeout = 30000) {
  return page.waitForFunction(predicate, arg, { timeout, polling: 50 });
}

// The browser's own notion of a hidden page, as the page sees it: headless
// chromium keeps every page visible (a minimised window or a tab behind
// another stays 'visible' there), so the test switches what the document
// reports and sends the event the browser would send.
export async function setHidden(page, hidden) {
  await page.evaluate((hide) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hide ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hide });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// What IndexedDB holds for a file of the data folder, read on its own
// connection (not through the page's module): the text, or null.
export function storedText(page, path = '/data/game.db') {
  return page.evaluate(
    (file) =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open('/data');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          if (!db.objectStoreNames.contains('FILE_DATA')) {
            db.close();
            resolve(null);
            return;
          }
          const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(file);
          get.onsuccess = () => {
            db.close();
            resolve(get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : null);
          };
          get.onerror = () => reject(get.error);
        };
      }),
    path,
  );
}

export const noticesOf = (page) =>
  page.evaluate(() => Array.from(document.querySelectorAll('.halcyra-notice'), (n) => [n.dataset.kind, n.textContent]));
