// The real game in the page, watched from outside for the reliability suite:
// the fixture level (tests/data/reliability: 2.1, three atoms, the key, the
// exit) finished again and again by an input script, every line the page
// logs collected by the test as it comes (so what a page said before it was
// cut is known after), each storage flush the game asks for and whether it
// was kept, and what IndexedDB holds, read on a page of its own.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, relative } from 'node:path';
import { repoRoot } from '../support/fixture.mjs';

export const COMPLETED = /Level 2\.1 complete: 3 of 3 atoms/;
export const ATOMS_AT_START = 300; // a new store's atom count
export const ATOMS_PER_PASS = 6; // medium mode counts each of the three atoms twice

// ---- the fixture level and its script (as tests/reliability/FixtureRun.h)

const FIXTURE_DIR = join(repoRoot, 'tests/data/reliability');
const FRAMES_PER_PASS = 560;
const FIRST_DRAG_FRAME = 40;
const REPLAY_BUTTON = [105, 290];

function fixtureFiles() {
  const files = {};
  const walk = (dir) => {
    for (const name of readdirSync(dir)) {
      const path = join(dir, name);
      if (statSync(path).isDirectory()) walk(path);
      else files['/tmp/reliability/' + relative(FIXTURE_DIR, path)] = readFileSync(path, 'utf8');
    }
  };
  walk(FIXTURE_DIR);
  return files;
}

function dragThroughTheLevel(frame) {
  const lines = [`${frame} down 60 160`];
  frame += 2;
  for (let x = 100; x <= 440; x += 40, frame += 2) lines.push(`${frame} move ${x} 160`);
  lines.push(`${frame} up 440 160`);
  return lines;
}

// One pass finishes the level; each further pass taps the completed screen's
// replay button and finishes it again.
export function finishTheLevel(passes) {
  const lines = dragThroughTheLevel(FIRST_DRAG_FRAME);
  for (let pass = 1; pass < passes; pass++) {
    const start = pass * FRAMES_PER_PASS;
    lines.push(`${start - 60} down ${REPLAY_BUTTON[0]} ${REPLAY_BUTTON[1]}`, `${start - 58} up ${REPLAY_BUTTON[0]} ${REPLAY_BUTTON[1]}`);
    lines.push(...dragThroughTheLevel(start + FIRST_DRAG_FRAME));
  }
  return lines.join('\n') + '\n';
}

export const framesFor = (passes) => passes * FRAMES_PER_PASS;

// The page's configuration (boot.js's halcyraConfig) for `passes` passes of
// the fixture; headless runs as fast as the page's event loop allows.
export function fixtureConfig(passes, { headless = true } = {}) {
  const args = ['--start', '2.1', '--mode', 'medium', '--search-path', '/tmp/reliability', '--fixed-step',
    '--frames', String(framesFor(passes)), '--script', '/scripts/fixture.txt'];
  if (headless) args.unshift('--headless');
  return { size: '480x320', files: { ...fixtureFiles(), '/scripts/fixture.txt': finishTheLevel(passes) }, args };
}

// ---- a watched page

// Runs in the page before its own scripts. The storage hook the game calls
// is wrapped as storage.js sets it, so that each flush says when it was
// asked for and whether it reached IndexedDB (storage.js resolves true only
// once its transaction completed). `again`: the configuration for a later
// load of the same tab (a reload), told apart by a mark in sessionStorage.
function watchInPage({ config, again }) {
  let first = true;
  try {
    first = sessionStorage.getItem('halcyra-watch') === null;
    sessionStorage.setItem('halcyra-watch', 'loaded');
  } catch {
    // no session storage: every load is a first
  }
  window.halcyraConfig = first ? config : again;
  console.info(`[watch] document ${first ? 'first' : 'again'} ${Math.random().toString(36).slice(2)}`);
  let inner = null;
  let asked = 0;
  const flush = () => {
    const n = ++asked;
    console.info(`[watch] flush ${n} asked`);
    return Promise.resolve(inner()).then((kept) => {
      console.info(`[watch] flush ${n} ${kept ? 'kept' : 'not kept'}`);
      return kept;
    });
  };
  const hooks = {
    onFrame: (frame) => {
      window.halcyraFrame = frame;
    },
    onStop: (status, frame) => {
      window.halcyraStopped = { status, frame };
      console.info(`[watch] stopped ${status} ${frame}`);
    },
  };
  Object.defineProperty(hooks, 'storageFlush', {
    configurable: true,
    enumerable: true,
    get: () => (inner ? flush : undefined),
    set: (value) => {
      inner = value;
    },
  });
  window.Module = { halcyra: hooks };
}

