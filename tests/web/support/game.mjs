// The real game in the browser and natively, for the browser suite.
//
// The site is the browser build (scripts/build-web: build-web/site, or
// HALCYRA_SITE); the native reference is the desktop build's headless game
// (build/halcyra and build/resources, or HALCYRA_NATIVE_BUILD).
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { repoRoot } from './fixture.mjs';
import { until } from './pages.mjs';

export const siteDir = process.env.HALCYRA_SITE || join(repoRoot, 'build-web/site');
export const nativeBuild = process.env.HALCYRA_NATIVE_BUILD || join(repoRoot, 'build');

export function requireBuilds() {
  const missing = [];
  if (!existsSync(join(siteDir, 'halcyra.wasm'))) missing.push(`${siteDir}/halcyra.wasm (scripts/build-web)`);
  if (!existsSync(join(nativeBuild, 'halcyra'))) missing.push(`${nativeBuild}/halcyra (the native build)`);
  if (missing.length) throw new Error('the browser suite needs ' + missing.join(' and '));
}

// ---- input scripts

export function parseScript(text) {
  const events = [];
  for (const raw of text.split('\n')) {
    const line = raw.replace(/#.*/, '').trim();
    if (!line) continue;
    const [frame, kind, x, y, id] = line.split(/\s+/);
    const touch = kind === 'down' || kind === 'move' || kind === 'up';
    events.push({
      frame: Number(frame), kind, line,
      x: touch ? Number(x) : undefined, y: touch ? Number(y) : undefined, id: touch && id !== undefined ? Number(id) : 0,
    });
  }
  return events;
}

export function framesOf(text) {
  const found = /^# frames (\d+)/m.exec(text);
  return found ? Number(found[1]) : 0;
}

export const replayText = (level) => readFileSync(join(repoRoot, 'content/replays', `${level}.txt`), 'utf8');

// A shipped replay that first waits `wait` frames: the orb stands still until
// an enemy kills it, the part starts again, and the replay then plays.
export function afterADeath(level, wait) {
  const text = replayText(level);
  const lines = [`# frames ${framesOf(text) + wait}`, `# ${level}: the orb waits, dies, the part starts again, then the shipped replay`];
  for (const e of parseScript(text)) lines.push(`${e.frame + wait} ${e.kind} ${e.x} ${e.y} ${e.id}`);
  return lines.join('\n') + '\n';
}

// What a touch can carry through the page: the browser gives SDL whole CSS
// pixels (emscripten's touch points are integers), SDL hands the game
// x / width as a float, and the game multiplies by its width again; fingers
// are numbered from 0, the smallest free number, as on a phone; a finger that
// lifts somewhere else moves there first. The native reference is fed
// exactly that script.
export function asTouched(text, width, height) {
  const carried = (value, size) => Math.fround(Math.fround(Math.trunc(value) / size) * size).toPrecision(9);
  const lines = [];
  const fingers = new Map(); // script id -> { id, x, y }
  for (const e of parseScript(text)) {
    if (e.kind !== 'down' && e.kind !== 'move' && e.kind !== 'up') {
      lines.push(e.line);
      continue;
    }
    const x = Math.trunc(e.x);
    const y = Math.trunc(e.y);
    let finger = fingers.get(e.id);
    if (e.kind === 'down') {
      if (finger) continue; // already down: the page has no second start for it
      const taken = new Set(Array.from(fingers.values(), (f) => f.id));
      let id = 0;
      while (taken.has(id)) id++;
      finger = { id, x, y };
      fingers.set(e.id, finger);
    } else if (!finger) {
      continue;
    }
    if (e.kind === 'up' && (finger.x !== x || finger.y !== y)) {
      lines.push(`${e.frame} move ${carried(x, width)} ${carried(y, height)} ${finger.id}`);
    }
    finger.x = x;
    finger.y = y;
    lines.push(`${e.frame} ${e.kind} ${carried(x, width)} ${carried(y, height)} ${finger.id}`);
    if (e.kind === 'up') fingers.delete(e.id);
  }
  return lines.join('\n') + '\n';
}

// ---- the native game

// tests/web/support/dbrows.c, built once per run with the C compiler and
// the system's SQLite (the native build's own dependency).
let dbrows = null;
function dbrowsTool() {
  if (!dbrows) {
    const dir = mkdtempSync(join(tmpdir(), 'halcyra-dbrows-'));
    dbrows = join(dir, 'dbrows');
    execFileSync(process.env.CC || 'cc', ['-O1', '-o', dbrows, join(repoRoot, 'tests/web/support/dbrows.c'), '-lsqlite3']);
    process.on('exit', () => rmSync(dir, { recursive: true, force: true }));
  }
  return dbrows;
}

export function sqliteRows(dbFile, sql) {
  return JSON.parse(execFileSync(dbrowsTool(), [dbFile, sql], { encoding: 'utf8' }));
}

export const LEVEL_ROWS = 'SELECT id, mode, time, stars, score FROM level ORDER BY id, mode';
export const VAR_ROWS = 'SELECT name, value FROM var ORDER BY name';

export function storeRows(dbFile) {
  return { level: sqliteRows(dbFile, LEVEL_ROWS), var: sqliteRows(dbFile, VAR_ROWS) };
}

// Runs build/halcyra --headless; resolves the log, the exit status, the
// store's rows and the saved frames.
export function runNative({ size = '480x320', start, mode = 'medium', frames, script, shots = [], extra = [] }) {
  const scratch = mkdtempSync(join(tmpdir(), 'halcyra-native-'));
  try {
    const args = ['--headless', '--size', size, '--data-dir', join(scratch, 'data'), '--resources', join(nativeBuild, 'resources')];
    if (start) args.push('--start', start);
    if (mode) args.push('--mode', mode);
    if (frames) args.push('--frames', String(frames));
    if (script !== undefined) {
      writeFileSync(join(scratch, 'script.txt'), script);
      args.push('--script', join(scratch, 'script.txt'));
    }
    for (const frame of shots) args.push('--screenshot', `${frame}:${join(scratch, `frame-${frame}.png`)}`);
    args.push(...extra);
    const run = spawnSync(join(nativeBuild, 'halcyra'), args, { encoding: 'utf8', timeout: 240000 });
    const log = (run.stderr || '').split('\n').map((line) => line.replace(/^halcyra \[\w+\] /, ''));
    const db = join(scratch, 'data/game.db');
    const shotFiles = {};
    for (const frame of shots) {
      const file = join(scratch, `frame-${frame}.png`);
      if (existsSync(file)) shotFiles[frame] = readFileSync(file);
    }
    return { status: run.status, log, rows: existsSync(db) ? storeRows(db) : null, shots: shotFiles };
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
}

// ---- the game in a page

// Before the page's own scripts: the test's configuration for boot.js, the
// frame and log records, and, when held, the display's frames kept back so
// that the test releases them one by one (each is one turn of the game).
function pageSetup({ config, hold }) {
  window.halcyraConfig = config;
  window.halcyraTest = { frame: 0, stopped: null, log: [], held: hold, queue: [] };
  const test = window.halcyraTest;
  window.Module = { halcyra: { onFrame: (frame) => (test.frame = frame), onStop: (status, frame) => (test.stopped = { status, frame }) } };
  for (const name of ['log', 'warn', 'error', 'info']) {
    const original = console[name].bind(console);
    console[name] = (...args) => {
      test.log.push({ frame: test.frame, text: args.map(String).join(' ') });
      original(...args);
    };
  }
  const realRequest = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => {
    if (!test.held) return realRequest(callback);
    test.queue.push(callback);
    return test.queue.length;
  };
  // Runs n frames now; stops early when the game stops. Returns the frame reached.
  test.step = (n) => {
    for (let i = 0; i < n && !test.stopped; i++) {
      const due = test.queue.splice(0);
      if (due.length === 0) break;
      const now = performance.now();
      for (const callback of due) callback(now);
    }
    return test.frame;
  };
  test.release = () => {
    test.held = false;
    for (const callback of test.queue.splice(0)) realRequest(callback);
  };
}

export async function openGame(context, { config = {}, hold = true, url } = {}) {
  const page = await context.newPage();
  page.on('pageerror', (error) => console.error('page error:', error.message));
  await page.addInitScript(pageSetup, { config, hold });
  await page.goto(url);
  // main has run once the loading screen is gone and the first turn waits.
  await until(
    page,
    () => window.halcyraTest.stopped !== null || (document.getElementById('loading').classList.contains('hidden') && (window.halcyraTest.queue.length > 0 || window.halcyraTest.frame > 0)),
    undefined,
    60000,
  );
  return page;
}

export const stepFrames = (page, n) => page.evaluate((count) => window.halcyraTest.step(count), n);

export function pageLog(page) {
  return page.evaluate(() => window.halcyraTest.log.map((entry) => ({ frame: entry.frame, text: entry.text.replace(/^halcyra \[\w+\] /, '') })));
}

export async function pageStoreRows(page) {
  const bytes = await page.evaluate(() => Array.from(Module.FS.readFile('/data/game.db')));
  const scratch = mkdtempSync(join(tmpdir(), 'halcyra-webdb-'));
  try {
    const file = join(scratch, 'game.db');
    writeFileSync(file, Buffer.from(bytes));
    return storeRows(file);
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
}

// Plays a script's touches as real touch events (CDP), frame by frame, with
// the page's frames held: the events of frame F are dispatched, then frame F
// runs. Coordinates are the page's CSS pixels, the game's points when the
// canvas is at the page's corner at its own size.
export async function playTouches(page, cdp, script, frames) {
  const events = parseScript(script);
  const active = new Map();
  const points = () => Array.from(active, ([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 1, radiusY: 1, force: 1 }));
  let frame = await page.evaluate(() => window.halcyraTest.frame);
  let i = 0;
  while (i < events.length && events[i].frame <= frame) i++; // already past
  while (frame < frames) {
    const next = i < events.length ? events[i].frame : frames + 1;
    if (next > frame + 1) {
      frame = await stepFrames(page, Math.min(next, frames + 1) - 1 - frame);
      if (await page.evaluate(() => window.halcyraTest.stopped !== null)) break;
      continue;
    }
    for (; i < events.length && events[i].frame === frame + 1; i++) {
      const e = events[i];
      const point = { x: Math.trunc(e.x), y: Math.trunc(e.y) };
      if (e.kind === 'down') {
        if (active.has(e.id)) continue;
        active.set(e.id, point);
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points() });
      } else if (e.kind === 'move') {
        if (!active.has(e.id)) continue;
        active.set(e.id, point);
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points() });
      } else if (e.kind === 'up') {
        const last = active.get(e.id);
        if (!last) continue;
        if (last.x !== point.x || last.y !== point.y) {
          active.set(e.id, point);
          await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points() });
        }
        active.delete(e.id);
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: points() });
      } else {
        throw new Error(`a touch replay has only touches, not "${e.kind}" (frame ${e.frame})`);
      }
    }
    frame = await stepFrames(page, 1);
  }
  return frame;
}

// The frame in which a log line first appeared (the line is written during
// that frame's turn, after the previous frame was reported).
export function frameOfLine(log, pattern) {
  const entry = log.find((e) => pattern.test(e.text));
  return entry ? entry.frame + 1 : null;
}
