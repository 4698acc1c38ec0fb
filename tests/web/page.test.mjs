// The page modules (web/) in headless chromium, around a small emscripten
// stand-in for the game (tests/web/fixture): saves in IndexedDB, a second
// tab, refused storage, the reset overlay, the life cycle, links, offline.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launch, launchPersistent } from './support/chromium.mjs';
import { buildFixtureSite, repoRoot } from './support/fixture.mjs';
import { noticesOf, setHidden, startServer, storedText, until } from './support/pages.mjs';

let site, server, browser;
const scratch = [];
const contexts = [];
// Contexts a failed test left open are closed at the end.
const fresh = async (options) => contexts[contexts.push(await browser.newContext(options)) - 1];
const persistent = async (profile) => contexts[contexts.push(await launchPersistent(profile)) - 1];

before(async () => {
  site = buildFixtureSite();
  server = await startServer(site);
  browser = await launch();
});

after(async () => {
  for (const context of contexts) await context.close().catch(() => {});
  await browser?.close();
  await server?.stop();
  for (const dir of [site, ...scratch]) rmSync(dir, { recursive: true, force: true });
});

async function open(context, init) {
  const page = await context.newPage();
  if (init) await page.addInitScript(init);
  await page.goto(server.url);
  await until(page, () => window.fixtureReady === true);
  return page;
}

const commit = (page, text) => page.evaluate((t) => Module.ccall('fixture_commit', 'number', ['string'], [t]), text);
const count = (page, which) => page.evaluate((w) => Module._fixture_count(w), which);
const settled = (page) => until(page, () => !HalcyraPage.storage.state().running);
const gameText = (page) =>
  page.evaluate(() => {
    try {
      return Module.FS.readFile('/data/game.db', { encoding: 'utf8' });
    } catch (e) {
      return null;
    }
  });

describe('saves in IndexedDB', () => {
  test('a committed write survives a reload and a browser restart', async () => {
    const profile = mkdtempSync(join(tmpdir(), 'halcyra-profile-'));
    scratch.push(profile);
    let context = await persistent(profile);
    let page = await open(context);
    assert.equal(await gameText(page), null, 'a new profile starts with no game.db');
    assert.equal(await commit(page, 'level 1.1: 3 stars'), 0);
    await settled(page);
    assert.equal(await storedText(page), 'level 1.1: 3 stars');
    await page.reload();
    await until(page, () => window.fixtureReady === true);
    assert.equal(await gameText(page), 'level 1.1: 3 stars', 'after a reload');
    await context.close();
    context = await persistent(profile);
    page = await open(context);
    assert.equal(await gameText(page), 'level 1.1: 3 stars', 'after the browser was closed and started again');
    await context.close();
  });

  test('writes close together are gathered: one flush at a time, the last write kept', async () => {
    const context = await fresh();
    const page = await open(context);
    const result = await page.evaluate(() => {
      const overlaps = [];
      const flush = Module.halcyra.storageFlush;
      for (let i = 1; i <= 20; i++) {
        overlaps.push(HalcyraPage.storage.state().running);
        Module.ccall('fixture_commit', 'number', ['string'], ['write ' + i]);
      }
      return { overlaps, sameHook: flush === Module.halcyra.storageFlush };
    });
    assert.ok(result.sameHook);
    assert.deepEqual(result.overlaps.slice(1), new Array(19).fill(true), 'the first flush runs while the others come');
    await settled(page);
    const state = await page.evaluate(() => HalcyraPage.storage.state());
    assert.equal(state.flushes, 2, 'twenty writes made the running flush and one more');
    assert.equal(await storedText(page), 'write 20');
    await context.close();
  });

  test('the flush announced from inside a commit copies the file once the commit is done', async () => {
    const context = await fresh();
    const page = await open(context);
    await commit(page, 'before');
    await settled(page);
    await page.evaluate(() => Module.ccall('fixture_commit_announced_first', 'number', ['string'], ['after the commit']));
    await settled(page);
    assert.equal(await storedText(page), 'after the commit');
    await context.close();
  });

  test('what was written when the page goes away is flushed on pagehide', async () => {
    const context = await fresh();
    const page = await open(context);
    await commit(page, 'first');
    await settled(page);
    // A write the game has not announced (the flush hook not called).
    await page.evaluate(() => Module.FS.writeFile('/data/game.db', 'written just before leaving'));
    await page.goto('about:blank');
    const again = await open(context);
    assert.equal(await gameText(again), 'written just before leaving');
    await context.close();
  });
});

