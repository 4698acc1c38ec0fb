// Two tabs of the game on one store, found by Web Locks and, where a browser
// has none, by the BroadcastChannel: the second tab is told, what it plays
// reports no save as kept and never reaches the store, and every result the
// first tab committed, before and while the second played, is there after.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { siteDir } from '../support/game.mjs';
import { noticesOf, servedInBrowser, until } from '../support/pages.mjs';
import { checkStoredDatabase, fixtureConfig, keptCompletions, openWatched, storedRecords } from './support.mjs';

const site = servedInBrowser(siteDir);

// A page without Web Locks, as an insecure address (http://<LAN address>) is.
function withoutLocks() {
  Object.defineProperty(Navigator.prototype, 'locks', { configurable: true, get: () => undefined });
}

const stopped = (watch) => watch.when(() => watch.count(/^\[watch\] stopped/) > 0, 90000, 'the end of the run');

for (const via of ['locks', 'channel']) {
  describe(`two tabs (${via === 'locks' ? 'Web Locks' : 'BroadcastChannel'})`, () => {
    test('the second tab is told and writes nothing; the first keeps every result it committed', async () => {
      const context = await site.browser.newContext({ viewport: { width: 480, height: 320 }, deviceScaleFactor: 1 });
      if (via === 'channel') await context.addInitScript(withoutLocks);
      try {
        const first = await openWatched(context, site.server.url, { config: fixtureConfig(6) });
        await first.watch.when(() => first.watch.committedCompletions() >= 1, 60000, 'the first tab\'s first kept save');
        const second = await openWatched(context, site.server.url, { config: fixtureConfig(2) });
        await Promise.all([stopped(first.watch), stopped(second.watch)]);

        // Both played while the other did; the second said so to its player.
        assert.equal(second.watch.completions(), 2);
        const told = await noticesOf(second.page);
        assert.deepEqual(told.map((n) => n[0]), ['tabs']);
        assert.match(told[0][1], /already open in another tab/);
        assert.equal((await noticesOf(first.page)).length, 0, 'the first tab is not told anything');
        // No save of the second tab is reported kept.
        assert.equal(second.watch.count(/^\[watch\] flush \d+ kept$/), 0);
        assert.ok(second.watch.count(/^\[watch\] flush \d+ not kept$/) > 0);
        assert.equal(first.watch.committedCompletions(), 6);

        const whileBoth = checkStoredDatabase(await storedRecords(context, site.server.url));
        assert.equal(whileBoth.integrity, 'ok');
        assert.equal(keptCompletions(whileBoth), 6, 'exactly the first tab\'s six results');

        // The first tab goes; the second, still open, keeps its hands off.
        await first.page.close();
        if (via === 'locks') await until(second.page, () => document.querySelector('.halcyra-notice[data-kind="tabs-freed"]') !== null);
        await second.page.evaluate(() => HalcyraPage.storage.flush());
        await second.page.close();
        const afterBoth = checkStoredDatabase(await storedRecords(context, site.server.url));
        assert.equal(keptCompletions(afterBoth), 6);

        // A tab opened now is the one that writes, on top of what was kept.
        const third = await openWatched(context, site.server.url, { config: fixtureConfig(1) });
        await stopped(third.watch);
        assert.equal(third.watch.committedCompletions(), 1);
        assert.equal((await noticesOf(third.page)).length, 0);
        await third.page.close();
        assert.equal(keptCompletions(checkStoredDatabase(await storedRecords(context, site.server.url))), 7);
      } finally {
        await context.close();
      }
    });
  });
}

test('the tab that writes, reloaded while a second tab is open, still writes', async () => {
  const context = await site.browser.newContext({ viewport: { width: 480, height: 320 }, deviceScaleFactor: 1 });
  try {
    const first = await openWatched(context, site.server.url, { config: fixtureConfig(1), again: fixtureConfig(1) });
    await stopped(first.watch);
    const second = await openWatched(context, site.server.url, { config: { size: '480x320', args: ['--headless', '--frames', '1'] } });
    await stopped(second.watch);
    await first.page.reload();
    await first.watch.when(() => first.watch.after(/^\[watch\] document again/, /^\[watch\] stopped/), 90000, 'the reloaded run');
    const lines = first.watch.lines.map((l) => l.text);
    const reloaded = lines.slice(lines.findIndex((t) => /^\[watch\] document again/.test(t)));
    assert.ok(reloaded.some((t) => /^\[watch\] flush \d+ kept$/.test(t)), 'the reloaded tab\'s save was not kept:\n' + reloaded.filter((t) => /watch|Tabs|Storage/.test(t)).join('\n'));
    assert.equal(keptCompletions(checkStoredDatabase(await storedRecords(context, site.server.url))), 2);
  } finally {
    await context.close();
  }
});

test('two tabs started in the same instant without Web Locks: one writes, the other is told', async () => {
  const context = await site.browser.newContext({ viewport: { width: 480, height: 320 }, deviceScaleFactor: 1 });
  try {
    await context.addInitScript(withoutLocks);
    const tabs = await Promise.all([openWatched(context, site.server.url, { config: fixtureConfig(2) }), openWatched(context, site.server.url, { config: fixtureConfig(2) })]);
    await Promise.all(tabs.map((t) => stopped(t.watch)));
    const told = await Promise.all(tabs.map(async (t) => (await noticesOf(t.page)).map((n) => n[0])));
    const writer = told.findIndex((kinds) => kinds.length === 0);
    assert.ok(writer >= 0, 'one tab writes: ' + JSON.stringify(told));
    assert.deepEqual(told[1 - writer], ['tabs'], 'the other is told');
    assert.equal(tabs[1 - writer].watch.count(/^\[watch\] flush \d+ kept$/), 0);
    assert.equal(tabs[writer].watch.committedCompletions(), 2);
    for (const t of tabs) await t.page.close();
    assert.equal(keptCompletions(checkStoredDatabase(await storedRecords(context, site.server.url))), 2);
  } finally {
    await context.close();
  }
});
