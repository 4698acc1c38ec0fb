// The soak in the browser: one page of the game in headless chromium plays a
// shipped level again and again (its replay, then the completed screen's
// replay button, and the replay again), display-paced, for as long as asked.
// Every sample (after a garbage collection) records the page's JS heap, the
// wasm memory, the DOM's nodes, the frames, their intervals and the time
// inside each turn; the run fails when memory grows after the warm-up, when
// the frames slow down from the first minute to the last, or when a pass
// does not finish its level.
//
//   node tools/web/soak.mjs [--minutes M] [--level Z.L] [--site DIR] [--json FILE]
//   scripts/soak --web --minutes 30
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { launch } from '../../tests/web/support/chromium.mjs';
import { startServer } from '../../tests/web/support/pages.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const SAMPLE_SECONDS = 10;
const MARGIN_FRAMES = 150; // after a replay's last frame: the completed screen is up
const REPLAY_BUTTON = [105, 290]; // the completed screen's replay button at 480x320
// What counts as flat and steady. The wasm memory only ever grows (pages are
// never given back), so any growth after the warm-up is a leak's sign; the
// JS heap, sampled after a collection, may wander a little.
export const LIMITS = { wasmGrowthBytes: 0, heapGrowthBytes: 2 * 1024 * 1024, nodesGrowth: 50, turnP50SlowerBy: 2, framesPerMinuteDrop: 0.5 };