describe('storage refused', () => {
  const cases = [
    ['IndexedDB missing', () => Object.defineProperty(window, 'indexedDB', { configurable: true, value: undefined })],
    [
      'IndexedDB refusing to open',
      () => {
        IDBFactory.prototype.open = function () {
          throw new DOMException('The user denied permission to access the database.', 'SecurityError');
        };
      },
    ],
  ];
  for (const [name, init] of cases) {
    test(`${name}: the game plays on, the player is told once, no save is reported kept`, async () => {
      const context = await fresh();
      const page = await open(context, init);
      for (const text of ['one', 'two', 'three']) assert.equal(await commit(page, text), 0);
      assert.equal(await gameText(page), 'three', 'the game goes on with its in-memory folder');
      const flushed = await page.evaluate(() => HalcyraPage.storage.flush());
      assert.equal(flushed, false);
      const notices = await noticesOf(page);
      assert.equal(notices.length, 1, JSON.stringify(notices));
      assert.equal(notices[0][0], 'storage');
      assert.match(notices[0][1], /will not be kept/);
      assert.equal((await page.evaluate(() => HalcyraPage.storage.state())).kept, false);
      await context.close();
    });
  }

  test('a full quota: the failed save is not kept, what was saved before stays', async () => {
    // A profile on disk: the quota of an in-memory (incognito) context is not overridden.
    const profile = mkdtempSync(join(tmpdir(), 'halcyra-profile-'));
    scratch.push(profile);
    const context = await persistent(profile);
    // The quota is set before the page first uses its storage: chromium
    // applies an override only then.
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(server.url).origin, quotaSize: 64 * 1024 });
    await page.goto(server.url);
    await until(page, () => window.fixtureReady === true);
    await commit(page, 'small and saved');
    await settled(page);
    assert.equal(await storedText(page), 'small and saved');
    // Random bytes: chromium compresses what it stores, a repeated letter would fit.
    const big = await page.evaluate(() => {
      const bytes = new Uint8Array(2 * 1024 * 1024);
      for (let i = 0; i < bytes.length; i += 65536) crypto.getRandomValues(bytes.subarray(i, i + 65536));
      Module.FS.writeFile('/data/game.db', bytes);
      Module.halcyra.storageFlush();
      return { length: bytes.length };
    });
    await settled(page);
    const state = await page.evaluate(() => HalcyraPage.storage.state());
    assert.equal(state.kept, false, 'the flush that failed is not reported as kept');
    assert.ok(state.failures >= 1);
    assert.match(state.refused, /Quota/i);
    assert.deepEqual((await noticesOf(page)).map((n) => n[0]), ['storage']);
    assert.equal(await page.evaluate(() => Module.FS.stat('/data/game.db').size), big.length, 'play goes on with the new state in memory');
    assert.equal(await storedText(page), 'small and saved');
    await context.close();
  });
});

describe('a second tab', () => {
  const cases = [
    ['Web Locks', null, 'locks'],
    ['BroadcastChannel when Web Locks are missing', () => Object.defineProperty(navigator, 'locks', { configurable: true, value: undefined }), 'channel'],
  ];
  for (const [name, init, via] of cases) {
    test(`${name}: the second tab is told and does not write over the first`, async () => {
      const context = await fresh();
      const first = await open(context, init);
      await commit(first, 'first tab, level 1.3');
      await settled(first);
      const second = await open(context, init);
      assert.deepEqual(await first.evaluate(() => HalcyraPage.tabs.result()), { primary: true, via });
      assert.deepEqual(await second.evaluate(() => HalcyraPage.tabs.result()), { primary: false, via });
      assert.equal(await gameText(second), 'first tab, level 1.3', 'the second tab shows the saved progress');
      const told = await noticesOf(second);
      assert.equal(told.length, 1);
      assert.equal(told[0][0], 'tabs');
      assert.match(told[0][1], /open in another tab/);
      assert.deepEqual(await noticesOf(first), []);

      await commit(second, 'second tab, stale');
      assert.equal(await second.evaluate(() => HalcyraPage.storage.flush()), false);
      assert.equal(await storedText(first), 'first tab, level 1.3');
      await commit(first, 'first tab, level 1.4');
      await settled(first);
      assert.equal(await storedText(first), 'first tab, level 1.4');
      if (via === 'locks') {
        await first.close();
        await until(second, () => document.querySelector('.halcyra-notice[data-kind="tabs-freed"]') !== null);
        assert.equal(await second.evaluate(() => HalcyraPage.storage.flush()), false, 'still read-only: its copy is older');
      }
      await context.close();
    });
  }
});

