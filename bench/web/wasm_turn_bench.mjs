// The heaviest shipped part (2/15.1: 10 portals, 3 enemies), played by its
// shipped replay headless, in the browser build's WebAssembly under Node
// against the native headless build. A report, not a gate.
//
// A frame here is a whole headless turn: the logic frame (Director::tick,
// the world step and every object's tick) plus drawing through the software
// renderer, as both builds do it headless. The cost of one frame is taken as
// (time of N2 frames - time of N1 frames) / (N2 - N1), so start-up and the
// level's load cancel out; each figure is the fastest of a few runs.
//   node bench/web/wasm_turn_bench.mjs [SITE_DIR] [NATIVE_BUILD_DIR]
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = resolve(process.argv[2] || join(root, 'build-web/site'));
const native = resolve(process.argv[3] || join(root, 'build'));
const level = process.env.BENCH_LEVEL || '2.15';
const script = join(root, 'content/replays', `${level}.txt`);
const total = Number(/^# frames (\d+)/m.exec(readFileSync(script, 'utf8'))[1]);
const N1 = 300;
const N2 = Math.min(total - 20, 1500);
const RUNS = Number(process.env.BENCH_RUNS || 3);
const flags = (data, resources, scriptPath, frames) => [
  '--headless', '--size', '480x320', '--data-dir', data, '--resources', resources,
  '--start', level, '--mode', 'medium', '--frames', String(frames), '--script', scriptPath,
];

// One run of the wasm build in a Node process of its own: milliseconds from
// main to the stop, and each turn's time from the frame hook.
// (In a function: the game's script declares its own globals, fs among them.)
const child = `(() => {
  const files = require('fs');
  const [site, resources, scriptText, argsJson] = process.argv.slice(1);
  const stamps = [];
  let t0 = 0;
  globalThis.Module = {
    noInitialRun: true, print: () => {}, printErr: () => {},
    halcyra: {
      onFrame: () => stamps.push(performance.now()),
      onStop: (status, frame) => {
        const turns = [];
        for (let i = 1; i < stamps.length; i++) turns.push(stamps[i] - stamps[i - 1]);
        process.stdout.write(JSON.stringify({ status, frame, ms: performance.now() - t0, turns }));
      },
    },
    onRuntimeInitialized: () => {
      const FS = Module.FS;
      FS.mkdir('/resources'); FS.mount(Module.NODEFS, { root: resources }, '/resources');
      FS.mkdir('/scripts'); FS.writeFile('/scripts/r.txt', files.readFileSync(scriptText));
      FS.mkdir('/data');
      t0 = performance.now();
      Module.callMain(JSON.parse(argsJson));
    },
  };
  globalThis.require = require; globalThis.__dirname = site;
  require('vm').runInThisContext(files.readFileSync(site + '/halcyra.js', 'utf8'), { filename: site + '/halcyra.js' });
})();`;

function wasmRun(frames) {
  const run = spawnSync(process.execPath, ['--no-experimental-fetch', '-e', child, site, join(native, 'resources'), script,
    JSON.stringify(flags('/data', '/resources', '/scripts/r.txt', frames))], { encoding: 'utf8', maxBuffer: 64 << 20 });
  const out = run.stdout || '';
  if (run.status !== 0 || !out) throw new Error('wasm run failed: ' + String(run.stderr).split('\n').filter((l) => l.length < 300).slice(-5).join('\n'));
  const result = JSON.parse(out);
  if (result.status !== 0 || result.frame !== frames) throw new Error('wasm run: ' + out.slice(0, 200));
  return result;
}

function nativeRun(frames) {
  const scratch = mkdtempSync(join(tmpdir(), 'halcyra-bench-'));
  try {
    const t0 = performance.now();
    const run = spawnSync(join(native, 'halcyra'), flags(join(scratch, 'data'), join(native, 'resources'), script, frames), { encoding: 'utf8' });
    const ms = performance.now() - t0;
    if (run.status !== 0) throw new Error('native run: ' + run.stderr);
    return { ms };
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
}

const fastest = (fn, frames) => Math.min(...Array.from({ length: RUNS }, () => fn(frames).ms));
const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];

const wasmPerFrame = (fastest(wasmRun, N2) - fastest(wasmRun, N1)) / (N2 - N1);
const nativePerFrame = (fastest(nativeRun, N2) - fastest(nativeRun, N1)) / (N2 - N1);
const turns = wasmRun(N2).turns.slice(N1).sort((a, b) => a - b);
console.log(`part ${level.replace('.', '/')}.1, frames ${N1 + 1}..${N2} of its replay, 480x320, headless, fastest of ${RUNS} runs`);
console.log(`  native:           ${(nativePerFrame * 1000).toFixed(1)} us a frame`);
console.log(`  wasm under Node:  ${(wasmPerFrame * 1000).toFixed(1)} us a frame   (${(wasmPerFrame / nativePerFrame).toFixed(2)}x native; goal <= 2x)`);
console.log(`  wasm turns:       median ${(percentile(turns, 0.5) * 1000).toFixed(0)} us, p99 ${(percentile(turns, 0.99) * 1000).toFixed(0)} us`);