export class PageWatch {
  constructor(page) {
    this.page = page;
    this.lines = [];
    this.waiters = [];
    page.on('console', (message) => this.add(message.text()));
    page.on('pageerror', (error) => this.add('[pageerror] ' + error.message));
  }

  add(text) {
    this.lines.push({ at: performance.now(), text });
    for (const waiter of this.waiters.splice(0)) {
      if (!waiter.test()) this.waiters.push(waiter);
    }
  }

  // Resolves once `test` holds for the lines seen (checked at each new line).
  when(test, timeout = 60000, what = 'a line') {
    if (test()) return Promise.resolve();
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`timed out waiting for ${what}; last lines:\n` + this.lines.slice(-8).map((l) => l.text).join('\n'))), timeout);
      this.waiters.push({ test: () => (test() ? (clearTimeout(timer), resolve(), true) : false) });
    });
  }

  // Whether a line matching `later` came after one matching `first`.
  after(first, later) {
    const at = this.lines.findIndex((l) => first.test(l.text));
    return at >= 0 && this.lines.slice(at + 1).some((l) => later.test(l.text));
  }

  count(pattern) {
    return this.lines.filter((l) => pattern.test(l.text)).length;
  }

  // Completions whose save reached IndexedDB: a completion is kept once a
  // flush asked for after it has been reported kept.
  committedCompletions() {
    let committed = 0;
    let pending = 0; // completions not yet covered by a kept flush
    const askedAfter = new Map(); // flush number -> completions it covers
    let documents = 0;
    for (const { text } of this.lines) {
      // Only the first document of the tab: a reload's lines are its own.
      if (/^\[watch\] document /.test(text) && ++documents > 1) break;
      if (COMPLETED.test(text)) pending++;
      let m = /^\[watch\] flush (\d+) asked$/.exec(text);
      if (m) {
        askedAfter.set(m[1], pending);
        continue;
      }
      m = /^\[watch\] flush (\d+) kept$/.exec(text);
      if (m && askedAfter.has(m[1])) {
        committed = Math.max(committed, askedAfter.get(m[1]));
      }
    }
    return committed;
  }

  // Whether a flush was asked for after the n-th completion.
  flushAskedAfter(n) {
    let seen = 0;
    for (const { text } of this.lines) {
      if (COMPLETED.test(text)) seen++;
      if (seen >= n && /^\[watch\] flush \d+ asked$/.test(text)) return true;
    }
    return false;
  }

  completions() {
    let documents = 0;
    let seen = 0;
    for (const { text } of this.lines) {
      if (/^\[watch\] document /.test(text) && ++documents > 1) break;
      if (COMPLETED.test(text)) seen++;
    }
    return seen;
  }
}

export async function openWatched(context, url, { config, again = { args: ['--headless', '--frames', '1'] } } = {}) {
  const page = await context.newPage();
  const watch = new PageWatch(page);
  await page.addInitScript(watchInPage, { config, again });
  await page.goto(url);
  return { page, watch };
}

// ---- what IndexedDB holds