// Passes of a shipped replay, each after the previous one's completed screen.
export function loopScript(level, passes) {
  const text = readFileSync(join(root, 'content/replays', `${level}.txt`), 'utf8');
  const frames = Number((/^# frames (\d+)/m.exec(text) || [])[1]);
  if (!frames) throw new Error(`content/replays/${level}.txt has no "# frames" line`);
  const length = frames + MARGIN_FRAMES;
  const lines = [];
  for (let pass = 0; pass < passes; pass++) {
    const offset = pass * length;
    if (pass > 0) lines.push(`${offset - 60} down ${REPLAY_BUTTON[0]} ${REPLAY_BUTTON[1]}`, `${offset - 58} up ${REPLAY_BUTTON[0]} ${REPLAY_BUTTON[1]}`);
    for (const raw of text.split('\n')) {
      const line = raw.replace(/#.*/, '').trim();
      if (!line) continue;
      const [frame, ...rest] = line.split(/\s+/);
      lines.push(`${Number(frame) + offset} ${rest.join(' ')}`);
    }
  }
  return { text: lines.join('\n') + '\n', frames: passes * length, passLength: length };
}

// In the page before its scripts: frame intervals and the time inside each
// animation-frame callback (one turn of the game), kept per sample.
function measureInPage(config) {
  window.halcyraConfig = config;
  const soak = (window.halcyraSoak = { intervals: [], turns: [], frames: 0, last: 0 });
  window.Module = { halcyra: { onFrame: (frame) => (soak.frames = frame), onStop: (status, frame) => (soak.stopped = { status, frame }) } };
  const real = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) =>
    real((now) => {
      if (soak.last) soak.intervals.push(now - soak.last);
      soak.last = now;
      const started = performance.now();
      try {
        callback(now);
      } finally {
        soak.turns.push(performance.now() - started);
      }
    });
  soak.take = () => {
    const taken = { intervals: soak.intervals, turns: soak.turns, frame: soak.frames, stopped: soak.stopped || null, wasm: window.Module.HEAPU8 ? window.Module.HEAPU8.buffer.byteLength : 0 };
    soak.intervals = [];
    soak.turns = [];
    return taken;
  };
}

const quantile = (values, q) => {
  if (!values.length) return null;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
};
const round = (x, digits = 2) => (x === null ? null : Math.round(x * 10 ** digits) / 10 ** digits);

export async function runSoak({ minutes = 30, level = '2.1', site = join(root, 'build-web/site'), progress = () => {} } = {}) {
  const deadline = performance.now() + minutes * 60000;
  const server = await startServer(site);
  const browser = await launch();
  const samples = [];
  const completions = [];
  let problem = null;
  try {
    const context = await browser.newContext({ viewport: { width: 480, height: 320 }, deviceScaleFactor: 1 });
    const page = await context.newPage();
    page.on('console', (message) => {
      const text = message.text();
      if (new RegExp(`Level ${level.replace('.', '\\.')} complete`).test(text)) completions.push({ at: performance.now(), text });
    });
    page.on('pageerror', (error) => (problem = problem || 'page error: ' + error.message));
    page.on('crash', () => (problem = problem || 'the page crashed'));
    // Passes enough for the time asked at a full 60 frames a second.
    const { text, frames, passLength } = loopScript(level, Math.ceil((minutes * 3600) / (loopScript(level, 1).frames)) + 1);
    const config = { size: '480x320', files: { '/scripts/soak.txt': text },
      args: ['--start', level, '--mode', 'medium', '--fixed-step', '--frames', String(frames), '--script', '/scripts/soak.txt'] };
    await page.addInitScript(measureInPage, config);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    const started = performance.now();
    await page.goto(server.url);
    await page.waitForFunction(() => window.halcyraSoak && window.halcyraSoak.frames > 0, undefined, { timeout: 60000 });
    let sampledAt = performance.now();
    while (performance.now() < deadline && !problem) {
      await new Promise((r) => setTimeout(r, Math.min(SAMPLE_SECONDS * 1000, Math.max(0, deadline - performance.now()))));
      // The console messages DevTools keeps for the test (a player's page
      // keeps none) are dropped first: the heap is then the page's own.
      await cdp.send('Runtime.discardConsoleEntries');
      await cdp.send('HeapProfiler.collectGarbage');
      const taken = await page.evaluate(() => window.halcyraSoak.take());
      const metrics = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
      const now = performance.now();
      const sample = {
        minute: round((now - started) / 60000, 2),
        seconds: (now - sampledAt) / 1000,
        frame: taken.frame,
        frames: taken.intervals.length,
        completions: completions.length,
        heapBytes: metrics.JSHeapUsedSize,
        wasmBytes: taken.wasm,
        nodes: metrics.Nodes,
        intervalP50: round(quantile(taken.intervals, 0.5)),
        intervalP99: round(quantile(taken.intervals, 0.99)),
        turnP50: round(quantile(taken.turns, 0.5), 3),
        turnP99: round(quantile(taken.turns, 0.99), 3),
      };
      sampledAt = now;
      samples.push(sample);
      progress(sample);
      if (taken.stopped) {
        problem = taken.stopped.status === 0 ? null : `the game stopped with status ${taken.stopped.status}`;
        break;
      }
    }
    await context.close();
    return verdict({ minutes, level, passLength, samples, completions, problem });
  } finally {
    await browser.close();
    await server.stop();
  }
}

// Least-squares trend of a sample field, per minute.
function slope(list, key) {
  if (list.length < 2) return 0;
  const mx = list.reduce((n, s) => n + s.minute, 0) / list.length;
  const my = list.reduce((n, s) => n + s[key], 0) / list.length;
  const sxy = list.reduce((n, s) => n + (s.minute - mx) * (s[key] - my), 0);
  const sxx = list.reduce((n, s) => n + (s.minute - mx) ** 2, 0);
  return sxx > 0 ? Math.round((sxy / sxx) * 10) / 10 : 0;
}

// The first sample after the first completion is the baseline: by then the
// level, its pictures and the completed screen have all been made once.
function verdict({ minutes, level, passLength, samples, completions, problem }) {
  const failures = [];
  if (problem) failures.push(problem);
  const firstDone = completions.length ? samples.findIndex((s) => s.completions > 0) : -1;
  if (firstDone < 0 || firstDone >= samples.length - 1) failures.push('too short: no sample after the first completion to compare with');
  const base = samples[Math.max(0, firstDone)] || {};
  const last = samples[samples.length - 1] || {};
  const window = (from, to) => samples.filter((s) => s.minute > from && s.minute <= to);
  const perMinute = (list) => (list.length ? list.reduce((n, s) => n + s.frames, 0) / (list.reduce((n, s) => n + s.seconds, 0) / 60) : 0);
  const early = window(0, Math.min(1.5, minutes / 2)).slice(1);
  const late = window(Math.max(minutes - 1, minutes / 2), Infinity);
  const median = (list, key) => quantile(list.map((s) => s[key]).filter((v) => v !== null), 0.5);
  const figures = {
    level, minutes: last.minute, frames: last.frame, passes: completions.length, passLength,
    wasm: { base: base.wasmBytes, last: last.wasmBytes, max: Math.max(...samples.map((s) => s.wasmBytes)) },
    heap: { base: base.heapBytes, last: last.heapBytes, min: Math.min(...samples.map((s) => s.heapBytes)), max: Math.max(...samples.map((s) => s.heapBytes)),
      kbPerMinute: slope(samples.slice(Math.max(0, firstDone)), 'heapBytes') / 1024 },
    nodes: { base: base.nodes, last: last.nodes },
    framesPerMinute: { early: Math.round(perMinute(early)), late: Math.round(perMinute(late)) },
    turnP50: { early: median(early, 'turnP50'), late: median(late, 'turnP50') },
    turnP99: { early: median(early, 'turnP99'), late: median(late, 'turnP99'), max: Math.max(...samples.map((s) => s.turnP99 || 0)) },
    intervalP50: { early: median(early, 'intervalP50'), late: median(late, 'intervalP50') },
    intervalP99: { early: median(early, 'intervalP99'), late: median(late, 'intervalP99'), max: Math.max(...samples.map((s) => s.intervalP99 || 0)) },
  };
  if (samples.length) {
    if (last.wasmBytes - base.wasmBytes > LIMITS.wasmGrowthBytes) failures.push(`wasm memory grew from ${base.wasmBytes} to ${last.wasmBytes} bytes`);
    if (last.heapBytes - base.heapBytes > LIMITS.heapGrowthBytes) failures.push(`JS heap grew from ${base.heapBytes} to ${last.heapBytes} bytes`);
    if (last.nodes - base.nodes > LIMITS.nodesGrowth) failures.push(`DOM nodes grew from ${base.nodes} to ${last.nodes}`);
    if (figures.turnP50.early !== null && figures.turnP50.late > figures.turnP50.early * LIMITS.turnP50SlowerBy + 0.5)
      failures.push(`turns slowed down: median ${figures.turnP50.early} ms early, ${figures.turnP50.late} ms late`);
    if (figures.framesPerMinute.late < figures.framesPerMinute.early * LIMITS.framesPerMinuteDrop)
      failures.push(`frames fell from ${figures.framesPerMinute.early} to ${figures.framesPerMinute.late} a minute`);
    // Every pass the frames reached finished its level.
    const passesDue = Math.floor(Math.max(0, last.frame - MARGIN_FRAMES) / passLength);
    if (completions.length < passesDue) failures.push(`${passesDue} passes were played to their end but only ${completions.length} completed`);
  }
  return { ok: failures.length === 0, failures, figures, samples };
}

async function main(argv) {
  let minutes = 30;
  let level = '2.1';
  let site = join(root, 'build-web/site');
  let json = null;
  for (let i = 0; i < argv.length; i++) {
    const [flag, inline] = argv[i].includes('=') ? argv[i].split(/=(.*)/s, 2) : [argv[i], undefined];
    const value = () => (inline !== undefined ? inline : argv[++i]);
    if (flag === '--minutes') minutes = Number(value());
    else if (flag === '--level') level = value();
    else if (flag === '--site') site = resolve(value());
    else if (flag === '--json') json = value();
    else {
      console.error(`soak: unknown argument ${flag}\nusage: soak.mjs [--minutes M] [--level Z.L] [--site DIR] [--json FILE]`);
      process.exit(2);
    }
  }
  if (!(minutes > 0 && minutes <= 24 * 60)) {
    console.error('soak: --minutes needs a number above 0 (at most a day)');
    process.exit(2);
  }
  if (!/^[1-9]\d{0,2}\.[1-9]\d{0,2}$/.test(level)) {
    console.error('soak: --level needs ZONE.LEVEL, e.g. 2.1');
    process.exit(2);
  }
  const result = await runSoak({
    minutes, level, site,
    progress: (s) => console.log(`soak: ${s.minute.toFixed(2)} min, frame ${s.frame}, ${s.completions} passes, heap ${(s.heapBytes / 1048576).toFixed(2)} MB, wasm ${(s.wasmBytes / 1048576).toFixed(1)} MB, nodes ${s.nodes}, interval p50/p99 ${s.intervalP50}/${s.intervalP99} ms, turn p50/p99 ${s.turnP50}/${s.turnP99} ms`),
  });
  console.log(JSON.stringify({ ok: result.ok, failures: result.failures, figures: result.figures }, null, 2));
  if (json) writeFileSync(json, JSON.stringify(result, null, 2));
  process.exit(result.ok ? 0 : 1);
}

if (import.meta.url === pathToFileURL(process.argv[1] || '').href) main(process.argv.slice(2));