describe('the reset overlay', () => {
  test('No is the default: focus, Enter, Escape and Back answer no; only Yes answers yes', async () => {
    const context = await fresh();
    const page = await open(context);
    // A listener like SDL's, on the window: it must hear no key while the overlay is open.
    await page.evaluate(() => {
      window.gameKeys = 0;
      window.addEventListener('keydown', () => window.gameKeys++);
    });
    const ask = () =>
      page.evaluate(() => Module.halcyra.confirm('Reset Game Data?', 'Resetting game data will lose all game progress. Are you sure?'));
    await ask();
    const shown = await page.evaluate(() => ({
      focused: document.activeElement.textContent,
      title: document.getElementById('halcyra-dialog-title').textContent,
      role: document.querySelector('#halcyra-dialog [role]').getAttribute('role'),
    }));
    assert.deepEqual(shown, { focused: 'No', title: 'Reset Game Data?', role: 'alertdialog' });
    await page.keyboard.press('Enter');
    assert.deepEqual([await count(page, 3), await count(page, 4)], [1, 0], 'Enter answers the focused No');
    assert.equal(await page.$('#halcyra-dialog'), null);

    await ask();
    await page.keyboard.press('Escape');
    await ask();
    await page.keyboard.press('Backspace');
    assert.deepEqual([await count(page, 3), await count(page, 4)], [3, 0]);

    await ask();
    await page.mouse.click(2, 2); // beside the box
    assert.notEqual(await page.$('#halcyra-dialog'), null, 'a touch beside the box is no answer');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Yes');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    assert.deepEqual([await count(page, 3), await count(page, 4)], [4, 0]);

    await ask();
    await page.click('text=Yes');
    assert.deepEqual([await count(page, 3), await count(page, 4)], [4, 1]);
    assert.equal(await page.evaluate(() => window.gameKeys), 0, 'no key reached the game while it was open');
    await page.keyboard.press('Escape');
    assert.equal(await page.evaluate(() => window.gameKeys), 1, 'keys reach the game again once it is closed');

    // The browser's Back while it is open is a no, and does not reach the back handler.
    await page.mouse.click(100, 100); // a gesture, so the history guard is in place
    await ask();
    await page.goBack();
    await until(page, () => !HalcyraPage.dialog.isOpen());
    assert.deepEqual([await count(page, 3), await count(page, 4), await count(page, 0)], [5, 1, 0]);
    await context.close();
  });
});

