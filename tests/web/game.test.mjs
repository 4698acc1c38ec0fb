// The browser build as a player meets it, against the native headless game
// where there is one: progress kept over a reload and a browser restart, a
// second tab, refused storage, a hidden page, the back key in its three
// forms, the reset overlay, a level frame next to the native frame, offline.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launch, launchPersistent } from './support/chromium.mjs';
import {
  asTouched, frameOfLine, framesOf, openGame, pageLog, pageStoreRows, playTouches, replayText, requireBuilds,
  runNative, siteDir, stepFrames,
} from './support/game.mjs';
import { comparePngs } from './support/images.mjs';
import { noticesOf, setHidden, startServer, until } from './support/pages.mjs';

const SHOTS = process.env.HALCYRA_WEB_SHOTS || join(tmpdir(), 'halcyra-web-shots');
let server, browser;
const contexts = [];
const scratch = [];
const small = { viewport: { width: 480, height: 320 }, deviceScaleFactor: 1 };
const fresh = async (options = small) => contexts[contexts.push(await browser.newContext(options)) - 1];
const persistent = async (profile) => contexts[contexts.push(await launchPersistent(profile, small)) - 1];

before(async () => {
  requireBuilds();
  mkdirSync(SHOTS, { recursive: true });
  server = await startServer(siteDir);
  browser = await launch();
});
after(async () => {
  for (const context of contexts) await context.close().catch(() => {});
  await browser?.close();
  await server?.stop();
  for (const dir of scratch) rmSync(dir, { recursive: true, force: true });
});

const ONE_ONE = replayText('1.1');
const ONE_ONE_FRAMES = framesOf(ONE_ONE);
const scriptConfig = (script, frames, level = '1.1') => ({
  size: '480x320',
  files: { '/scripts/play.txt': script },
  args: ['--start', level, '--mode', 'medium', '--frames', String(frames), '--fixed-step', '--script', '/scripts/play.txt'],
});
const completed = async (page) => (await pageLog(page)).map((e) => e.text).find((t) => /^Level \S+ complete/.test(t));
const storageIdle = (page) => until(page, () => !HalcyraPage.storage.state().running);
const canvasShot = (page) => page.locator('#canvas').screenshot();

describe('saves', () => {
  test('a finished level survives a reload and a browser restart', async () => {
    const profile = mkdtempSync(join(tmpdir(), 'halcyra-profile-'));
    scratch.push(profile);
    let context = await persistent(profile);
    let page = await openGame(context, { url: server.url, config: scriptConfig(ONE_ONE, ONE_ONE_FRAMES) });
    await stepFrames(page, ONE_ONE_FRAMES);
    assert.match(await completed(page), /Level 1\.1 complete: 3 of 3 atoms/);
    await storageIdle(page);
    const rows = await pageStoreRows(page);
    assert.deepEqual(rows.level, [{ id: '1.1', mode: 'medium', time: 7, stars: 3, score: 0 }]);

    const plain = { url: server.url, hold: false, config: { size: '480x320' } };
    await page.close();
    page = await openGame(context, plain);
    assert.deepEqual(await pageStoreRows(page), rows, 'after a reload');
    await context.close();
    context = await persistent(profile);
    page = await openGame(context, plain);
    assert.deepEqual(await pageStoreRows(page), rows, 'after the browser was closed and started again');
    await context.close();
  });

  test('a second tab is told, and what it plays does not reach the stored progress', async () => {
    const context = await fresh();
    const first = await openGame(context, { url: server.url, hold: false, config: { size: '480x320' } });
    await storageIdle(first);
    const second = await openGame(context, { url: server.url, config: scriptConfig(ONE_ONE, ONE_ONE_FRAMES) });
    const told = await noticesOf(second);
    assert.deepEqual(told.map((n) => n[0]), ['tabs']);
    assert.match(told[0][1], /already open in another tab/);
    await stepFrames(second, ONE_ONE_FRAMES);
    assert.match(await completed(second), /3 of 3 atoms/, 'the second tab plays');
    await first.close();
    const third = await openGame(context, { url: server.url, hold: false, config: { size: '480x320' } });
    assert.deepEqual((await pageStoreRows(third)).level, [], 'the second tab wrote nothing over the first');
    assert.deepEqual(await noticesOf(third), []);
    await context.close();
  });

  test('storage refused: the player is told once and the game plays on', async () => {
    const context = await fresh();
    await context.addInitScript(() => Object.defineProperty(window, 'indexedDB', { configurable: true, value: undefined }));
    const page = await openGame(context, { url: server.url, config: scriptConfig(ONE_ONE, ONE_ONE_FRAMES) });
    await stepFrames(page, ONE_ONE_FRAMES);
    assert.match(await completed(page), /Level 1\.1 complete: 3 of 3 atoms/);
    const notices = await noticesOf(page);
    assert.deepEqual(notices.map((n) => n[0]), ['storage']);
    assert.match(notices[0][1], /will not be kept/);
    assert.equal((await page.evaluate(() => HalcyraPage.storage.state())).kept, false);
    await context.close();
  });
});

