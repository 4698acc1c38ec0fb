// Hostile page addresses. The page passes the game only ?start= and ?mode=,
// as values of --start and --mode, through the desktop's flag parser: a value
// it refuses starts nothing (no frame, no store opened) and the page says why
// in the parser's words; a control character (a NUL would cut the C string
// short of what was checked) is refused by the page before the game is
// called; anything else in the address is not read at all.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { siteDir } from '../support/game.mjs';
import { servedInBrowser, until } from '../support/pages.mjs';
import { openWatched, storedRecords } from './support.mjs';

const site = servedInBrowser(siteDir);

const LEVEL = /--start .*: expected ZONE\.LEVEL with numbers from 1/;
const MODE = /--mode .*: expected easy, medium or hard/;

// [address after the page's own, what the page must say]
const refused = [
  ['?start=../../etc/passwd', LEVEL],
  ['?start=%2Fdata%2Fgame.db', LEVEL],
  ['?start=1.1;DROP%20TABLE%20level', LEVEL],
  ["?start=1.1'%20OR%20'1'='1", LEVEL],
  ['?start=--data-dir', LEVEL],
  ['?start=--help', LEVEL],
  ['?start=', LEVEL],
  ['?start=0.1', LEVEL],
  ['?start=1.-1', LEVEL],
  ['?start=99999999999999999999.1', LEVEL],
  ['?start=1.' + '9'.repeat(10000), LEVEL],
  ['?start=1.1%0A--data-dir%20/tmp', /start= holds a control character/],
  ['?start=1.1%00', /start= holds a control character/],
  ['?start=%F0%9F%98%80.1', LEVEL],
  ['?start=1.1&mode=--script', MODE],
  ['?mode=EASY', MODE],
  ["?mode=easy'%20--", MODE],
  ['?mode=', MODE],
  ['?mode=easy%00', /mode= holds a control character/],
];

// Addresses whose other parts must change nothing: the game starts as from
// a plain address (its store in /data, no script, its own resources).
const ignored = [
  '?data-dir=/tmp&resources=/scripts&script=/etc/passwd&args=--headless&size=1x1',
  '#start=../../x&mode=--help',
  '?--data-dir=/tmp',
];

describe('addresses the game refuses', () => {
  // One profile for the whole table: a case that made a game.db would show
  // in its own check and in every one after it.
  let context;
  before(async () => {
    context = await site.browser.newContext({ viewport: { width: 480, height: 320 }, deviceScaleFactor: 1 });
  });
  after(() => context.close());
  for (const [address, message] of refused) {
    test(address.length > 60 ? address.slice(0, 60) + '…' : address, async () => {
      {
        const { page, watch } = await openWatched(context, site.server.url + address.slice(0), { config: { size: '480x320' } });
        // Refused by the game's parser (status 2, before any frame) or by the
        // page before the game is called.
        await until(page, () => document.getElementById('loading').classList.contains('failed'), undefined, 60000);
        assert.ok(watch.lines.every((l) => !/^\[watch\] stopped/.test(l.text) || l.text === '[watch] stopped 2 0'), 'stopped only with the bad-flags status');
        assert.equal(await page.evaluate(() => window.halcyraFrame), undefined, 'no frame ran');
        const shown = await page.locator('#loading').innerText();
        assert.match(shown, /Halcyra could not start: /);
        assert.match(shown, message);
        assert.equal(watch.count(/Database path/), 0, 'the store was not opened');
        await page.close();
        assert.equal((await storedRecords(context, site.server.url))['/data/game.db'], undefined, 'no game.db was made');
      }
    });
  }
});

describe('address parts the page does not read', () => {
  for (const address of ignored) {
    test(address, async () => {
      const context = await site.browser.newContext({ viewport: { width: 480, height: 320 }, deviceScaleFactor: 1 });
      try {
        const { page, watch } = await openWatched(context, site.server.url + address, { config: { size: '480x320' } });
        await until(page, () => (window.halcyraFrame || 0) > 30 || window.halcyraStopped, undefined, 60000);
        assert.equal(await page.evaluate(() => window.halcyraStopped), undefined, 'the game runs');
        assert.ok(watch.lines.some((l) => /Database path: \/data\/game\.db/.test(l.text)), 'the store is the page\'s own');
        assert.equal(watch.count(/currentLevel/), 0, 'no level was started from the address');
        await page.close();
      } finally {
        await context.close();
      }
    });
  }

  test('?start=1.1&mode=easy starts that level in that mode', async () => {
    const context = await site.browser.newContext({ viewport: { width: 480, height: 320 }, deviceScaleFactor: 1 });
    try {
      const { page, watch } = await openWatched(context, site.server.url + '?start=1.1&mode=easy', { config: { size: '480x320' } });
      await watch.when(() => watch.count(/currentLevel Adventures\/1\/1\.1/) > 0, 60000, 'level 1.1');
      await page.close();
    } finally {
      await context.close();
    }
  });
});
