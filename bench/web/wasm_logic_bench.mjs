// The logic frame of the heaviest shipped part (2/15.1) as WebAssembly under
// Node against the native build (goal: at most 2x). The same source,
// bench/web/logic_frame.cpp, is built both ways: natively it is the target
// logic_frame_bench of the native build; here it is compiled with em++
// against the browser build's own libraries and objects (build-web: the game,
// the engine, the host's objects, the prefix of scripts/web-deps), with
// NODERAWFS so that it reads the native build's resources in place. Each
// runs three times; the fastest median counts. A report, not a gate.
//   node bench/web/wasm_logic_bench.mjs [WEB_BUILD_DIR] [NATIVE_BUILD_DIR] [ZONE LEVEL PART]
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const web = resolve(process.argv[2] || join(root, 'build-web'));
const native = resolve(process.argv[3] || join(root, 'build'));
const part = process.argv.length > 6 ? process.argv.slice(4, 7) : ['2', '15', '1'];
const env = { ...process.env, NODE_PATH: process.env.NODE_PATH || '/usr/share/nodejs' };

const cache = readFileSync(join(web, 'CMakeCache.txt'), 'utf8');
const deps = /^HALCYRA_WEB_DEPS:PATH=(.*)$/m.exec(cache)[1];
const pkg = (args) =>
  execFileSync('pkg-config', args, { encoding: 'utf8', env: { ...env, PKG_CONFIG_LIBDIR: join(deps, 'lib/pkgconfig'), PKG_CONFIG_PATH: '' } })
    .trim()
    .split(/\s+/)
    .filter(Boolean);
const includes = readFileSync(join(web, 'CMakeFiles/halcyra_game.dir/includes_CXX.rsp'), 'utf8')
  .match(/-(I|isystem) ?"[^"]+"/g)
  .flatMap((flag) => {
    const [, kind, path] = /-(I|isystem) ?"([^"]+)"/.exec(flag);
    return ['-' + kind, path];
  });
const hostObjects = [];
const walk = (dir) => {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) walk(path);
    else if (entry.name.endsWith('.o')) hostObjects.push(path);
  }
};
walk(join(web, 'CMakeFiles/halcyra_web_host.dir'));

const out = join(web, 'bench');
mkdirSync(out, { recursive: true });
// emscripten's output is a CommonJS script; the repository's package.json says "module".
writeFileSync(join(out, 'package.json'), '{ "type": "commonjs" }\n');
const wasmBench = join(out, 'logic_frame_bench.js');
const libs = ['sdl2', 'SDL2_image', 'libxml-2.0', 'sndfile', 'box2d', 'sqlite3'];
execFileSync(
  'em++',
  [
    '-O3', '-DNDEBUG', '-std=c++17', '-fno-exceptions', '-DLIBXML_STATIC',
    `-DHALCYRA_DEFAULT_RESOURCES="${join(native, 'resources')}"`,
    ...includes, '-I', join(web, 'layer-include/platform'),
    join(root, 'bench/web/logic_frame.cpp'),
    ...hostObjects, join(web, 'libhalcyra_game.a'), join(web, 'libhalcyra_levelformat.a'), join(web, 'libhalcyra_engine.a'),
    ...pkg(['--static', '--libs', ...libs]), '-lopenal',
    '-sENVIRONMENT=node', '-sNODERAWFS=1', '-sEXIT_RUNTIME=1', '-sALLOW_MEMORY_GROWTH=1', '-sINITIAL_MEMORY=67108864',
    '-o', wasmBench,
  ],
  { stdio: ['ignore', 'ignore', 'inherit'], env },
);

const nativeBench = join(native, 'bench/logic_frame_bench');
if (!existsSync(nativeBench)) throw new Error(`${nativeBench} is missing: cmake --build ${native} --target logic_frame_bench`);
function best(command, args) {
  let fastest = null;
  for (let i = 0; i < 3; i++) {
    const run = spawnSync(command, args, { encoding: 'utf8', env });
    const found = /frames (\d+) median_us ([\d.]+) mean_us ([\d.]+)/.exec(run.stdout || '');
    if (run.status !== 0 || !found) throw new Error(`${command} failed: ${(run.stderr || run.stdout || '').slice(-400)}`);
    const result = { frames: Number(found[1]), median: Number(found[2]), mean: Number(found[3]) };
    if (!fastest || result.median < fastest.median) fastest = result;
  }
  return fastest;
}
// V8 runs wasm first as baseline code (Liftoff) and optimises a function only
// once it is hot, in the background: the first seconds of a session are the
// baseline's, every frame after them the optimised code's. The steady frame
// is the optimised one (`--no-liftoff` compiles it so from the start); the
// first 600 frames are reported too.
const n = best(nativeBench, [...part, '600']);
const steady = best(process.execPath, ['--no-experimental-fetch', '--no-liftoff', wasmBench, ...part, '600']);
const first = best(process.execPath, ['--no-experimental-fetch', wasmBench, ...part, '600']);
console.log(`logic frame of part ${part[0]}/${part[1]}.${part[2]}, ${n.frames} frames of play after 120 warm-up frames, fastest of 3 runs`);
console.log(`  native:                   median ${n.median.toFixed(2)} us, mean ${n.mean.toFixed(2)} us`);
console.log(`  wasm under Node, steady:  median ${steady.median.toFixed(2)} us, mean ${steady.mean.toFixed(2)} us   (${(steady.median / n.median).toFixed(2)}x native at the median; goal <= 2x)`);
console.log(`  wasm, first seconds:      median ${first.median.toFixed(2)} us, mean ${first.mean.toFixed(2)} us   (${(first.median / n.median).toFixed(2)}x: baseline code not yet optimised)`);