describe('the page life cycle', () => {
  test('hidden is the background, visible the foreground, once per change', async () => {
    const context = await fresh();
    const page = await open(context);
    assert.deepEqual([await count(page, 1), await count(page, 2)], [-1, 0], 'a visible page leaves the game as it starts');
    await setHidden(page, true);
    assert.deepEqual([await count(page, 1), await count(page, 2)], [1, 1]);
    await setHidden(page, true);
    await setHidden(page, false);
    assert.deepEqual([await count(page, 1), await count(page, 2)], [0, 2], 'a repeated hidden is not a second change');
    await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true })));
    assert.equal(await count(page, 1), 1, 'pagehide is the background too');
    await context.close();
  });

  test('Back in the browser reaches the back handler and stays on the page; Escape is left to the game', async () => {
    const context = await fresh();
    const before = await context.newPage();
    await before.goto(server.url + 'manifest.webmanifest');
    await before.goto(server.url);
    await until(before, () => window.fixtureReady === true);
    const page = before;
    const url = page.url();
    for (let press = 1; press <= 3; press++) {
      await page.mouse.click(200, 150); // the player touches the game between presses
      await page.goBack();
      await until(page, (n) => Module._fixture_count(0) === n, press);
      assert.equal(page.url(), url, `press ${press} stayed on the page`);
    }
    // The page's own keys: Escape and Backspace come to the game through SDL,
    // not through this module (the stand-in has no SDL, so nothing counts).
    await page.keyboard.press('Escape');
    await page.keyboard.press('Backspace');
    assert.equal(await count(page, 0), 3);
    // Once the game has ended, the next Back leaves.
    await page.evaluate(() => Module.halcyra.ended());
    await page.waitForTimeout(200);
    assert.equal(page.url(), url);
    await page.goBack();
    await page.waitForURL(/manifest\.webmanifest$/);
    assert.equal(await count(page, 0).catch(() => 3), 3);
    await context.close();
  });

  test('the first touch resumes the suspended audio', async () => {
    const context = await fresh({ hasTouch: true });
    const page = await open(context);
    // Headless chromium lets a context start running; one the browser has
    // suspended is what a phone's browser gives before the first gesture.
    const states = await page.evaluate(async () => {
      window.gameAudio = new AudioContext();
      await window.gameAudio.suspend();
      return HalcyraPage.lifecycle.audioStates();
    });
    assert.deepEqual(states, ['suspended'], 'the game\'s context is known to the page');
    await page.touchscreen.tap(100, 100);
    await until(page, () => window.gameAudio.state === 'running');
    await context.close();
  });

  test('addresses open in a new tab with no opener; other schemes are refused', async () => {
    const context = await fresh();
    const page = await open(context);
    await page.mouse.click(50, 50);
    const [popup] = await Promise.all([
      context.waitForEvent('page'),
      page.evaluate((u) => Module.halcyra.openUrl(u), server.url + 'manifest.webmanifest'),
    ]);
    await popup.waitForLoadState();
    assert.equal(await popup.evaluate(() => window.opener), null);
    for (const bad of ['javascript:alert(1)', 'file:///etc/passwd', 'data:text/html,hi', 'not an address']) {
      assert.equal(await page.evaluate((u) => Module.halcyra.openUrl(u), bad), false, bad);
    }
    assert.equal(context.pages().length, 2);
    await context.close();
  });
});

describe('offline and installable', () => {
  test('after one visit the page loads with the server gone; a new build replaces the cache', async () => {
    const own = await startServer(site);
    const context = await fresh();
    const page = await context.newPage();
    await page.goto(own.url);
    await until(page, () => window.fixtureReady === true);
    await until(page, () => navigator.serviceWorker.controller !== null);
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      const m = await (await fetch(link.href)).json();
      return { name: m.name, display: m.display, icons: m.icons.map((i) => i.sizes) };
    });
    assert.deepEqual(manifest, { name: 'Halcyra', display: 'fullscreen', icons: ['192x192', '512x512'] });
    const firstCaches = await page.evaluate(() => caches.keys());
    assert.equal(firstCaches.length, 1);
    assert.match(firstCaches[0], /^halcyra-[0-9a-f]{16}$/);
    await commit(page, 'played online');
    await settled(page);

    const port = own.port;
    await own.stop();
    await page.reload();
    await until(page, () => window.fixtureReady === true);
    assert.equal(await gameText(page), 'played online', 'offline: the page and its saves are back');

    // A new build on the same address: a new worker, a new cache, the old one gone.
    writeFileSync(join(site, 'fixture-version.txt'), 'second build\n');
    execFileSync(process.execPath, [join(repoRoot, 'tools/web/stamp-site.mjs'), site], { stdio: 'ignore' });
    const { serve } = await import('../../tools/web/serve.mjs');
    const again = await serve(site, { port });
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await until(page, (old) => caches.keys().then((k) => k.length === 1 && k[0] !== old), firstCaches[0]);
    again.server.close();
    rmSync(join(site, 'fixture-version.txt'));
    await context.close();
  });
});