// Reads every record of the data folder's database on a page of the same
// origin that is not the game (a missing address: the server says 404).
export async function storedRecords(context, url) {
  const page = await context.newPage();
  try {
    await page.goto(new URL('reliability-probe-not-a-page', url).href);
    return await page.evaluate(
      () =>
        new Promise((resolve, reject) => {
          const open = indexedDB.open('/data');
          open.onerror = () => reject(open.error);
          open.onsuccess = () => {
            const db = open.result;
            if (!db.objectStoreNames.contains('FILE_DATA')) {
              db.close();
              resolve({});
              return;
            }
            const tx = db.transaction('FILE_DATA');
            const store = tx.objectStore('FILE_DATA');
            const keys = store.getAllKeys();
            const values = store.getAll();
            tx.oncomplete = () => {
              db.close();
              const out = {};
              keys.result.forEach((key, i) => {
                const v = values.result[i];
                out[String(key)] = {
                  mode: v && v.mode,
                  contents: v && v.contents instanceof Uint8Array ? Array.from(v.contents) : v && v.contents !== undefined ? { notBytes: String(v.contents) } : null,
                };
              });
              resolve(out);
            };
            tx.onerror = () => reject(tx.error);
          };
        }),
    );
  } finally {
    await page.close();
  }
}

// Puts records into the data folder's database before the game is loaded,
// as IDBFS's own (version 21, store FILE_DATA). `records`: path -> value,
// where a value's `bytes` (an array) become a Uint8Array `contents`.
export async function plantRecords(context, url, records) {
  const page = await context.newPage();
  try {
    await page.goto(new URL('reliability-probe-not-a-page', url).href);
    await page.evaluate(
      (planted) =>
        new Promise((resolve, reject) => {
          const open = indexedDB.open('/data', 21);
          open.onupgradeneeded = () => {
            const store = open.result.objectStoreNames.contains('FILE_DATA')
              ? open.transaction.objectStore('FILE_DATA')
              : open.result.createObjectStore('FILE_DATA');
            if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
          };
          open.onerror = () => reject(open.error);
          open.onsuccess = () => {
            const db = open.result;
            const tx = db.transaction('FILE_DATA', 'readwrite');
            const store = tx.objectStore('FILE_DATA');
            for (const [path, value] of Object.entries(planted)) {
              const record = { ...value, timestamp: new Date() };
              if (value.bytes) {
                record.contents = new Uint8Array(value.bytes);
                delete record.bytes;
              }
              store.put(record, path);
            }
            tx.oncomplete = () => {
              db.close();
              resolve();
            };
            tx.onerror = () => reject(tx.error);
          };
        }),
      records,
    );
  } finally {
    await page.close();
  }
}

// The stored game.db (with its journal, if one was stored) checked by
// SQLite itself: integrity_check, the atom count and the fixture's row.
export function checkStoredDatabase(records) {
  const db = records['/data/game.db'];
  if (!db || !Array.isArray(db.contents)) return { present: false };
  const scratch = mkdtempSync(join(tmpdir(), 'halcyra-kept-'));
  try {
    const file = join(scratch, 'game.db');
    writeFileSync(file, Buffer.from(db.contents));
    const journal = records['/data/game.db-journal'];
    if (journal && Array.isArray(journal.contents)) writeFileSync(file + '-journal', Buffer.from(journal.contents));
    const query = (sql) => execFileSync('sqlite3', [file, sql], { encoding: 'utf8' }).trim();
    const integrity = query('PRAGMA integrity_check;');
    const atoms = Number(query("SELECT value FROM var WHERE name = 'atoms';") || NaN);
    const row = query("SELECT stars FROM level WHERE id = '2.1' AND mode = 'medium';");
    return { present: true, integrity, atoms, stars: row === '' ? null : Number(row), journal: !!journal };
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
}

// Completions a stored atom count stands for.
export const keptCompletions = (checked) => (checked.present && Number.isFinite(checked.atoms) ? (checked.atoms - ATOMS_AT_START) / ATOMS_PER_PASS : 0);

// A small seeded generator (mulberry32): the same seed, the same cuts.
export function seeded(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

export const here = dirname(new URL(import.meta.url).pathname);
