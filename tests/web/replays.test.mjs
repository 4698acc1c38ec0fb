// Shipped replays in the browser build against the native headless game: one
// level of each zone, the two-part 1.13, and 1.10 after a death and a restart.
// Each is played twice in the page: as real touch events (CDP touch input,
// the page's frames released one at a time so that each touch lands on its
// frame), and as the game's own --script. Each must end as the native run of
// the same input does: the level completed in the same frame, the same
// stars, the same game.db rows, and those rows in IndexedDB too.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  afterADeath, asTouched, frameOfLine, framesOf, openGame, pageLog, pageStoreRows, playTouches, replayText,
  requireBuilds, runNative, siteDir, stepFrames,
} from './support/game.mjs';
import { servedInBrowser, until } from './support/pages.mjs';

const only = process.env.HALCYRA_WEB_REPLAYS ? process.env.HALCYRA_WEB_REPLAYS.split(',') : null;
const table = [
  { name: '1.1', level: '1.1', script: () => replayText('1.1'), parts: 1 },
  { name: '2.1', level: '2.1', script: () => replayText('2.1'), parts: 1 },
  { name: '3.5', level: '3.5', script: () => replayText('3.5'), parts: 1 },
  { name: '4.4', level: '4.4', script: () => replayText('4.4'), parts: 1 },
  { name: '1.13 (two parts)', level: '1.13', script: () => replayText('1.13'), parts: 2 },
  // The orb waits in 1.10 until the enemy gets it (about frame 500); the part
  // starts again in frame 512 and the shipped replay plays from there.
  { name: '1.10 after a death', level: '1.10', script: () => afterADeath('1.10', 511), parts: 1, loads: 2 },
].filter((r) => !only || only.includes(r.level));

const site = servedInBrowser(siteDir, { prepare: requireBuilds });

const COMPLETE = (level) => new RegExp(`^Level ${level.replace('.', '\\.')} complete: (\\d) of 3 atoms in (\\d+) s`);
const loadsOf = (log) => log.filter((e) => /^currentLevel /.test(e.text)).length;

// The frame the native game completes the level in: the line is there after
// `frame` frames and not after one fewer.
function nativeCompletes(run, level, frame) {
  const upTo = (n) => runNative({ ...run, frames: n }).log.some((line) => COMPLETE(level).test(line));
  return upTo(frame) && !upTo(frame - 1);
}

async function storedMatchesMemory(page) {
  await until(page, () => !HalcyraPage.storage.state().running);
  return page.evaluate(
    () =>
      new Promise((resolve) => {
        const memory = Module.FS.readFile('/data/game.db');
        const open = indexedDB.open('/data');
        open.onsuccess = () => {
          const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/game.db');
          get.onsuccess = () => {
            const kept = get.result && get.result.contents;
            open.result.close();
            resolve(!!kept && kept.length === memory.length && kept.every((b, i) => b === memory[i]));
          };
        };
        open.onerror = () => resolve(false);
      }),
  );
}

for (const replay of table) {
  describe(`replay ${replay.name}`, () => {
    const original = replay.script();
    const frames = framesOf(original);

    test('as real touches: the native run of the same touches ends the same', async () => {
      const touched = asTouched(original, 480, 320);
      const run = { start: replay.level, frames, script: touched };
      const native = runNative(run);
      assert.equal(native.status, 0, native.log.join('\n'));

      const context = await site.browser.newContext({ viewport: { width: 480, height: 320 }, deviceScaleFactor: 1, hasTouch: true });
      try {
        const page = await openGame(context, {
          url: site.server.url,
          config: { size: '480x320', args: ['--start', replay.level, '--mode', 'medium', '--frames', String(frames), '--fixed-step'] },
        });
        const cdp = await context.newCDPSession(page);
        await page.evaluate(() => {
          window.mouseEvents = 0;
          for (const type of ['mousedown', 'mouseup', 'mousemove']) window.addEventListener(type, () => window.mouseEvents++, true);
        });
        await playTouches(page, cdp, original, frames);
        await stepFrames(page, 5);
        const stopped = await page.evaluate(() => window.halcyraTest.stopped);
        assert.deepEqual(stopped, { status: 0, frame: frames });
        assert.equal(await page.evaluate(() => window.mouseEvents), 0, 'touches only: no mouse events made up from them');

        const log = await pageLog(page);
        const texts = log.map((e) => e.text);
        const completedWeb = texts.find((t) => COMPLETE(replay.level).test(t));
        const completedNative = native.log.find((t) => COMPLETE(replay.level).test(t));
        assert.ok(completedNative, `the native run of the touches completes ${replay.level}`);
        assert.equal(completedWeb, completedNative, 'the same stars and time');
        const frame = frameOfLine(log, COMPLETE(replay.level));
        assert.ok(nativeCompletes(run, replay.level, frame), `the native run completes in frame ${frame} too`);
        assert.equal(loadsOf(log), replay.loads || replay.parts);
        assert.deepEqual(await pageStoreRows(page), native.rows);
        assert.ok(await storedMatchesMemory(page), 'IndexedDB holds the game.db the game wrote');
      } finally {
        await context.close();
      }
    });

    test('as --script: the same as the native run of the script', async () => {
      const native = runNative({ start: replay.level, frames, script: original });
      assert.equal(native.status, 0, native.log.join('\n'));
      const completedNative = native.log.find((t) => COMPLETE(replay.level).test(t));
      assert.match(completedNative, / 3 of 3 atoms /, 'the shipped replay earns 3 stars natively');

      const context = await site.browser.newContext({ viewport: { width: 480, height: 320 }, deviceScaleFactor: 1 });
      try {
        const page = await openGame(context, {
          url: site.server.url,
          config: {
            size: '480x320',
            files: { '/scripts/replay.txt': original },
            args: ['--start', replay.level, '--mode', 'medium', '--frames', String(frames), '--fixed-step', '--script', '/scripts/replay.txt'],
          },
        });
        await stepFrames(page, frames + 5);
        assert.deepEqual(await page.evaluate(() => window.halcyraTest.stopped), { status: 0, frame: frames });
        const log = await pageLog(page);
        assert.equal(log.map((e) => e.text).find((t) => COMPLETE(replay.level).test(t)), completedNative);
        const frame = frameOfLine(log, COMPLETE(replay.level));
        assert.ok(nativeCompletes({ start: replay.level, script: original }, replay.level, frame), `completed in frame ${frame} natively too`);
        assert.deepEqual(await pageStoreRows(page), native.rows);
        assert.ok(await storedMatchesMemory(page));
      } finally {
        await context.close();
      }
    });
  });
}