describe('the page life cycle in the game', () => {
  test('a hidden page stops the level clock: the level ends in the same time as without the pause', async () => {
    const native = runNative({ start: '1.1', frames: ONE_ONE_FRAMES, script: ONE_ONE });
    const expected = native.log.find((t) => /^Level 1\.1 complete/.test(t));
    const context = await fresh();
    const page = await openGame(context, { url: server.url, config: scriptConfig(ONE_ONE, ONE_ONE_FRAMES + 700) });
    // The drawn path ends in frame 433; the orb then follows it to the exit
    // (the level ends between frames 460 and 480), its clock running.
    const hideAt = 440;
    const hiddenFrames = 600; // ten seconds of display frames
    await stepFrames(page, hideAt);
    await setHidden(page, true);
    const before = await page.evaluate(() => window.halcyraTest.frame);
    await stepFrames(page, hiddenFrames);
    const during = await page.evaluate(() => window.halcyraTest.frame);
    assert.ok(during - before <= 1, `no frames while hidden (${during - before} of ${hiddenFrames} display frames ran)`);
    assert.equal(await completed(page), undefined);
    await setHidden(page, false);
    await stepFrames(page, 100);
    assert.equal(await completed(page), expected, 'the same stars and time: the hidden ten seconds did not count');
    await context.close();
  });

  test('Escape, Backspace and the browser\'s Back each reach the back handler once: the level pauses', async (t) => {
    const at = 61;
    const native = runNative({ start: '1.1', frames: at + 40, script: `${at} back\n`, shots: [at + 30] });
    const reference = native.shots[at + 30];
    assert.ok(reference, native.log.join('\n'));
    const unpaused = runNative({ start: '1.1', frames: at + 40, shots: [at + 30] }).shots[at + 30];
    const forms = {
      Escape: (page) => page.keyboard.press('Escape'),
      Backspace: (page) => page.keyboard.press('Backspace'),
      'the browser\'s Back': async (page) => {
        await page.keyboard.press('Shift'); // a gesture: the page's history guard is in place
        await page.goBack();
        await until(page, () => HalcyraPage.lifecycle.counts().back === 1);
      },
    };
    for (const [name, press] of Object.entries(forms)) {
      const context = await fresh();
      const page = await openGame(context, { url: server.url, config: { size: '480x320', args: ['--start', '1.1', '--mode', 'medium', '--fixed-step'] } });
      await stepFrames(page, at - 1);
      const url = page.url();
      await press(page);
      await stepFrames(page, 31); // frames at .. at + 30: the press lands in frame `at`
      const shot = await canvasShot(page);
      writeFileSync(join(SHOTS, `back-${name.replace(/\W+/g, '-')}.png`), shot);
      const paused = await comparePngs(browser, shot, reference);
      const running = await comparePngs(browser, shot, unpaused);
      // The pause menu's labels over the dimmed level come out a little
      // differently from WebGL than from the software renderer (rmse about
      // 0.022); the level still running (no back) is ten times farther, and a
      // second back would have left the level altogether.
      t.diagnostic(`${name}: rmse ${paused.rmse.toFixed(4)} to the native pause, ${running.rmse.toFixed(4)} to the level running`);
      assert.ok(paused.rmse < 0.05, `${name}: the pause menu as natively after one back (rmse ${paused.rmse})`);
      assert.ok(running.rmse > paused.rmse * 4, `${name}: and not the running level (rmse ${running.rmse})`);
      assert.equal(page.url(), url, `${name}: still on the page`);
      await context.close();
    }
  });

  test('the reset overlay: No is the default and keeps the store; Yes empties it', async () => {
    // Title -> zone menu -> settings, music switched off (stored), then reset.
    const taps = (list) => list.map(([f, x, y]) => `${f} down ${x} ${y}\n${f + 1} up ${x} ${y}`).join('\n') + '\n';
    const context = await fresh({ ...small, hasTouch: true });
    const page = await openGame(context, { url: server.url, config: { size: '480x320', args: ['--fixed-step'] } });
    const cdp = await context.newCDPSession(page);
    const route = [[250, 110, 200], [330, 420, 285], [400, 85, 90], [420, 285, 285]];
    await playTouches(page, cdp, taps(route), 425);
    await until(page, () => document.getElementById('halcyra-dialog') !== null);
    const shown = await page.evaluate(() => ({
      focused: document.activeElement.textContent,
      title: document.getElementById('halcyra-dialog-title').textContent,
      message: document.getElementById('halcyra-dialog-message').textContent,
    }));
    assert.deepEqual(shown, { focused: 'No', title: 'Reset Game Data?', message: 'Resetting game data will lose all game progress. Are you sure?' });
    const noAt = await page.evaluate(() => window.halcyraTest.frame) + 1;
    await page.keyboard.press('Enter');
    await stepFrames(page, 40);
    const afterNo = await pageStoreRows(page);
    assert.ok(afterNo.var.some((r) => r.name === 'music_on' && r.value === 'false'), JSON.stringify(afterNo.var));

    await playTouches(page, cdp, taps([[noAt + 50, 285, 285]]), noAt + 55);
    await until(page, () => document.getElementById('halcyra-dialog') !== null);
    const yesAt = await page.evaluate(() => window.halcyraTest.frame) + 1;
    await page.click('#halcyra-dialog >> text=Yes');
    await stepFrames(page, 60);
    const afterYes = await pageStoreRows(page);

    // The native game given the same answers in the same frames.
    const script =
      taps(route) + `${noAt} answer event_message_reset_no\n` + taps([[noAt + 50, 285, 285]]) + `${yesAt} answer event_message_reset_yes\n`;
    const native = runNative({ frames: yesAt + 60, mode: null, script: asTouched(script, 480, 320) });
    assert.equal(native.status, 0, native.log.join('\n'));
    assert.deepEqual(afterYes, native.rows);
    assert.deepEqual(afterYes.var.map((r) => r.name), ['atoms', 'database_version']);
    await context.close();
  });
});

