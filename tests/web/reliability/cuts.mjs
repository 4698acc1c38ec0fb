// Cuts the page's life short while the game saves, again and again, and
// counts the results kept against the results committed.
//
// One browser profile lives through every cut. Each round opens the game on
// the fixture level for one to three passes, waits for a chosen completion
// (or none), waits a drawn moment more (mostly a few milliseconds: inside or
// just after the save's flush to IndexedDB), and cuts: a reload, a closed
// tab, a crashed renderer (CDP Page.crash), a browser closed and started
// again, or a browser killed (SIGKILL) and started again. Then a page of
// the same origin reads what IndexedDB holds and SQLite checks it (the kinds
// come in turn, the rest is drawn):
//   integrity_check is ok;
//   kept >= committed  (every completion whose flush was reported kept);
//   kept <= seen       (nothing is kept that the game never finished).
// The draws come from one seed: the same seed gives the same cuts.
//
//   node tests/web/reliability/cuts.mjs [--cuts N] [--seed S] [--site DIR] [--json FILE]
// (the site: build-web/site or HALCYRA_SITE; the browser suite runs a slice).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchPersistent } from '../support/chromium.mjs';
import { siteDir as defaultSite } from '../support/game.mjs';
import { startServer } from '../support/pages.mjs';
import { checkStoredDatabase, fixtureConfig, keptCompletions, openWatched, seeded, storedRecords } from './support.mjs';

export const CUT_KINDS = ['reload', 'close', 'crash', 'restart', 'kill'];
const ROUND_TIMEOUT_MS = 90000;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The browser process of a persistent profile (not its renderers or helpers),
// found by the profile folder on its command line.
function browserPid(profile) {
  const out = execFileSync('ps', ['-eo', 'pid=,args='], { encoding: 'utf8' });
  for (const line of out.split('\n')) {
    const m = /^\s*(\d+)\s+(.*)$/.exec(line);
    if (m && m[2].includes(`--user-data-dir=${profile}`) && !m[2].includes('--type=')) return Number(m[1]);
  }
  return null;
}

// Where the cut fell against the save of the completion waited for, from
// what the page had said by then (as the test heard it).
function phaseAt(watch, target, cutAt) {
  if (target === 0) return 'in play';
  const said = watch.lines.filter((l) => l.at <= cutAt);
  let completions = 0;
  let flush = null;
  for (const l of said) {
    if (/^\[watch\] document again/.test(l.text)) break;
    if (/Level 2\.1 complete/.test(l.text)) completions++;
    const m = /^\[watch\] flush (\d+) asked$/.exec(l.text);
    if (m && completions >= target && flush === null) flush = m[1];
  }
  if (flush === null) return 'before its save';
  const done = said.some((l) => l.text === `[watch] flush ${flush} kept` || l.text === `[watch] flush ${flush} not kept`);
  return done ? 'after its save' : 'during its flush';
}

