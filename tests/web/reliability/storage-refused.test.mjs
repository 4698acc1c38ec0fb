// Storage the browser refuses or that is full: the game plays on, the player
// is told once that progress is not kept, and no save that did not reach
// IndexedDB is reported kept. A full quota that clears later is written to
// again, with everything played meanwhile.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { siteDir } from '../support/game.mjs';
import { noticesOf, servedInBrowser } from '../support/pages.mjs';
import { checkStoredDatabase, fixtureConfig, keptCompletions, openWatched, storedRecords } from './support.mjs';

const site = servedInBrowser(siteDir);

const newContext = () => site.browser.newContext({ viewport: { width: 480, height: 320 }, deviceScaleFactor: 1 });
const stopped = (watch) => watch.when(() => watch.count(/^\[watch\] stopped/) > 0, 90000, 'the end of the run');

function expectToldOnceAndNothingKept(watch, notices, passes) {
  assert.equal(watch.completions(), passes, 'the game played every pass');
  assert.deepEqual(notices.map((n) => n[0]), ['storage'], 'one notice, about storage');
  assert.match(notices[0][1], /will not be kept/);
  assert.equal(watch.count(/^Storage: progress will not be kept/), 1, 'said once on the console');
  assert.equal(watch.count(/^\[watch\] flush \d+ kept$/), 0, 'a save reported kept');
  assert.ok(watch.count(/^\[watch\] flush \d+ not kept$/) >= passes);
}

// Ways a browser refuses IndexedDB: private modes, blocked site data, a
// webview without it. Each is put in place before the page's scripts run.
const refusals = [
  ['open throws (site data blocked)', () => {
    IDBFactory.prototype.open = () => {
      throw new DOMException('The user denied permission to access the database.', 'SecurityError');
    };
  }],
  ['open fails later (a private window)', () => {
    IDBFactory.prototype.open = function () {
      const request = new EventTarget();
      Object.defineProperty(request, 'error', { value: new DOMException('A mutation operation was attempted on a database that did not allow mutations.', 'InvalidStateError') });
      setTimeout(() => {
        const event = new Event('error', { cancelable: true });
        if (typeof request.onerror === 'function') request.onerror(event);
      }, 5);
      return request;
    };
  }],
  ['no IndexedDB at all', () => {
    Object.defineProperty(window, 'indexedDB', { configurable: true, get: () => undefined });
  }],
];

describe('storage refused', () => {
  for (const [name, refuse] of refusals) {
    test(name, async () => {
      const context = await newContext();
      try {
        await context.addInitScript(refuse);
        const { page, watch } = await openWatched(context, site.server.url, { config: fixtureConfig(2) });
        await stopped(watch);
        expectToldOnceAndNothingKept(watch, await noticesOf(page), 2);
      } finally {
        await context.close();
      }
    });
  }
});

describe('storage full', () => {
  test('a quota too small for the store: told once, nothing reported kept; once it clears, everything is kept', async () => {
    const context = await newContext();
    try {
      const { page, watch } = await (async () => {
        const probe = await context.newPage();
        const cdp = await context.newCDPSession(probe);
        // The origin's quota, as a full disk or a browser's own limit sets it.
        await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(site.server.url).origin, quotaSize: 2048 });
        const opened = await openWatched(context, site.server.url, { config: fixtureConfig(4) });
        opened.cdp = cdp;
        return opened;
      })().then(async (opened) => {
        await opened.watch.when(() => opened.watch.completions() >= 1 && opened.watch.count(/^\[watch\] flush \d+ not kept$/) > 1, 90000, 'a refused save');
        // Told once so far, nothing kept, and IndexedDB has no store file.
        const told = await noticesOf(opened.page);
        assert.deepEqual(told.map((n) => n[0]), ['storage']);
        assert.equal(opened.watch.count(/^\[watch\] flush \d+ kept$/), 0);
        assert.match(opened.watch.lines.map((l) => l.text).find((t) => /^Storage: progress will not be kept/.test(t)), /Quota/i);
        // Room again: the next save takes everything played.
        await opened.cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(site.server.url).origin });
        return opened;
      });
      await stopped(watch);
      assert.equal(watch.completions(), 4);
      assert.equal(watch.committedCompletions(), 4, 'the saves after the quota cleared were kept');
      assert.equal((await noticesOf(page)).length, 1, 'still one notice');
      await page.close();
      const checked = checkStoredDatabase(await storedRecords(context, site.server.url));
      assert.equal(checked.integrity, 'ok');
      assert.equal(keptCompletions(checked), 4);
    } finally {
      await context.close();
    }
  });
});