describe('pictures', () => {
  test('a level frame in the browser is the native frame of the same script and frame', async (t) => {
    const level = '1.13';
    const script = replayText(level);
    const frame = 700;
    const native = runNative({ start: level, frames: frame + 1, script, shots: [frame] });
    const context = await fresh();
    const page = await openGame(context, { url: server.url, config: scriptConfig(script, frame + 10, level) });
    await stepFrames(page, frame);
    assert.equal(await page.evaluate(() => window.halcyraTest.frame), frame);
    const shot = await canvasShot(page);
    writeFileSync(join(SHOTS, `level-${level}-frame-${frame}-browser.png`), shot);
    writeFileSync(join(SHOTS, `level-${level}-frame-${frame}-native.png`), native.shots[frame]);
    const diff = await comparePngs(browser, shot, native.shots[frame]);
    // WebGL's filtering and blending differ from the software renderer's by a
    // level or two per channel at the edges of sprites; a wrong frame (the orb
    // a few points away) is far above this.
    assert.ok(diff.sameSize, JSON.stringify(diff));
    t.diagnostic(`frame ${frame} of ${level}: rmse ${diff.rmse.toFixed(5)}, ${(diff.differing * 100).toFixed(3)} % of values off by more than 8, largest ${diff.largest}`);
    assert.ok(diff.rmse < 0.01, `rmse ${diff.rmse}`);
    assert.ok(diff.differing < 0.01, `share of values differing by more than 8: ${diff.differing}`);
    const later = runNative({ start: level, frames: frame + 31, script, shots: [frame + 30] }).shots[frame + 30];
    const other = await comparePngs(browser, shot, later);
    assert.ok(other.rmse > 2 * diff.rmse, `half a second later is visibly another frame (rmse ${other.rmse})`);
    await context.close();
  });
});

describe('music', () => {
  test('a level opened before the music came plays its track once the music arrives', async () => {
    const context = await fresh();
    let arrive;
    const held = new Promise((resolve) => (arrive = resolve));
    await context.route('**/pack-music.data', async (route) => {
      await held;
      await route.continue();
    });
    const page = await openGame(context, { url: server.url, hold: false, config: { size: '480x320', args: ['--start', '1.2', '--mode', 'medium'] } });
    const said = async (pattern) => (await pageLog(page)).some((e) => pattern.test(e.text));
    await until(page, () => window.halcyraTest.frame > 30, undefined, 60000);
    assert.ok(await said(/^audio: cannot play music '.*\.mp3'/), 'the level asked for its track before it came');
    assert.equal(await page.evaluate(() => window.Module.halcyraMusicLoaded === true), false);
    arrive();
    await until(page, () => window.Module.halcyraMusicLoaded === true, undefined, 60000);
    await until(page, () => window.halcyraTest.log.some((e) => /music '.*' arrived and plays/.test(e.text)), undefined, 10000);
    assert.equal(await page.evaluate(() => window.halcyraTest.stopped), null);
    await context.close();
  });
});

describe('offline', () => {
  test('after one visit the game starts with the server gone', async () => {
    const own = await startServer(siteDir);
    const context = await fresh();
    const page = await openGame(context, { url: own.url, hold: false, config: { size: '480x320' } });
    await until(page, () => navigator.serviceWorker.controller !== null && window.Module.halcyraMusicLoaded === true, undefined, 60000);
    // Everything fetched before the worker took over is kept too.
    await until(
      page,
      async () => {
        const cache = await caches.open((await caches.keys())[0]);
        const names = (await cache.keys()).map((r) => new URL(r.url).pathname);
        return ['/halcyra.wasm', '/halcyra.js', '/pack-common.data', '/pack-IPhone.data', '/pack-music.data'].every((n) => names.includes(n));
      },
      undefined,
      60000,
    );
    await own.stop();
    await page.reload();
    await until(page, () => window.halcyraTest.frame > 120, undefined, 60000);
    assert.equal(await page.evaluate(() => window.halcyraTest.stopped), null);
    assert.equal(await page.evaluate(() => Module.halcyraPictureSet), 'IPhone');
    await context.close();
  });
});