export async function runCuts({ cuts = 200, seed = 1, site = defaultSite, progress = () => {} } = {}) {
  const random = seeded(seed);
  const server = await startServer(site);
  const profile = mkdtempSync(join(tmpdir(), 'halcyra-cuts-'));
  const options = { viewport: { width: 480, height: 320 }, deviceScaleFactor: 1 };
  let context = null;
  const rounds = [];
  let base = 0; // completions kept before this round
  const started = performance.now();
  try {
    for (let round = 0; round < cuts; round++) {
      const roundStarted = performance.now();
      if (!context) context = await launchPersistent(profile, options);
      const passes = 1 + Math.floor(random() * 3);
      const kind = CUT_KINDS[round % CUT_KINDS.length]; // each kind in turn, so a short slice has every one
      // Which completion to wait for (0: cut while the level is played), and
      // how long after it: mostly inside the save's few milliseconds.
      const target = random() < 0.2 ? 0 : 1 + Math.floor(random() * passes);
      // anchor: 'flush' waits for the save's flush to be asked for, then 0-8
      // ms (IndexedDB takes a few); 'completion' 0-400 ms after the line.
      const anchor = target > 0 && random() < 0.6 ? 'flush' : 'completion';
      const delay = anchor === 'flush' ? random() * 8 : random() * (target === 0 ? 2500 : 400);
      const { page, watch } = await openWatched(context, server.url, { config: fixtureConfig(passes) });
      const crashed = new Promise((resolve) => page.once('crash', resolve));
      const ended = () => watch.count(/^\[watch\] stopped/) > 0;
      if (target > 0) await watch.when(() => watch.completions() >= target || ended(), ROUND_TIMEOUT_MS, `completion ${target}`);
      if (anchor === 'flush') await watch.when(() => watch.flushAskedAfter(target) || ended(), ROUND_TIMEOUT_MS, `the save of completion ${target}`);
      else await watch.when(() => watch.count(/^\[watch\] flush 1 kept/) > 0 || ended(), ROUND_TIMEOUT_MS, 'the game running');
      await sleep(delay);
      const cutAt = performance.now();
      if (kind === 'reload') {
        await page.reload({ waitUntil: 'commit' });
        // The reloaded page opens the store again (one frame, then it stops).
        await watch.when(() => watch.after(/^\[watch\] document again/, /^\[watch\] stopped/), ROUND_TIMEOUT_MS, 'the reloaded page');
        await page.close();
      } else if (kind === 'close') {
        await page.close();
      } else if (kind === 'crash') {
        const cdp = await context.newCDPSession(page);
        cdp.send('Page.crash').catch(() => {});
        await crashed;
        await page.close().catch(() => {});
      } else if (kind === 'restart') {
        await context.close();
        context = null;
      } else if (kind === 'kill') {
        const pid = browserPid(profile);
        if (!pid) throw new Error('the browser process of the profile was not found');
        process.kill(pid, 'SIGKILL');
        await context.close().catch(() => {});
        context = null;
      }
      const committed = base + watch.committedCompletions();
      const seen = base + watch.completions();
      if (!context) context = await launchPersistent(profile, options);
      const checked = checkStoredDatabase(await storedRecords(context, server.url));
      const kept = keptCompletions(checked);
      const result = {
        round, kind, passes, target, delay: Math.round(delay * 10) / 10, anchor, phase: phaseAt(watch, target, cutAt),
        committed, seen, kept, integrity: checked.present ? checked.integrity : 'no file',
        ms: Math.round(performance.now() - roundStarted),
      };
      result.ok = (checked.present ? checked.integrity === 'ok' : committed === 0) && kept >= committed && kept <= seen;
      rounds.push(result);
      progress(result);
      base = kept;
    }
  } finally {
    await context?.close().catch(() => {});
    await server.stop();
    rmSync(profile, { recursive: true, force: true });
  }
  const count = (test) => rounds.filter(test).length;
  const summary = {
    cuts: rounds.length, seed, seconds: Math.round((performance.now() - started) / 100) / 10,
    failed: count((r) => !r.ok),
    byKind: Object.fromEntries(CUT_KINDS.map((k) => [k, count((r) => r.kind === k)])),
    byPhase: Object.fromEntries(['before its save', 'during its flush', 'after its save', 'in play'].map((p) => [p, count((r) => r.phase === p)])),
    completionsSeen: rounds.length ? rounds[rounds.length - 1].seen : 0,
    completionsKept: rounds.length ? rounds[rounds.length - 1].kept : 0,
    committedAndLost: rounds.reduce((n, r) => n + Math.max(0, r.committed - r.kept), 0),
    finishedButNotKept: rounds.reduce((n, r) => n + (r.seen - r.kept), 0),
  };
  return { summary, rounds };
}

async function main(argv) {
  let cuts = 200;
  let seed = 1;
  let site = defaultSite;
  let json = null;
  for (let i = 0; i < argv.length; i++) {
    const [flag, inline] = argv[i].includes('=') ? argv[i].split(/=(.*)/s, 2) : [argv[i], undefined];
    const value = () => (inline !== undefined ? inline : argv[++i]);
    if (flag === '--cuts') cuts = Number(value());
    else if (flag === '--seed') seed = Number(value());
    else if (flag === '--site') site = value();
    else if (flag === '--json') json = value();
    else {
      console.error(`cuts: unknown argument ${flag}\nusage: cuts.mjs [--cuts N] [--seed S] [--site DIR] [--json FILE]`);
      process.exit(2);
    }
  }
  if (!Number.isInteger(cuts) || cuts < 1 || !Number.isInteger(seed) || seed < 0) {
    console.error('cuts: --cuts needs a whole number from 1, --seed a whole number from 0');
    process.exit(2);
  }
  const { summary, rounds } = await runCuts({
    cuts, seed, site,
    progress: (r) => console.log(`${r.ok ? 'ok  ' : 'LOST'} #${r.round} ${r.kind} after ${r.anchor} ${r.target}+${r.delay} ms (${r.phase}): committed ${r.committed} kept ${r.kept} seen ${r.seen}, ${r.integrity}, ${r.ms} ms`),
  });
  console.log(JSON.stringify(summary, null, 2));
  if (json) writeFileSync(json, JSON.stringify({ summary, rounds }, null, 2));
  process.exit(summary.failed === 0 ? 0 : 1);
}

if (import.meta.url === pathToFileURL(process.argv[1] || '').href) main(process.argv.slice(2));
