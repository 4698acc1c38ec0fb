// What IndexedDB holds for the data folder, in bad shape: the same game.db
// forms the desktop's store is tried with (text, a binary, a database cut
// short, another schema, an empty file), and records only a browser can
// hold (contents that are not bytes, a folder where the file should be, a
// key that climbs out of the folder). As on the desktop the game logs the
// store's failure, plays the level to its end on defaults, and leaves what
// it could not understand exactly as it was.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { siteDir } from '../support/game.mjs';
import { noticesOf, servedInBrowser } from '../support/pages.mjs';
import { checkStoredDatabase, fixtureConfig, keptCompletions, openWatched, plantRecords, storedRecords } from './support.mjs';

const site = servedInBrowser(siteDir);

const FILE = 33188; // a regular file, rw-r--r--, as IDBFS records it
const FOLDER = 16877;
const bytesOf = (text) => Array.from(Buffer.from(text, 'binary'));

function anotherSchema() {
  const scratch = mkdtempSync(join(tmpdir(), 'halcyra-foreign-'));
  try {
    const file = join(scratch, 'game.db');
    execFileSync('sqlite3', [file,
      "CREATE TABLE var (key TEXT, val TEXT); INSERT INTO var VALUES('atoms', 'many');" +
      "CREATE TABLE level (name TEXT, best REAL); INSERT INTO level VALUES('2.1', 9.5);"]);
    return Array.from(readFileSync(file));
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
}

async function playOn(records) {
  const context = await site.browser.newContext({ viewport: { width: 480, height: 320 }, deviceScaleFactor: 1 });
  try {
    await plantRecords(context, site.server.url, records);
    const { page, watch } = await openWatched(context, site.server.url, { config: fixtureConfig(1) });
    await watch.when(() => watch.count(/^\[watch\] stopped/) > 0, 90000, 'the end of the run');
    const notices = await noticesOf(page);
    await page.close(); // the page's last flush (pagehide) has run
    return { watch, notices, stored: await storedRecords(context, site.server.url) };
  } finally {
    await context.close();
  }
}

const said = (watch, text) => watch.lines.some((l) => l.text.includes(text));

describe('a game.db the store cannot understand (the desktop\'s forms)', () => {
  const cases = [
    ['text', bytesOf('Saved games, handwritten: level 1.1 three stars\n'), 'file is not a database'],
    ['binary', bytesOf('\x7fELF\x02\x01\x01\0\0\0\0\0\0\0\0\0garbage after the header'), 'file is not a database'],
    ['a database cut short in its header', bytesOf('SQLite format 3\0\x10\0\x01\x01\0@  \0\0\0\x07'), 'Error in'],
    ['another schema', anotherSchema(), 'no such column'],
  ];
  for (const [name, bytes, logged] of cases) {
    test(`${name}: logged, played on defaults, never written over`, async () => {
      const { watch, stored } = await playOn({ '/data/game.db': { mode: FILE, bytes } });
      assert.equal(watch.completions(), 1, 'the level was played to its end');
      assert.ok(said(watch, logged), `the log says "${logged}"`);
      assert.ok(said(watch, 'Level result of 2.1 (medium) could not be saved'), 'the lost save is logged');
      assert.equal(watch.count(/^\[watch\] flush \d+ kept$/), 0, 'no save reported kept');
      assert.deepEqual(stored['/data/game.db'].contents, bytes, 'the stored bytes are untouched');
    });
  }

  test('an empty file is a new store, as on the desktop', async () => {
    const { watch, stored } = await playOn({ '/data/game.db': { mode: FILE, bytes: [] } });
    const checked = checkStoredDatabase(stored);
    assert.equal(checked.integrity, 'ok');
    assert.equal(keptCompletions(checked), 1);
    assert.equal(watch.committedCompletions(), 1);
  });
});

describe('records only the browser can hold', () => {
  test('contents that are not bytes: the folder is not used, the player is told, the record stays', async () => {
    const { watch, notices, stored } = await playOn({ '/data/game.db': { mode: FILE, contents: 42 } });
    assert.equal(watch.completions(), 1);
    assert.ok(said(watch, '/data/game.db in IndexedDB is not a file\'s contents'));
    assert.deepEqual(notices.map((n) => n[0]), ['storage']);
    assert.equal(watch.count(/^\[watch\] flush \d+ kept$/), 0);
    assert.deepEqual(stored['/data/game.db'], { mode: FILE, contents: { notBytes: '42' } });
  });

  test('a folder where game.db should be: the store cannot open, the game plays on, the folder stays', async () => {
    const { watch, stored } = await playOn({ '/data/game.db': { mode: FOLDER } });
    assert.equal(watch.completions(), 1);
    assert.ok(said(watch, 'Unable to open database!'));
    assert.equal(watch.count(/^\[watch\] flush \d+ kept$/), 0);
    assert.equal(stored['/data/game.db'].mode, FOLDER);
  });

  test('a key that climbs out of the folder is neither loaded nor deleted', async () => {
    const planted = [9, 9, 9];
    const { watch, stored } = await playOn({ '/data/../resources/Adventures/2/1.1.xml': { mode: FILE, bytes: planted } });
    assert.ok(said(watch, 'left alone in IndexedDB'));
    // The level played is the game's own (the planted file would not load).
    assert.equal(watch.completions(), 1);
    assert.deepEqual(stored['/data/../resources/Adventures/2/1.1.xml'].contents, planted);
    assert.equal(keptCompletions(checkStoredDatabase(stored)), 1);
  });
});
