// Frame times of the heaviest shipped part (2/15.1) in headless chromium at
// 960x640, played by its shipped replay at the display's pace: the interval
// between frames (what the player sees; goal p99 <= 16.7 ms) and the time
// inside each turn of the game (input, tick, audio, draw calls), over 600
// frames from the moment the level has started. A report, not a gate.
// WebGL here is SwiftShader on the CPU, so the intervals say as much about
// the machine as about the game.
//   node bench/web/browser_frames.mjs [SITE_DIR]
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch } from '../../tests/web/support/chromium.mjs';
import { startServer, until } from '../../tests/web/support/pages.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = resolve(process.argv[2] || join(root, 'build-web/site'));
const level = process.env.BENCH_LEVEL || '2.15';
const FROM = 60; // the level's fade is over
const FRAMES = 600;
const script = readFileSync(join(root, 'content/replays', `${level}.txt`), 'utf8');

// What this browser and machine give without the game: a WebGL canvas of
// the same size, cleared to a new colour every animation frame, over as many
// frames. Intervals above the goal here are the browser's and the machine's.
async function floorIntervals(context) {
  const page = await context.newPage();
  await page.setContent('<canvas width="960" height="640" style="display:block"></canvas>');
  const intervals = await page.evaluate(
    (frames) =>
      new Promise((resolve) => {
        const gl = document.querySelector('canvas').getContext('webgl');
        const times = [];
        const frame = (t) => {
          gl.clearColor((times.length % 60) / 60, 0.2, 0.4, 1);
          gl.clear(gl.COLOR_BUFFER_BIT);
          times.push(t);
          if (times.length <= frames + 60) requestAnimationFrame(frame);
          else resolve(times.slice(61).map((at, i) => at - times[60 + i]));
        };
        requestAnimationFrame(frame);
      }),
    FRAMES,
  );
  await page.close();
  return intervals;
}

const server = await startServer(site);
const browser = await launch();
try {
  const context = await browser.newContext({ viewport: { width: 960, height: 640 }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  await page.addInitScript(
    ({ script, level, from, frames }) => {
      // The script's coordinates are for 480x320: at 960x640 each doubles.
      const doubled = script
        .split('\n')
        .map((line) => line.replace(/^(\d+) (down|move|up) ([\d.]+) ([\d.]+)/, (m, f, k, x, y) => `${f} ${k} ${2 * x} ${2 * y}`))
        .join('\n');
      window.halcyraConfig = {
        size: '960x640',
        files: { '/scripts/bench.txt': doubled },
        args: ['--start', level, '--mode', 'medium', '--script', '/scripts/bench.txt', '--frames', String(from + frames + 5)],
      };
      const bench = (window.halcyraBench = { starts: [], ends: [], done: false });
      const realRequest = window.requestAnimationFrame.bind(window);
      // The start of each turn is the animation-frame callback's start.
      window.requestAnimationFrame = (callback) => realRequest((t) => {
        bench.starts.push(performance.now());
        callback(t);
      });
      window.Module = {
        halcyra: {
          onFrame: (frame) => {
            bench.ends.push({ frame, at: performance.now() });
            if (frame >= from + frames) bench.done = true;
          },
          onStop: () => (bench.done = true),
        },
      };
    },
    { script, level, from: FROM, frames: FRAMES },
  );
  await page.goto(server.url);
  await until(page, () => window.halcyraBench.done, undefined, 120000);
  const { intervals, turns } = await page.evaluate(
    ({ from, frames }) => {
      const ends = window.halcyraBench.ends.filter((e) => e.frame > from && e.frame <= from + frames);
      const intervals = [];
      for (let i = 1; i < ends.length; i++) intervals.push(ends[i].at - ends[i - 1].at);
      // A turn: from the latest callback start before its end to that end.
      const starts = window.halcyraBench.starts;
      const turns = ends.map((e) => {
        let s = 0;
        for (const t of starts) if (t <= e.at) s = t;
        return e.at - s;
      });
      return { intervals, turns };
    },
    { from: FROM, frames: FRAMES },
  );
  const stats = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const at = (p) => sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
    return `median ${at(0.5).toFixed(2)} ms, p90 ${at(0.9).toFixed(2)} ms, p99 ${at(0.99).toFixed(2)} ms, max ${sorted[sorted.length - 1].toFixed(2)} ms`;
  };
  console.log(`part ${level.replace('.', '/')}.1 at 960x640, frames ${FROM + 1}..${FROM + FRAMES}, headless chromium (SwiftShader WebGL)`);
  console.log(`  interval between frames: ${stats(intervals)}   (goal p99 <= 16.7 ms)`);
  console.log(`  time inside a turn:      ${stats(turns)}`);
  console.log(`  floor, a WebGL canvas of the same size cleared every frame: ${stats(await floorIntervals(context))}`);
} finally {
  await browser.close();
  await server.stop();
}
